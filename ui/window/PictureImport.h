#pragma once

#include "ScanReader.h"

#include <string>
#include <vector>

// Shares read in the window from pictures of their printed pages: received
// faxes, scans and photos. The pictures are decoded by the same module
// faxkey uses (faxkey-image.so, Leptonica), loaded only when a picture is
// read, so that the window starts without it.

// The module beside the running program: ../lib/faxe/modules/faxkey-image.so
// from its folder, never from a search path or the environment.
std::string ImageModuleBesideProgram();

// Pages `firstPage` .. `firstPage + count - 1` (from 1) of the picture at
// `path`, each read as a share; of a multi-page picture every page from
// `firstPage` on when `count` is 0, up to six. Bare prints are turned to
// agree with each other. Raises EInOutError for a file step, and
// std::runtime_error naming the file and the page for a picture without a
// share, one that cannot be decoded, or a missing module.
std::vector<ScanReading> ReadPicturePages(const std::string& path, int count,
                                          const std::string& module = ImageModuleBesideProgram());
