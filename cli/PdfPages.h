#pragma once

#include "PrintPage.h"

#include <string>
#include <vector>

// Writes `pages` as one PDF document, each page at its own size. The file is
// replaced only once the document is complete; raises EInOutError.
void WritePdfPages(const std::vector<PrintPage>& pages, const std::string& path);

// In the module faxkey-pdf.so (see Module.h).
extern "C" {
// The PDF document of `pages` into `bytes`. Returns libharu's error number,
// 0 when the document is complete.
[[gnu::visibility("default")]] unsigned FaxkeyPdfDocument(const std::vector<PrintPage>& pages, std::string& bytes);
}
