#pragma once

#include "ByteSource.h"
#include "FaxStore.h"

#include <cstdint>
#include <string>

// Plain bitmap files ("P1"), read into and written from the store.

inline constexpr int PbmLineChars = 70;

// Reads the share file at `path` into FaxPixels[share] and sets FaxWidth and
// FaxHeight. Throws EInOutError at the first failing step; what was stored
// before it stays.
void ReadShareFile(FaxStore& store, const std::string& path, int share);

// The same reading from any byte source.
void ReadShare(FaxStore& store, const ByteSource& source, int share);

// Writes FoliePixels, FaxWidth x FaxHeight, to `path`. The previous file of
// that name is replaced only once the new one is complete.
void WriteFolieFile(const FaxStore& store, const std::string& path);

// Writes any pixel grid, width x height, in the layout WriteFolieFile uses.
void WritePixelFile(const std::string& path, const PixelGrid& pixels, std::int32_t width, std::int32_t height);
