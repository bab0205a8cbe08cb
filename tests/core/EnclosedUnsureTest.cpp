#include "EnclosedUnsure.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Block {
    int C, R;
};

// A ring of unsure blocks from (c0, r0) to (c1, r1), its border only.
void Ring(BlockConfidence& confidence, int c0, int r0, int c1, int r1, std::uint8_t value)
{
    for (int c = c0; c <= c1; ++c)
        for (int r = r0; r <= r1; ++r)
            if (c == c0 || c == c1 || r == r0 || r == r1)
                confidence(c, r) = value;
}

// A sure area that unsure blocks enclose becomes unsure; one with a way out
// to the edge of the grid between them (blocks beside each other, not
// corners), one reaching the edge itself, or one larger than allowed stays
// sure, and so does everything outside.
TEST(MarkEnclosedUnsure, MarksSureIslandsInsideUnsureBlocksOnly)
{
    struct Case {
        const char* Name;
        int C0, R0, C1, R1; // the ring
        std::vector<Block> Gaps; // ring blocks left sure
        std::int32_t Cols, Rows;
        int Largest;
        bool Marked; // the inside, (c0 + 1, r0 + 1) to (c1 - 1, r1 - 1)
    };
    const Case cases[]{
        {"closed ring", 10, 10, 14, 13, {}, MaxBlockCols, MaxBlockRows, 400, true},
        {"a gap beside the inside", 10, 10, 14, 13, {{12, 10}}, MaxBlockCols, MaxBlockRows, 400, false},
        {"a gap at a corner only", 10, 10, 14, 13, {{10, 10}}, MaxBlockCols, MaxBlockRows, 400, true},
        {"inside as large as allowed", 10, 10, 14, 13, {}, MaxBlockCols, MaxBlockRows, 6, true},
        {"inside larger than allowed", 10, 10, 14, 13, {}, MaxBlockCols, MaxBlockRows, 5, false},
        {"ring on the grid's edge", 0, 0, 4, 3, {}, MaxBlockCols, MaxBlockRows, 400, true},
        {"inside reaching the edge of the size", 10, 10, 14, 13, {}, 14, MaxBlockRows, 400, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto confidence = std::make_unique<BlockConfidence>();
        confidence->Cells.fill(100);
        Ring(*confidence, c.C0, c.R0, c.C1, c.R1, 70);
        for (const Block gap : c.Gaps)
            (*confidence)(gap.C, gap.R) = SureConfidence;
        (*confidence)(40, 40) = 60; // alone, nothing to enclose
        const auto before = std::make_unique<BlockConfidence>(*confidence);

        MarkEnclosedUnsure(*confidence, c.Cols, c.Rows, c.Largest);

        for (int col = 0; col < MaxBlockCols; ++col) {
            for (int row = 0; row < MaxBlockRows; ++row) {
                const bool inside = col > c.C0 && col < c.C1 && row > c.R0 && row < c.R1;
                const std::uint8_t expected = inside && c.Marked ? SureConfidence - 1 : (*before)(col, row);
                ASSERT_EQ((*confidence)(col, row), expected) << col << "," << row;
            }
        }
    }
}

} // namespace
