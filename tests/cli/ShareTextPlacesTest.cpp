/*
 * Checks that ShareTextPlaces gives, for each subpixel of a share's text, the line and column
 * ReadShare takes it from. ShareText lays a pixel grid out as text in a chosen line pattern, Read
 * parses that text, and OffsetOf turns a place into an index, so layout, reader and places can be
 * held against each other. The second test does without the reader and compares the places in a
 * row that is too short with fixed numbers.
 */
#include "ShareTextPlaces.h"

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
                      const std::string& lineEnd, const std::function<std::vector<std::string>(const std::string&)>& split)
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

// Cuts a row at running offsets: {75, 70, 7} gives characters 0 to 74, 75 to 144 and 145 to 151. A
// start equal to the row's length gives an empty line, as the 0 does at width 140; a start beyond
// it makes substr throw.
std::function<std::vector<std::string>(const std::string&)> Lengths(std::vector<std::size_t> lengths)
{
    // Captured by copy, since the splitter is called after Lengths has returned.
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

std::unique_ptr<FaxStore> Read(const std::string& text)
{
    auto store = std::make_unique<FaxStore>();
    ReadShare(*store, MemorySource(text), 1);
    return store;
}

// For layouts the reader accepts, the place of every subpixel is where the
// reader takes it from: the character there is the subpixel's, no two
// subpixels share a place, and changing that character changes that subpixel
// and no other.
TEST(ShareTextPlacesTest, PlacesAreWhereTheReaderTakesEachSubpixelFrom)
{
    struct Case {
        const char* Name;
        int Width;
        std::string Header;
        std::string LineEnd;
        std::function<std::vector<std::string>(const std::string&)> Split;
    };
    // The 1111 behind the Ctrl-Z must not count as subpixels, or the rest of the row would shift.
    // The row is still complete: 35 + 105 + 12 = 152.
    const auto ctrlZ = [](const std::string& row) {
        return std::vector<std::string>{row.substr(0, 35) + "\x1a" + "1111", row.substr(35, 105), row.substr(140)};
    };
    // The return takes up a column but is no subpixel: x = 34 is in column 35, x = 35 in column
    // 37.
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
    // The 112 in each header has to agree with MaxPixelRows, the number of rows ShareText is told
    // to write.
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

        const ShareTextPlaces places(text, c.Width, MaxPixelRows);
        // Equal offsets collapse in the set, so it reaches width times rows only if no two
        // subpixels share a place.
        std::set<std::size_t> offsets;
        for (int y = 0; y < MaxPixelRows; ++y)
            for (int x = 0; x < c.Width; ++x) {
                const std::size_t offset = OffsetOf(text, places.PlaceOf(x, y));
                ASSERT_LT(offset, text.size());
                ASSERT_EQ(text[offset], pixels(x, y) ? '1' : '0') << x << "," << y;
                offsets.insert(offset);
            }
        EXPECT_EQ(offsets.size(), std::size_t(c.Width) * MaxPixelRows);

        // Both ends of the grid and the places around a break after 70 characters; with a first
        // line of 69, x = 69 already starts the second line, with 75, x = 70 is still on the
        // first.
        for (const auto& [x, y] : {std::pair{0, 0}, {69, 0}, {70, 1}, {c.Width - 1, 7}, {c.Width - 1, MaxPixelRows - 1}}) {
            std::string changed = text;
            char& ch = changed[OffsetOf(text, places.PlaceOf(x, y))];
            ch = ch == '1' ? '0' : '1';
            // The whole grid is compared, so a flip that also reached a neighbour would show.
            PixelGrid expected = store->FaxPixels[1];
            expected(x, y) = !expected(x, y);
            EXPECT_EQ(Read(changed)->FaxPixels[1], expected) << x << "," << y;
        }
    }
}

TEST(ShareTextPlacesTest, SubpixelsARowLacksArePlacedAfterItsLastLine)
{
    std::string text = "P1\n152 2\n";
    text += std::string(70, '0') + "\n" + std::string(70, '0') + "\n" + std::string(5, '0') + "\r\n";
    text += std::string(70, '1') + "\n" + std::string(70, '1') + "\n" + std::string(12, '1') + "\n";
    const ShareTextPlaces places(text, 152, 2);
    EXPECT_EQ(places.PlaceOf(144, 0).Line, 5);
    EXPECT_EQ(places.PlaceOf(144, 0).Column, 5);
    EXPECT_EQ(places.PlaceOf(145, 0).Line, 5);
    EXPECT_EQ(places.PlaceOf(145, 0).Column, 6);
    EXPECT_EQ(places.PlaceOf(151, 0).Column, 12);
    EXPECT_EQ(places.PlaceOf(0, 1).Line, 6);
    EXPECT_EQ(places.PlaceOf(0, 1).Column, 1);
}

} // namespace
