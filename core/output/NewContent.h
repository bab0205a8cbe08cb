#pragma once

#include "OutputPlace.h"
#include "TemporaryFile.h"

#include <string>
#include <string_view>

// The new content of an output, for the place CheckOutputPlace found: it
// takes the mode, owner and group of the regular file it replaces.

// Writes it as unnamed content (TemporaryFile::WriteUnnamed).
TemporaryFile WriteUnnamedContent(const std::string& path, std::string_view bytes, const OutputPlace& place);

// The content under its temporary name: `unnamed` given that name where it
// can have one, else written again under it. The end signals are held.
TemporaryFile UnderTemporaryName(TemporaryFile&& unnamed, const std::string& path, std::string_view bytes,
                                 const OutputPlace& place);
