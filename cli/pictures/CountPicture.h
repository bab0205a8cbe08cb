#pragma once

#include "FaxStore.h"

#include "PngFile.h"

// A map of how many of the other five shares differ from the reference at
// each block, 0 to 5 as colours from white to black, with a legend below the
// map, as an 8-bit palette picture. Uses the difference slots of the other shares as they stand.
PngPicture CountPicture(const FaxStore& store);
