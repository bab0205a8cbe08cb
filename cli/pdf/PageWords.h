#pragma once

#include "FoilOverlay.h"
#include "PrintPage.h"

#include <string>
#include <vector>

// The words on faxkey's printed pages in the run's language: under German
// the window's own captions, otherwise their English through the catalogue.
// The page's layout is the window's either way.

PageCaption ShareWords(int share, int reference, const std::string& folder);
PageCaption OverlayWords(int share, int reference, OverlayMode mode, const std::string& folder);
PageCaption KeyOverlayWords(int share, OverlayMode mode, const std::string& folder);
PageCaption KeyUnsureWords(int sureConfidence, const std::string& folder);

// The page for `picture` as LayOutPrintPage lays it out, its caption's
// lines in the run's language.
PrintPage LayOutPageWithWords(const PixelGrid& picture, int cols, int rows, double subpixelMm,
                              const PageCaption& caption);
