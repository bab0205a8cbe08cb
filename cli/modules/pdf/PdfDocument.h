#pragma once

// The PDF document of faxkey's pages with libharu, built into the module
// faxkey-pdf.so (see Module.h).

#include "PrintSheet.h"

#include <string>
#include <vector>

extern "C" {
// The PDF document of `sheets` into `bytes`, a page each. Returns libharu's
// error number, 0 when the document is complete.
[[gnu::visibility("default")]] unsigned FaxkeyPdfDocument(const std::vector<PrintSheet>& sheets, std::string& bytes);
}
