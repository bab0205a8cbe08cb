#pragma once

#include <string>

// The sample command: writes the generated sample set into `folder`,
// creating it when missing. Raises EInOutError.
void RunSample(const std::string& folder);
