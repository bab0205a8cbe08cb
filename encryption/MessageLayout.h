#pragma once

#include "FaxStore.h"

#include <array>
#include <string>
#include <string_view>

// How a text message is drawn on the block grid, the same for the sample set
// and for messages of a user's own. Lines are separated by '\n' or '|'. The
// first line is drawn large (each font pixel 2 x 2 blocks) when it fits the
// grid's width that way, small otherwise; every further line is drawn small,
// one blank block row between them. Each message has its own places, spread
// over the grid so that the six texts overlap little: the attack recovers a
// message only where no other message is black.

// Where message k's large first line and its small lines start. A line that
// would run past the right edge moves left, and the small lines that would
// run past the bottom move up, pushing the first line up with them.
struct MessagePlace {
    int LargeX, LargeY, SmallX, SmallY;
};

inline constexpr std::array<MessagePlace, FaxCount> MessagePlaces{{
    {15, 4, 28, 41},
    {0, 22, 34, 48},
    {1, 2, 0, 46},
    {29, 0, 3, 39},
    {29, 18, 47, 33},
    {2, 25, 5, 49},
}};

struct LaidOutText {
    BlockGrid Blocks;    // true = black
    std::string Problem; // why the text cannot be drawn; empty when it was
};

// Draws `text` for message `share` (1 to 6). Small letters are drawn as
// capitals. A character without a glyph, a line wider than the grid and
// lines taller than it together give a Problem (what and by how many blocks)
// and leave Blocks unspecified.
LaidOutText LayOutText(int share, std::string_view text);
