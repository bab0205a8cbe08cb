// The reader's rows against the line rule read one byte at a time, on rows of
// random lines full of what the rule treats specially: CRs alone and before
// line feeds, Ctrl-Z, other control characters, bytes above 127, lines
// shorter and longer than the writer's, lines of every length around the
// eight and sixteen bytes the reader scans at a time. Each file is read in
// chunks of several sizes, so runs and line ends also straddle refills.

#include "FaxStore.h"
#include "ShareReader.h"
#include "TestSupport.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// One line's text by the rule, starting at `at` (moved past the line end):
// a line ends at LF, CRs are no text, a Ctrl-Z ends the text and the rest of
// the line is skipped. Also where each character of the text stood, from 1.
struct ModelLine {
    std::string Text;
    std::vector<std::int32_t> Columns;
};

ModelLine ReadModelLine(const std::string& bytes, std::size_t& at)
{
    ModelLine line;
    const std::size_t start = at;
    bool ended = false;
    for (; at < bytes.size() && bytes[at] != '\n'; ++at) {
        const char c = bytes[at];
        if (c == '\x1a')
            ended = true;
        if (ended || c == '\r')
            continue;
        line.Text += c;
        line.Columns.push_back(std::int32_t(at - start + 1));
    }
    if (at < bytes.size())
        ++at;
    return line;
}

struct ModelRow {
    std::string Text;
    std::vector<std::int32_t> Lines, Columns; // per character
};

// The rows after a header of two lines, (width div 70) + 1 lines a row.
std::vector<ModelRow> ReadModelRows(const std::string& bytes, int width, int height)
{
    std::size_t at = 0;
    std::int32_t lineNumber = 1;
    for (int header = 0; header < 2; ++header, ++lineNumber)
        ReadModelLine(bytes, at);
    std::vector<ModelRow> rows{std::size_t(height)};
    for (ModelRow& row : rows)
        for (int i = 0; i <= width / 70; ++i, ++lineNumber) {
            const ModelLine line = ReadModelLine(bytes, at);
            row.Text += line.Text;
            row.Columns.insert(row.Columns.end(), line.Columns.begin(), line.Columns.end());
            row.Lines.insert(row.Lines.end(), line.Text.size(), lineNumber);
        }
    return rows;
}

// A line of random length whose bytes are mostly subpixels, with now and then
// a byte the rule treats specially, ended by LF or CR LF.
std::string RandomLine(std::mt19937& random)
{
    static const std::string specials{"\r\x1a\t\x01\x1f \x7f\x80\x9f\xa0\xff"
                                      "x",
                                      13};
    const int length = std::uniform_int_distribution<int>(0, 90)(random);
    const int specialOdds = std::uniform_int_distribution<int>(0, 3)(random) == 0 ? 8 : 0;
    std::string line;
    for (int i = 0; i < length; ++i) {
        const int roll = std::uniform_int_distribution<int>(0, 99)(random);
        if (roll < specialOdds)
            line += specials[std::size_t(roll) % specials.size()];
        else
            line += roll % 2 == 0 ? '1' : '0';
    }
    return line + (random() % 2 == 0 ? "\r\n" : "\n");
}

TEST(ReaderModelTest, RowsAndPlacesAreThoseOfTheLineRuleByteByByte)
{
    std::mt19937 random(20261215);
    for (const int width : {1, 7, 8, 15, 16, 17, 69, 70, 71, 140, 151, 152}) {
        for (int file = 0; file < 12; ++file) {
            const int height = 2 * std::uniform_int_distribution<int>(1, 5)(random);
            std::string bytes = "P1\n" + std::to_string(width) + " " + std::to_string(height) + "\n";
            for (int i = 0; i < height * (width / 70 + 1); ++i)
                bytes += RandomLine(random);
            // A last row that reaches the end of the data would be a truncated
            // file; a line after the rows keeps the model free of that rule.
            bytes += "end\n";
            const std::vector<ModelRow> rows = ReadModelRows(bytes, width, height);

            for (const std::size_t chunk : {std::size_t(1), std::size_t(5), std::size_t(64), bytes.size()}) {
                SCOPED_TRACE("width " + std::to_string(width) + ", file " + std::to_string(file) + ", chunk " +
                             std::to_string(chunk));
                auto store = std::make_unique<FaxStore>();
                auto places = std::make_unique<BlockPlaces>();
                ReadShare(*store, MemorySource(bytes, chunk), 1, places.get());
                ASSERT_EQ(store->FaxWidth, width);
                ASSERT_EQ(store->FaxHeight, height);
                for (int y = 0; y < height; ++y) {
                    const ModelRow& row = rows[std::size_t(y)];
                    for (int x = 0; x < width; ++x) {
                        const bool black = std::size_t(x) < row.Text.size() && row.Text[std::size_t(x)] == '1';
                        ASSERT_EQ(store->FaxPixels[1](x, y), black) << "x " << x << " y " << y;
                        if (y % 2 == 0 && x % 2 == 0 && std::size_t(x) < row.Text.size()) {
                            const TextPlace place = (*places)(x / 2, y / 2);
                            ASSERT_EQ(place.Line, row.Lines[std::size_t(x)]) << "x " << x << " y " << y;
                            ASSERT_EQ(place.Column, row.Columns[std::size_t(x)]) << "x " << x << " y " << y;
                        }
                    }
                }
            }
        }
    }
}

} // namespace
