#pragma once

#include <string>

// The value of --subpixel, a subpixel's size in millimetres on the printed
// pages, MinSubpixelMm to MaxSubpixelMm. Raises UsageError for anything else.
double ReadSubpixelMm(const std::string& value);
