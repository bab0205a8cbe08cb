#include "Analyse.h"

#include "AnalysisPages.h"
#include "AnalysisPictures.h"
#include "ShareLoading.h"
#include "Folie.h"
#include "PdfPages.h"
#include "PixelFileWriter.h"
#include "ShownPath.h"

#include <memory>
#include <ostream>
#include <vector>

namespace {

int FlippedBlocks(const FaxStore& store)
{
    int flipped = 0;
    for (std::int32_t r = 0; r < store.BlockRows; ++r)
        for (std::int32_t c = 0; c < store.BlockCols; ++c)
            flipped += store.FolieBlocks(c, r) != store.FaxBlocks[store.RefFax](c, r) ? 1 : 0;
    return flipped;
}

} // namespace

int MakeFolie(FaxStore& store, int reference, const std::string& folder)
{
    BuildFolieFor(store, reference);
    WriteFolieFile(store, FolieFileName(store.RefFax, folder));
    return FlippedBlocks(store);
}

void RunAnalyse(const Arguments& args, const std::string& folder, bool withFolder, std::ostream& out)
{
    const int first = args.All ? 1 : args.Reference;
    const int last = args.All ? FaxCount : args.Reference;

    auto store = std::make_unique<FaxStore>();
    // As the window starts: reference 1, then the shares.
    store->RefFax = 1;
    LoadShares(*store, [] {}, folder);
    std::vector<PrintPage> pages;

    for (int reference = first; reference <= last; ++reference) {
        const int flipped = MakeFolie(*store, reference, folder);
        // No flush per line: a batch's lines go out together (see main).
        out << (withFolder ? ShownPath(FolieFileName(reference, folder)) : FolieName(reference)) << ' ' << flipped
            << '\n';
        if (!args.PictureFolder.empty()) {
            const std::string pictures =
                args.All ? args.PictureFolder + "/ref" + std::to_string(reference) : args.PictureFolder;
            WriteAnalysisPictures(*store, pictures);
        }
        if (!args.PdfFile.empty())
            AddAnalysisPages(*store, args.SubpixelMm, pages);
    }
    if (!args.PdfFile.empty())
        WritePdfPages(pages, args.PdfFile);
}
