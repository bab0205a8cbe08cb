#pragma once

#include "FaxStore.h"
#include "FaxeFileNames.h"

#include <functional>
#include <string>

// Sets FaxBlocks[share] within BlockCols x BlockRows from the top-left
// subpixel of each block.
void ExtractBlocks(FaxStore& store, int share);

// Reads shares 1 to 6 from `folder` in order; after each one derives the block
// sizes and the share's block map, then calls `redraw`. The first failing file
// step ends the loading with EInOutError, leaving what was loaded so far.
void LoadShares(FaxStore& store, const std::function<void()>& redraw, const std::string& folder = DefaultShareFolder);
