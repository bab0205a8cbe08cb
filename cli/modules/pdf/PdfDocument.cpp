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

// The captions' font: DejaVu Sans, which has a glyph for every character a
// folder's name is likely to hold (Latin, Greek, Cyrillic and more), from
// Debian's fonts-dejavu-core, embedded in the document so that it prints
// as seen. Texts go to it in UTF-8.
constexpr const char* CaptionFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The length of the UTF-8 character that ends `text`'s first `bytes`
// bytes, counted back from there; 1 for a byte that ends none.
std::size_t LastCharacterLength(const std::string& text, std::size_t bytes)
{
    std::size_t length = 1;
    while (length < bytes && length < 4 && (static_cast<unsigned char>(text[bytes - length]) & 0xC0u) == 0x80u)
        ++length;
    return length;
}

// The length of the UTF-8 character that starts at `start`.
std::size_t FirstCharacterLength(const std::string& text, std::size_t start)
{
    std::size_t length = 1;
    while (start + length < text.size() && length < 4 &&
           (static_cast<unsigned char>(text[start + length]) & 0xC0u) == 0x80u)
        ++length;
    return length;
}

// Where `text` may be cut near its middle: at the start of a character.
std::size_t MiddleOf(const std::string& text)
{
    std::size_t middle = text.size() / 2;
    while (middle > 0 && (static_cast<unsigned char>(text[middle]) & 0xC0u) == 0x80u)
        --middle;
    return middle;
}

// Bytes that are no UTF-8 have no glyph: each shows as U+FFFD.
std::string ValidUtf8(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80                    ? 1
                                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                   : lead >= 0xE0                 ? 3
                                   : lead >= 0xC2 && lead < 0xE0  ? 2
                                                                  : 0;
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0u) == 0x80u;
        if (valid) {
            out.append(text, i, length);
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

// `text` shortened with "…" until it is at most `room` points wide in the
// page's font: in its middle for the folder's line, whose both ends tell
// which folder it is, else at its end. Cut between characters only.
std::string Fitted(HPDF_Page page, const std::string& text, double room, bool inTheMiddle)
{
    if (HPDF_Page_TextWidth(page, text.c_str()) <= room)
        return text;
    const std::string ellipsis = "\xE2\x80\xA6"; // "…"
    std::string head = inTheMiddle ? text.substr(0, MiddleOf(text)) : text;
    std::string tail = inTheMiddle ? text.substr(MiddleOf(text)) : std::string();
    while (!head.empty() || !tail.empty()) {
        if (tail.size() > head.size())
            tail.erase(0, FirstCharacterLength(tail, 0));
        else
            head.resize(head.size() - LastCharacterLength(head, head.size()));
        std::string shortened = head + ellipsis + tail;
        if (HPDF_Page_TextWidth(page, shortened.c_str()) <= room)
            return shortened;
    }
    return ellipsis;
}

struct DocumentFree {
    void operator()(HPDF_Doc document) const { HPDF_Free(document); }
};

// One picture with its marks and caption onto `pdfPage`, `height` points high.
void DrawPart(HPDF_Page pdfPage, HPDF_Font font, const PrintPage& page, double height)
{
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
        const std::string text = Fitted(pdfPage, ValidUtf8(page.Caption[line]), x(page.CaptionRoomMm), folder);
        HPDF_Page_TextOut(pdfPage, x(page.CaptionLeftMm), y(baseline), text.c_str());
        baseline += page.CaptionLineMm;
    }
    HPDF_Page_EndText(pdfPage);
}

void DrawSheet(HPDF_Doc document, HPDF_Font font, const PrintSheet& sheet)
{
    HPDF_Page pdfPage = HPDF_AddPage(document);
    // Whole points, as the window's PDF writer gives its pages: A4 is then
    // 595 x 842 points on both, a few hundredths of a millimetre off, and
    // every place on the page is still measured from its top-left corner.
    const double height = std::round(sheet.HeightMm * PointsPerMm);
    HPDF_Page_SetWidth(pdfPage, HPDF_REAL(std::round(sheet.WidthMm * PointsPerMm)));
    HPDF_Page_SetHeight(pdfPage, HPDF_REAL(height));
    for (const PrintPage& part : sheet.Parts)
        DrawPart(pdfPage, font, part, height);
}

} // namespace

unsigned FaxkeyPdfDocument(const std::vector<PrintSheet>& sheets, std::string& bytes)
{
    HPDF_STATUS failure = HPDF_OK;
    const std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, DocumentFree> document(HPDF_New(NoteFailure, &failure));
    if (!document)
        throw std::bad_alloc();
    HPDF_SetCompressionMode(document.get(), HPDF_COMP_ALL);
    HPDF_UseUTFEncodings(document.get());
    const char* fontName = HPDF_LoadTTFontFromFile(document.get(), CaptionFontFile, HPDF_TRUE);
    if (!fontName)
        return unsigned(failure != HPDF_OK ? failure : HPDF_TTF_CANNOT_EMBEDDING_FONT);
    HPDF_Font font = HPDF_GetFont(document.get(), fontName, "UTF-8");
    for (const PrintSheet& sheet : sheets)
        DrawSheet(document.get(), font, sheet);
    HPDF_SaveToStream(document.get());
    if (failure != HPDF_OK)
        return unsigned(failure);

    bytes.assign(HPDF_GetStreamSize(document.get()), '\0');
    HPDF_UINT32 size = HPDF_UINT32(bytes.size());
    HPDF_ReadFromStream(document.get(), reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
    bytes.resize(size);
    return HPDF_OK;
}
