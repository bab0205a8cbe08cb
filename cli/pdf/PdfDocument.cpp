#include "PdfDocument.h"

#include <hpdf.h>

#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <type_traits>

namespace {

constexpr double PointsPerMm = 72.0 / 25.4;

// libharu reports failures through this callback; it must not throw through
// the library's C frames, so the first failure is noted and raised afterwards.
void NoteFailure(HPDF_STATUS error, HPDF_STATUS, void* userData)
{
    auto& first = *static_cast<HPDF_STATUS*>(userData);
    if (first == HPDF_OK)
        first = error;
}

// The caption in the font's encoding: a folder's name may hold umlauts.
// Latin-1 characters keep their code, which WinAnsi shares; anything else,
// and bytes that are no UTF-8, show as "?".
std::string WinAnsi(const std::string& utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += char(lead);
            ++i;
            continue;
        }
        const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        unsigned code = length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
        bool valid = length > 1 && i + std::size_t(length) <= utf8.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + std::size_t(k)]);
            valid = (next & 0xC0u) == 0x80u;
            code = (code << 6) | (next & 0x3Fu);
        }
        out += valid && code >= 0xA0 && code <= 0xFF ? char(code) : '?';
        i += valid ? std::size_t(length) : 1;
    }
    return out;
}

// `text`, in the font's encoding, shortened with "…" until it is at most
// `room` points wide in the page's font: in its middle for the folder's
// line, whose both ends tell which folder it is, else at its end.
std::string Fitted(HPDF_Page page, const std::string& text, double room, bool inTheMiddle)
{
    if (HPDF_Page_TextWidth(page, text.c_str()) <= room)
        return text;
    const std::string ellipsis = "\x85"; // "…" in WinAnsi
    std::string head = inTheMiddle ? text.substr(0, text.size() / 2) : text;
    std::string tail = inTheMiddle ? text.substr(text.size() / 2) : std::string();
    while (!head.empty() || !tail.empty()) {
        if (tail.size() > head.size())
            tail.erase(0, 1);
        else
            head.pop_back();
        std::string shortened = head + ellipsis + tail;
        if (HPDF_Page_TextWidth(page, shortened.c_str()) <= room)
            return shortened;
    }
    return ellipsis;
}

struct DocumentFree {
    void operator()(HPDF_Doc document) const { HPDF_Free(document); }
};

void DrawPage(HPDF_Doc document, HPDF_Font font, const PrintPage& page)
{
    HPDF_Page pdfPage = HPDF_AddPage(document);
    // Whole points, as the window's PDF writer gives its pages: A4 is then
    // 595 x 842 points on both, a few hundredths of a millimetre off, and
    // every place on the page is still measured from its top-left corner.
    const double height = std::round(page.HeightMm * PointsPerMm);
    HPDF_Page_SetWidth(pdfPage, HPDF_REAL(std::round(page.WidthMm * PointsPerMm)));
    HPDF_Page_SetHeight(pdfPage, HPDF_REAL(height));
    // PDF counts upward from the bottom-left corner; the layout from the top-left.
    const auto x = [](double mm) { return HPDF_REAL(mm * PointsPerMm); };
    const auto y = [height](double mm) { return HPDF_REAL(height - mm * PointsPerMm); };

    HPDF_Page_SetRGBFill(pdfPage, 0, 0, 0);
    for (const PageRect& rect : page.Black)
        HPDF_Page_Rectangle(pdfPage, x(rect.Left), y(rect.Top + rect.Height), x(rect.Width), x(rect.Height));
    if (!page.Black.empty())
        HPDF_Page_Fill(pdfPage);

    HPDF_Page_SetRGBStroke(pdfPage, 0, 0, 0);
    HPDF_Page_SetLineWidth(pdfPage, x(page.MarkLineMm));
    HPDF_Page_SetLineCap(pdfPage, HPDF_BUTT_END);
    for (const PageLine& line : page.Marks) {
        HPDF_Page_MoveTo(pdfPage, x(line.X1), y(line.Y1));
        HPDF_Page_LineTo(pdfPage, x(line.X2), y(line.Y2));
    }
    HPDF_Page_Stroke(pdfPage);

    HPDF_Page_BeginText(pdfPage);
    HPDF_Page_SetFontAndSize(pdfPage, font, HPDF_REAL(page.CaptionPoints));
    double baseline = page.CaptionBaselineMm;
    for (std::size_t line = 0; line < page.Caption.size(); ++line) {
        const bool folder = line + 1 == page.Caption.size();
        const std::string text = Fitted(pdfPage, WinAnsi(page.Caption[line]), x(page.CaptionRoomMm), folder);
        HPDF_Page_TextOut(pdfPage, x(page.CaptionLeftMm), y(baseline), text.c_str());
        baseline += page.CaptionLineMm;
    }
    HPDF_Page_EndText(pdfPage);
}

} // namespace

unsigned FaxkeyPdfDocument(const std::vector<PrintPage>& pages, std::string& bytes)
{
    HPDF_STATUS failure = HPDF_OK;
    const std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, DocumentFree> document(HPDF_New(NoteFailure, &failure));
    if (!document)
        throw std::bad_alloc();
    HPDF_SetCompressionMode(document.get(), HPDF_COMP_ALL);
    HPDF_Font font = HPDF_GetFont(document.get(), "Helvetica", "WinAnsiEncoding");
    for (const PrintPage& page : pages)
        DrawPage(document.get(), font, page);
    HPDF_SaveToStream(document.get());
    if (failure != HPDF_OK)
        return unsigned(failure);

    bytes.assign(HPDF_GetStreamSize(document.get()), '\0');
    HPDF_UINT32 size = HPDF_UINT32(bytes.size());
    HPDF_ReadFromStream(document.get(), reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
    bytes.resize(size);
    return HPDF_OK;
}
