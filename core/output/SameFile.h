#pragma once

#include <string>

// Whether `a` and `b` name the same file: the same device and inode where both
// exist (through links of either kind), else the same absolute path once
// resolved as far as it exists. An output must never land on an input of
// the same run, however the two were spelled.
bool SameFile(const std::string& a, const std::string& b);

// What tells the file `path` names from any other: two names give equal
// identities exactly when SameFile says they name one file. Looked up once
// per name, for checking many names against each other.
std::string FileIdentity(const std::string& path);
