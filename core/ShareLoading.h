#pragma once

#include "FaxStore.h"

#include <functional>
#include <string>

// "../faxe/crypt<share>_fax.pbm", relative to the working directory.
std::string ShareFileName(int share);

// Sets FaxBlocks[share] within BlockCols x BlockRows from the top-left
// subpixel of each block.
void ExtractBlocks(FaxStore& store, int share);

// Reads shares 1 to 6 in order; after each one derives the block sizes and the
// share's block map, then calls `redraw`. The first failing file step ends the
// loading with EInOutError, leaving what was loaded so far.
void LoadShares(FaxStore& store, const std::function<void()>& redraw);
