#pragma once

#include <QString>

class ShareSet;

// The window writes pictures, pages and printed files wherever the user
// chooses, but never over a share of the folder it has open: those files are
// its input, and a picture in their place would lose a fax for good.

// Raises EInOutError, with a German message naming the file and the share,
// when `path` is one of the six share files of `shares` however it is
// spelled (another relative path, a symbolic or hard link), or where it
// leads to a share file as it was read (another view of the folder, the
// folder's link pointed elsewhere since): the rule of FindCrossing.
void RefuseShareOf(const ShareSet& shares, const QString& path);
