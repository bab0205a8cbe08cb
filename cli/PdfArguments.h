#pragma once

#include <optional>
#include <string_view>

// The value of --subpixel: millimetres from 0.1 to 1.2; none for anything
// else.
std::optional<double> ParseSubpixelSize(std::string_view text);
