#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <sys/types.h>

// Whether `a` and `b` name the same file: the same device and inode where both
// exist (through links of either kind), else the same absolute path once
// resolved as far as it exists. An output must never land on an input of
// the same run, however the two were spelled.
bool SameFile(const std::string& a, const std::string& b);

// What tells the file `path` names from any other: two names give equal
// identities exactly when SameFile says they name one file. Looked up once
// per name, for checking many names against each other.
std::string FileIdentity(const std::string& path);

// The identity FileIdentity gives the file with device `device` and inode
// `inode`.
std::string IdentityOf(dev_t device, ino_t inode);

// The bytes of the regular file `path` leads to, when it holds exactly `size`
// of them; none for anything else (nothing there, a stream, a device, a
// folder, another size, a file this process may not read). A stream or a
// device is never opened, a file of another size never read.
std::optional<std::string> BytesOfSize(const std::string& path, std::size_t size);
