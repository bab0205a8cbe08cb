/*
 * Runs the analyse command: it loads a share set, makes and writes the foil for each reference
 * asked for, and prints how many blocks each foil flips. One FaxStore carries the state through
 * the run; each reference overwrites the foil and differences of the one before. AnalyseFiles
 * lists the paths of the same run without touching them, so its loops and names have to stay in
 * step with RunAnalyse.
 */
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

// Counts within the rows and columns in use, against the share that store.RefFax names at the time
// of the call.
int FlippedBlocks(const FaxStore& store)
{
    int flipped = 0;
    for (std::int32_t r = 0; r < store.BlockRows; ++r)
        for (std::int32_t c = 0; c < store.BlockCols; ++c)
            flipped += store.FolieBlocks(c, r) != store.FaxBlocks[store.RefFax](c, r) ? 1 : 0;
    return flipped;
}

// With --all each reference has a folder of its own for its pictures.
std::string PictureFolderFor(const Arguments& args, int reference)
{
    // Picture folder "out" becomes "out/ref3" for reference 3 under --all and stays "out"
    // otherwise. Both the list of files and the writing go through here, so they agree.
    return args.All ? args.PictureFolder + "/ref" + std::to_string(reference) : args.PictureFolder;
}

} // namespace

int MakeFolie(FaxStore& store, int reference, const std::string& folder)
{
    BuildFolieFor(store, reference);
    // The file name and the count go by store.RefFax, not by the parameter, so both have to follow
    // BuildFolieFor.
    WriteFolieFile(store, FolieFileName(store.RefFax, folder), Waiting::Allowed);
    return FlippedBlocks(store);
}

std::vector<std::string> AnalysedFolders(const Arguments& args)
{
    return args.FaxeFolders.empty() ? std::vector<std::string>{FaxeFolder} : args.FaxeFolders;
}

std::vector<RunFile> AnalyseFiles(const Arguments& args)
{
    // Both ends are the same without --all, so the loops run once; with it they run from 1 to
    // FaxCount. One folder under --all gives six shares to read and six foils to write.
    const int first = args.All ? 1 : args.Reference;
    const int last = args.All ? FaxCount : args.Reference;
    std::vector<RunFile> files;
    for (const std::string& folder : AnalysedFolders(args)) {
        for (int share = 1; share <= FaxCount; ++share)
            files.push_back({ShareFileName(share, folder), "share", FileUse::Read});
        for (int reference = first; reference <= last; ++reference)
            files.push_back({FolieFileName(reference, folder), "foil", FileUse::Write});
    }
    // Picture paths do not contain the share folder, so they are listed outside the folder loop;
    // ParseArguments refuses --png with several folders.
    if (!args.PictureFolder.empty())
        for (int reference = first; reference <= last; ++reference)
            for (const std::string& name : AnalysisPictureNames(reference))
                files.push_back({PictureFolderFor(args, reference) + "/" + name, "picture", FileUse::Write});
    if (!args.PdfFile.empty())
        files.push_back({args.PdfFile, "--pdf", FileUse::Write});
    return files;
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
        // Pictures and pages are taken from the store as it stands for this reference, so they
        // must be made before the next round calls MakeFolie.
        if (!args.PictureFolder.empty())
            WriteAnalysisPictures(*store, PictureFolderFor(args, reference));
        if (!args.PdfFile.empty())
            AddAnalysisPages(*store, args.SubpixelMm, pages);
    }
    // Written once after the loop, so that the pages of all references end up in one document.
    if (!args.PdfFile.empty())
        WritePdfPages(pages, args.PdfFile);
}
