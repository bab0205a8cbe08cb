#pragma once

#include "FaxStore.h"

#include <string>

// The folder of share and foil files. The window always uses "../faxe"; the
// command line may name another one, holding files of the same names.

// "../faxe", the folder the window reads and writes.
std::string WindowFaxeFolder();

// The share file of `share` in `folder`; in the window's folder exactly the
// name the window reads.
std::string ShareFilePath(const std::string& folder, int share);

// The foil file of reference `refFax` in `folder`; in the window's folder
// exactly the name the window writes.
std::string FolieFilePath(const std::string& folder, int refFax);

// Reads shares 1 to 6 from `folder` the way the window loads them at start:
// each file in turn, then the block sizes and the share's block map. The
// first failing file step raises EInOutError.
void LoadSharesFrom(FaxStore& store, const std::string& folder);
