// faxkey's PNG encoder, on pictures of every depth and of odd widths, read
// back by libspng: the colours decoded are those drawn, and the file stores
// 4 bits a pixel where an 8-bit palette fits.

#include "PngDecode.h"
#include "PngEncoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<PngColour> Palette(int colours)
{
    std::vector<PngColour> palette;
    for (int i = 0; i < colours; ++i)
        palette.push_back({std::uint8_t(i * 12), std::uint8_t(255 - i * 7), std::uint8_t(i * 5 % 256)});
    return palette;
}

// The colour index of (x, y) as the picture stores it.
int IndexAt(const PngPicture& picture, int x, int y)
{
    const std::uint8_t* row = picture.Row(y);
    if (picture.BitDepth == 1)
        return row[x / 8] >> (7 - x % 8) & 1;
    return row[x];
}

TEST(PngEncodingTest, DecodesToTheColoursDrawn)
{
    struct Case {
        const char* name;
        int width, height, depth, colours;
        int stored; // the bit depth in the file's header
    } const cases[] = {
        {"black and white, a part byte at each row's end", 13, 5, 1, 2, 1},
        {"8 bits of 6 colours, odd width: stored with 4 bits", 7, 6, 8, 6, 4},
        {"8 bits of 16 colours, even width", 10, 3, 8, 16, 4},
        {"8 bits of 20 colours: kept at 8 bits", 9, 4, 8, 20, 8},
        {"one pixel", 1, 1, 8, 3, 4},
    };
    std::mt19937 random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PngPicture picture(c.width, c.height, c.depth, Palette(c.colours));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                // Some rows repeat the one above, as the pictures' rows do.
                const int index = y % 3 == 2 ? IndexAt(picture, x, y - 1) : int(random() % unsigned(c.colours));
                if (c.depth == 1)
                    picture.Row(y)[x / 8] |= std::uint8_t(index << (7 - x % 8));
                else
                    picture.Row(y)[x] = std::uint8_t(index);
            }
        std::string bytes;
        ASSERT_TRUE(FaxkeyEncodePng(picture, bytes));
        // The signature (8 bytes), IHDR's length and type (8), width and
        // height (8), then the bit depth.
        ASSERT_GT(bytes.size(), 24u);
        ASSERT_EQ(bytes.substr(12, 4), "IHDR");
        EXPECT_EQ(int(std::uint8_t(bytes[24])), c.stored) << "the bit depth stored";
        const DecodedPng decoded = DecodePng(bytes);
        ASSERT_EQ(decoded.Width, c.width);
        ASSERT_EQ(decoded.Height, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const PngColour& colour = picture.Palette[std::size_t(IndexAt(picture, x, y))];
                ASSERT_EQ(decoded.Pixel(x, y), std::uint32_t(colour[0] << 16 | colour[1] << 8 | colour[2]))
                    << "at " << x << ", " << y;
            }
    }

    // What PNG cannot store is refused.
    std::string bytes;
    EXPECT_FALSE(FaxkeyEncodePng(PngPicture(4, 4, 8, {}), bytes));
    EXPECT_FALSE(FaxkeyEncodePng(PngPicture(4, 4, 1, Palette(3)), bytes));
    EXPECT_TRUE(FaxkeyEncodePng(PngPicture(4, 4, 1, Palette(2)), bytes));
}

} // namespace
