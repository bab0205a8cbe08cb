#pragma once

#include "PrintPage.h"
#include "PrintSheet.h"

#include <string>
#include <vector>

// Writes `pages` as one PDF document, each page at its own size. The file is
// replaced only once the document is complete; raises EInOutError.
void WritePdfPages(const std::vector<PrintPage>& pages, const std::string& path);

// The same for sheets of several pictures each, a page per sheet.
void WritePdfSheets(const std::vector<PrintSheet>& sheets, const std::string& path);
