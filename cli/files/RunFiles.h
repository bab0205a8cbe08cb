#pragma once

#include "CrossedFiles.h"

#include <vector>

// Raises UsageError, saying which output is which other file of the run, for
// the first output that is an input, another output or a file the run
// removes (FindCrossing), before anything is written. Returns when every
// output is a file of its own.
void RefuseCrossedFiles(const std::vector<RunFile>& files);
