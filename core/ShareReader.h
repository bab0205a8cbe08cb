#pragma once

#include "ByteSource.h"
#include "FaxStore.h"

#include <string>

// Share files, plain bitmap files ("P1"), read into the store.

// Reads the share file at `path` into FaxPixels[share] and sets FaxWidth and
// FaxHeight. Throws EInOutError at the first failing step; what was stored
// before it stays.
void ReadShareFile(FaxStore& store, const std::string& path, int share);

// The same reading from any byte source.
void ReadShare(FaxStore& store, const ByteSource& source, int share);
