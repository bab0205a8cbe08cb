#include "ShareReader.h"
#include "ShareBuilder.h"
#include "TestSupport.h"

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

// A share file's text: `header`, then every row split into lines by `split`
// (which gets the row's characters), each line ended by `lineEnd`.
std::string ShareText(const PixelGrid& pixels, int width, int height, const std::string& header,
                      const std::string& lineEnd,
                      const std::function<std::vector<std::string>(const std::string&)>& split)
{
    std::string text = header;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x)
            row += pixels(x, y) ? '1' : '0';
        for (const std::string& line : split(row))
            text += line + lineEnd;
    }
    return text;
}

std::function<std::vector<std::string>(const std::string&)> Lengths(std::vector<std::size_t> lengths)
{
    return [lengths](const std::string& row) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t length : lengths) {
            lines.push_back(row.substr(start, length));
            start += length;
        }
        return lines;
    };
}

std::size_t OffsetOf(const std::string& text, TextPlace place)
{
    std::size_t offset = 0;
    for (int line = 1; line < place.Line; ++line)
        offset = text.find('\n', offset) + 1;
    return offset + std::size_t(place.Column - 1);
}

std::unique_ptr<FaxStore> Read(const std::string& text, BlockPlaces* places = nullptr, std::size_t chunk = 4096)
{
    auto store = std::make_unique<FaxStore>();
    ReadShare(*store, MemorySource(text, chunk), 1, places);
    return store;
}

// For layouts the reader accepts, the place of every block's top-left
// subpixel is where the reader takes it from: the character there is the
// subpixel's, no two blocks share a place, and changing that character
// changes that subpixel and no other. Single bytes from the source make every
// step cross a refill of the reader's buffer.
TEST(ReaderPlacesTest, PlacesAreWhereTheReaderTakesEachBlockFrom)
{
    struct Case {
        const char* Name;
        int Width;
        std::string Header;
        std::string LineEnd;
        std::function<std::vector<std::string>(const std::string&)> Split;
    };
    const auto ctrlZ = [](const std::string& row) {
        return std::vector<std::string>{row.substr(0, 35) + "\x1a" + "1111", row.substr(35, 105), row.substr(140)};
    };
    const auto strayReturn = [](const std::string& row) {
        return std::vector<std::string>{row.substr(0, 35) + "\r" + row.substr(35, 35), row.substr(70, 70),
                                        row.substr(140)};
    };
    const auto extraCharacters = [](const std::string& row) {
        return std::vector<std::string>{row.substr(0, 70), row.substr(70, 70), row.substr(140) + "0101"};
    };
    const std::vector<Case> cases{
        {"written layout", 152, "P1\r\n152 112\r\n", "\r\n", Lengths({70, 70, 12})},
        {"LF, sizes on lines of their own", 152, "P1\n152\n\n 112 rest\n", "\n", Lengths({70, 70, 12})},
        {"short first line", 152, "P1\n152 112\n", "\n", Lengths({69, 71, 12})},
        {"long first line", 152, "P1\n152 112\n", "\n", Lengths({75, 70, 7})},
        {"text ended by Ctrl-Z", 152, "P1\n152 112\n", "\n", ctrlZ},
        {"stray carriage return", 152, "P1\n152 112\n", "\r\n", strayReturn},
        {"characters beyond the row dropped", 152, "P1\n152 112\n", "\n", extraCharacters},
        {"width a multiple of 70", 140, "P1\r\n140 112\r\n", "\r\n", Lengths({70, 70, 0})},
    };
    const PixelGrid pixels = TestShare(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string text = ShareText(pixels, c.Width, MaxPixelRows, c.Header, c.LineEnd, c.Split);
        const auto store = Read(text);
        // The layout itself reads as the share.
        ASSERT_EQ(store->FaxWidth, c.Width);
        ASSERT_EQ(store->FaxHeight, MaxPixelRows);
        for (int y = 0; y < MaxPixelRows; ++y)
            for (int x = 0; x < c.Width; ++x)
                ASSERT_EQ(store->FaxPixels[1](x, y), pixels(x, y)) << x << "," << y;

        for (const std::size_t chunk : {std::size_t(1), std::size_t(4096), text.size()}) {
            SCOPED_TRACE("chunk " + std::to_string(chunk));
            auto places = std::make_unique<BlockPlaces>();
            EXPECT_EQ(Read(text, places.get(), chunk)->FaxPixels[1], store->FaxPixels[1]);
            std::set<std::size_t> offsets;
            for (int r = 0; r < MaxBlockRows; ++r)
                for (int c2 = 0; c2 < c.Width / 2; ++c2) {
                    const std::size_t offset = OffsetOf(text, (*places)(c2, r));
                    ASSERT_LT(offset, text.size());
                    ASSERT_EQ(text[offset], pixels(2 * c2, 2 * r) ? '1' : '0') << c2 << "," << r;
                    offsets.insert(offset);
                }
            EXPECT_EQ(offsets.size(), std::size_t(c.Width / 2) * MaxBlockRows);

            for (const auto& [bc, br] :
                 {std::pair{0, 0}, {34, 0}, {35, 1}, {c.Width / 2 - 1, 3}, {c.Width / 2 - 1, MaxBlockRows - 1}}) {
                std::string changed = text;
                char& ch = changed[OffsetOf(text, (*places)(bc, br))];
                ch = ch == '1' ? '0' : '1';
                PixelGrid expected = store->FaxPixels[1];
                expected(2 * bc, 2 * br) = !expected(2 * bc, 2 * br);
                EXPECT_EQ(Read(changed)->FaxPixels[1], expected) << bc << "," << br;
            }
        }
    }
}

// Row 0 has lines of 70, 70 and 5 characters: its subpixels from 145 on read
// as white and are placed one after another after the end of its last line,
// whose CR is not text.
TEST(ReaderPlacesTest, SubpixelsARowLacksArePlacedAfterItsLastLine)
{
    std::string text = "P1\n152 4\n";
    text += std::string(70, '0') + "\n" + std::string(70, '0') + "\n" + std::string(5, '0') + "\r\n";
    for (int row = 1; row < 4; ++row)
        text += std::string(70, '1') + "\n" + std::string(70, '1') + "\n" + std::string(12, '1') + "\n";
    auto places = std::make_unique<BlockPlaces>();
    Read(text, places.get());
    const auto place = [&](int c, int r) { return std::pair{(*places)(c, r).Line, (*places)(c, r).Column}; };
    EXPECT_EQ(place(72, 0), std::pair(5, 5));
    EXPECT_EQ(place(73, 0), std::pair(5, 7));
    EXPECT_EQ(place(75, 0), std::pair(5, 11));
    EXPECT_EQ(place(0, 1), std::pair(9, 1));
    EXPECT_EQ(place(75, 1), std::pair(11, 11));
}

// Lines are counted wherever the reader passes a line end: between the sizes
// and in the lines it skips.
TEST(ReaderPlacesTest, CountsLineEndsAroundTheSizes)
{
    auto places = std::make_unique<BlockPlaces>();
    Read("P1\r\n\n4\r\n\n2 rest\n\r1001\n0110\n", places.get());
    EXPECT_EQ((*places)(0, 0).Line, 6);
    EXPECT_EQ((*places)(0, 0).Column, 2);
    EXPECT_EQ((*places)(1, 0).Column, 4);
}

} // namespace
