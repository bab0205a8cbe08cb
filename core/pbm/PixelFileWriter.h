#pragma once

#include "FaxStore.h"
#include "ReplaceFile.h"

#include <cstdint>
#include <string>

// Plain bitmap files ("P1") written from the store.

// Writes FoliePixels, FaxWidth x FaxHeight, to `path` through ReplaceFile:
// the previous file of that name is replaced only once the new one is
// complete. The name is one the program picked (NameFrom::Program): only a
// regular file or nothing is written, anything else refused. The window's foil
// never waits; the command line passes Waiting::Allowed.
void WriteFolieFile(const FaxStore& store, const std::string& path, Waiting waiting = Waiting::Never);

// Writes any pixel grid, width x height, in the layout WriteFolieFile uses.
void WritePixelFile(const std::string& path, const PixelGrid& pixels, std::int32_t width, std::int32_t height,
                    Waiting waiting = Waiting::Never, NameFrom from = NameFrom::User);

// The bytes WritePixelFile writes, for a file that is written as part of a set.
std::string PixelFileText(const PixelGrid& pixels, std::int32_t width, std::int32_t height);
