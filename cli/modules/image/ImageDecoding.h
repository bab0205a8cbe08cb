#pragma once

// The decoding of received faxes, scans and photos with Leptonica, built
// into the module faxkey-image.so (see Module.h) and loaded only by import.

#include "GreyImage.h"

#include <cstddef>
#include <string>

extern "C" {
// How many pages the picture file `bytes` holds (TIFF: every page; any other
// kind: one). False, with `problem` saying why, for bytes that are no picture
// Leptonica reads, or a page larger than `maxPixels` pixels: sizes are read
// from the headers before anything is decoded.
[[gnu::visibility("default")]] bool FaxkeyImagePages(const std::string& bytes, std::size_t maxPixels, int& pages,
                                                     std::string& problem);

// Page `page` (from 0) of the file, as grey pixels with the resolution the
// file states. False, with `problem` saying why, where it cannot be decoded.
[[gnu::visibility("default")]] bool FaxkeyImagePage(const std::string& bytes, int page, std::size_t maxPixels,
                                                    GreyImage& image, std::string& problem);
}
