#pragma once

#include "FaxStore.h"
#include "PrintPage.h"

#include <string>
#include <vector>

// Appends the printed pages of the analysis the store holds for its
// reference, read from `folder`, each subpixel subpixelMm square: the six shares, the foil, the
// foil laid on each share as on paper, then cleanly.
void AddAnalysisPages(const FaxStore& store, const std::string& folder, double subpixelMm,
                      std::vector<PrintPage>& pages);
