#pragma once

// The PDF document of faxkey's pages with libharu, built into the module
// faxkey-pdf.so (see Module.h).

#include "PrintPage.h"

#include <string>
#include <vector>

extern "C" {
// The PDF document of `pages` into `bytes`. Returns libharu's error number,
// 0 when the document is complete.
[[gnu::visibility("default")]] unsigned FaxkeyPdfDocument(const std::vector<PrintPage>& pages, std::string& bytes);
}
