#pragma once

#include "FaxStore.h"
#include "FaxeFileNames.h"
#include "FileAsRead.h"

#include <array>
#include <functional>
#include <string>

// Sets FaxBlocks[share] within BlockCols x BlockRows from the top-left
// subpixel of each block.
void ExtractBlocks(FaxStore& store, int share);

// Reads shares 1 to 6 from `folder` in order; after each one derives the block
// sizes and the share's block map, then calls `redraw`. The first failing file
// step ends the loading with EInOutError, leaving what was loaded so far.
// A writer of the set at work is waited for, and an install of a set that was
// cut short is settled first (or refused with SetInterrupted).
// Given `asRead`, each share file read is kept in it as it was read (share k
// at k - 1).
void LoadShares(FaxStore& store, const std::function<void()>& redraw, const std::string& folder = DefaultShareFolder,
                std::array<FileAsRead, FaxCount>* asRead = nullptr);
