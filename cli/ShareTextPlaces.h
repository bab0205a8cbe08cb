#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Where in a share file's text each subpixel was read from: line and column,
// both counted from 1, the column in bytes from the start of the line.
struct TextPlace {
    int Line = 0;
    int Column = 0;
};

// Follows the text of a share file the way the share reader takes it apart:
// the first line skipped, the width and height read as numbers, the rest of
// the height's line skipped, then every row as (width div 70) + 1 lines
// joined, carriage returns left out and a line's text ending at a Ctrl-Z.
// `width` and `height` are the sizes the reader found in the same text.
class ShareTextPlaces {
public:
    ShareTextPlaces(std::string_view text, std::int32_t width, std::int32_t height);

    // The place of subpixel (x, y). A subpixel that the row's text does not
    // reach (the reader takes it as white) is placed just after the end of the
    // row's last line.
    TextPlace PlaceOf(int x, int y) const;

private:
    int width_ = 0;
    std::vector<TextPlace> places_; // row after row
};
