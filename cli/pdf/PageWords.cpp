/*
 * Builds the captions of printed pages in two languages. Under German the calls pass straight to
 * the caption functions the window uses; otherwise the picture's words are put together here
 * through the catalogue and returned as a PageCaption. LayOutPageWithWords then takes such a
 * caption, lets LayOutPrintPage do the whole layout, and outside German replaces only the finished
 * page's caption lines.
 */
#include "PageWords.h"

#include "FaxeFileNames.h"
#include "Language.h"
#include "Translation.h"

namespace {

// "0.5", "1", "0.25": two decimals at most, no trailing zeros.
std::string EnglishMillimetres(double mm)
{
    // Only the comma is swapped, so a size is rounded the same way in both languages.
    std::string shown = GermanMillimetres(mm);
    for (char& c : shown)
        if (c == ',')
            c = '.';
    return shown;
}

std::string OnShare(const std::string& what, int share, OverlayMode mode)
{
    switch (mode) {
    case OverlayMode::Paper:
        return Fill(Tr("{1} on {2}, as on paper"), {what, ShareName(share)});
    case OverlayMode::Clean:
        return Fill(Tr("{1} on {2}, clean"), {what, ShareName(share)});
    case OverlayMode::Foil:
        // The foil by itself lies on no share, so its words stay as they came and `share` is
        // unused.
        break;
    }
    return what;
}

} // namespace

PageCaption ShareWords(int share, int reference, const std::string& folder)
{
    return ShareCaption(share, reference, folder);
}

PageCaption OverlayWords(int share, int reference, OverlayMode mode, const std::string& folder)
{
    if (SpeaksGerman())
        return OverlayCaption(share, reference, mode, folder);
    return {OnShare(FoilName(reference), share, mode), reference, CaptionFolder(folder)};
}

PageCaption KeyOverlayWords(int share, OverlayMode mode, const std::string& folder)
{
    if (SpeaksGerman())
        return KeyOverlayCaption(share, mode, folder);
    // Reference 0 means that no single share is the reference; LayOutPageWithWords then leaves the
    // reference out of the size line.
    return {OnShare(Tr("key from all six"), share, mode), 0, CaptionFolder(folder)};
}

PageCaption KeyUnsureWords(int sureConfidence, const std::string& folder)
{
    if (SpeaksGerman())
        return KeyUnsureCaption(sureConfidence, folder);
    return {Fill(Tr("key from all six: unsure blocks (below {1} %)"), {std::to_string(sureConfidence)}), 0,
            CaptionFolder(folder)};
}

PrintPage LayOutPageWithWords(const PixelGrid& picture, int cols, int rows, double subpixelMm,
                              const PageCaption& caption)
{
    PrintPage page = LayOutPrintPage(picture, cols, rows, subpixelMm, caption);
    if (SpeaksGerman())
        return page;
    // The size the page has, after clamping, is the one the caption names.
    std::string size = Fill(Tr("{1} mm per subpixel"), {EnglishMillimetres(page.SubpixelMm)});
    // Reference 3 at 0.5 mm gives "reference share 3 - 0.5 mm per subpixel"; reference 0 gives the
    // size alone.
    if (caption.Reference != 0)
        size = Fill(Tr("reference share {1} - {2}"), {std::to_string(caption.Reference), size});
    page.Caption = {caption.Picture, size, Fill(Tr("folder: {1}"), {caption.Folder})};
    return page;
}
