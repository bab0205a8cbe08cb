#pragma once

#include <string>
#include <string_view>

// Reads the value of --subpixel, millimetres from 0.1 to 1.2, into
// `subpixelMm`. Returns the error line, empty when the value is usable.
std::string TakeSubpixelSize(std::string_view text, double& subpixelMm);
