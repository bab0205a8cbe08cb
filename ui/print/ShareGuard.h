#pragma once

#include <QString>

#include <string>

// The window writes pictures, pages and printed files wherever the user
// chooses, but never over a share of the folder it has open: those files are
// its input, and a picture in their place would lose a fax for good.

// Raises EInOutError, with a German message naming the file and the share,
// when `path` is one of the six share files of `folder` however it is spelled
// (another relative path, a symbolic or hard link).
void RefuseShareOf(const std::string& folder, const QString& path);
