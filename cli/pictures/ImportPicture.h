#pragma once

#include "GreyImage.h"
#include "PngFile.h"
#include "ScanReader.h"

// What import found on a page, drawn over the page itself: the page in grey,
// the pattern's outline and every fourth line of its block grid in green,
// the blocks it is unsure of framed in red, and a blue square at the share's
// top-left corner, so that a turned page shows which way it was read.
PngPicture ImportPicture(const GreyImage& page, const ScanReading& reading);
