#pragma once

#include "FaxStore.h"

#include <array>
#include <string>
#include <string_view>

// How a text message is drawn on the block grid, the same for the sample set
// and for messages of a user's own. Lines are separated by '\n' or '|'. The
// first line is drawn large (each font pixel 2 x 2 blocks) when it fits the
// grid's width inside its margins that way, small otherwise; every further
// line is drawn small, one blank block row between them. Each message has its own places, spread
// over the grid so that the six texts overlap little: the attack recovers a
// message only where no other message is black.

// Where message k's large first line and its small lines start. Every text
// keeps one block of white to the grid's edges: a line that would run into
// the right margin moves left, and the small lines that would run into the
// bottom margin move up, pushing the first line up with them.
struct MessagePlace {
    int LargeX, LargeY, SmallX, SmallY;
};

inline constexpr std::array<MessagePlace, FaxCount> MessagePlaces{{
    {15, 3, 26, 41},
    {1, 22, 40, 48},
    {1, 5, 2, 46},
    {29, 1, 7, 36},
    {29, 18, 46, 34},
    {3, 20, 7, 48},
}};

struct LaidOutText {
    BlockGrid Blocks; // true = black
    std::string Problem; // why the text cannot be drawn; empty when it was
};

// Draws `text` (UTF-8) for message `share` (1 to 6). Small letters are
// drawn as capitals. Bytes that are not UTF-8, a character without a glyph
// (named in the Problem), a line wider than the grid inside its margins and
// lines taller than it together give a Problem (what and by how many
// blocks) and leave Blocks unspecified.
LaidOutText LayOutText(int share, std::string_view text);
