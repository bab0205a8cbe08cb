#include "PdfPages.h"

#include "EInOutError.h"
#include "Module.h"
#include "PdfDocument.h"
#include "ReplaceFile.h"

#include <cstdint>
#include <cstdio>

void WritePdfPages(const std::vector<PrintPage>& pages, const std::string& path)
{
    std::vector<PrintSheet> sheets;
    for (const PrintPage& page : pages)
        sheets.push_back(SheetOf(page));
    WritePdfSheets(sheets, path);
}

void WritePdfSheets(const std::vector<PrintSheet>& sheets, const std::string& path)
{
    std::string bytes;
    const unsigned failure = ModuleFunctionOf<decltype(FaxkeyPdfDocument)>("pdf", "FaxkeyPdfDocument")(sheets, bytes);
    // The document is built in memory, so the library's own error number is
    // all there is to tell.
    if (failure != 0) {
        char number[16];
        std::snprintf(number, sizeof number, "0x%04X", failure);
        throw EInOutError(std::int32_t(failure), std::string("PDF-Fehler ") + number, path);
    }
    ReplaceFile(path, bytes);
}
