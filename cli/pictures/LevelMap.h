#pragma once

#include "PngFile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A block map in a few levels of colour with a legend below it: a rule, the
// title, and for each level a swatch framed in grey and its label. An 8-bit
// palette picture; level i has colour index i, the frames and rule index
// Levels.size(), the legend's text index Levels.size() + 1.

struct MapLevel {
    PngColour Colour;
    std::string Label; // drawn in the legend font: capitals, digits and a few signs
};

// A legend's title in the run's language; a translation with a letter the
// legend's font lacks falls back to `english`, which it has.
std::string_view LegendTitle(const char* english);

struct LevelLegend {
    std::string_view Title; // likewise
    std::vector<MapLevel> Levels;
};

// cols x rows blocks, each BlockSize square, block (c, r) coloured by its
// level levelOf(c, r), an index into legend.Levels. At least as wide as the
// legend.
using LevelOf = std::function<std::uint8_t(int c, int r)>;
PngPicture LevelMapPicture(int cols, int rows, const LevelLegend& legend, const LevelOf& levelOf);
