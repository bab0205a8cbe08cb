#pragma once

#include <string>

// Creates `folder` and the folders above it that are missing. A failure
// raises EInOutError with the OS's error number.
void MakeFolder(const std::string& folder);
