#pragma once

#include "FaxStore.h"
#include "Output.h"
#include "ShareSet.h"

#include <string>

// Reads the share set `shares` from its folder, then warns, one line each,
// of every share that read as 0 x 0 subpixels (a file that is no picture at
// all) or as another size than most of the others: such a share is analysed
// as if it were one of the set, which it cannot be. The warnings change no
// result and no exit status. Raises EInOutError as ShareSet::Load does.
void LoadSetAndWarn(ShareSet& shares, Output& output);
