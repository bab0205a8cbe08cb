/*
 * Holds one table of file names and drawing functions, from which both the list of names and the
 * written files are made, so the two agree for the same reference. Building the table draws
 * nothing: each entry gets the store only when its Draw is called. WriteAnalysisPictures walks the
 * table for the store's own reference, draws and encodes each picture in turn, and writes them all
 * at the end.
 */
#include "AnalysisPictures.h"

#include "CountPicture.h"
#include "OutputFolder.h"
#include "PictureNames.h"
#include "PngFiles.h"
#include "SharePictures.h"

namespace {

std::string Png(const std::string& stem)
{
    return stem + ".png";
}

} // namespace

std::vector<AnalysisPicture> AnalysisPictureTable(int reference)
{
    std::vector<AnalysisPicture> table;
    // Shares count from 1, and so do the store's slots used here. `share` is captured by value
    // because the function runs long after the loop has ended.
    for (int share = 1; share <= FaxCount; ++share)
        table.push_back({Png(SharePictureStem(share)),
                         [share](const FaxStore& store) { return SubpixelPicture(store, store.FaxPixels[share]); }});
    // The reference is skipped because its slot is no difference map; with six shares this gives
    // five pictures.
    for (int share = 1; share <= FaxCount; ++share)
        if (share != reference)
            table.push_back({Png(DifferencesPictureStem(share, reference)),
                             [share](const FaxStore& store) { return BlockPicture(store, store.DiffBlocks[share]); }});
    // The reference's difference slot holds the AND of the others.
    table.push_back({Png(AndPictureStem(reference)),
                     [reference](const FaxStore& store) { return BlockPicture(store, store.DiffBlocks[reference]); }});
    table.push_back({Png(OverlayPictureStem(reference, reference, OverlayMode::Foil)),
                     [](const FaxStore& store) { return SubpixelPicture(store, store.FoliePixels); }});
    // The reference is not skipped here: the foil is laid on it too, so six shares give twelve
    // pictures.
    for (int share = 1; share <= FaxCount; ++share)
        for (const OverlayMode mode : {OverlayMode::Paper, OverlayMode::Clean})
            table.push_back({Png(OverlayPictureStem(share, reference, mode)), [share, mode](const FaxStore& store) {
                                 return OverlayPicture(store, share, store.FoliePixels, mode);
                             }});
    table.push_back({Png(CountPictureStem(reference)), [](const FaxStore& store) { return CountPicture(store); }});
    return table;
}

// Needs no store, so the names can be had before there is an analysis to draw.
std::vector<std::string> AnalysisPictureNames(int reference)
{
    std::vector<std::string> names;
    for (const AnalysisPicture& picture : AnalysisPictureTable(reference))
        names.push_back(picture.Name);
    return names;
}

void WriteAnalysisPictures(const FaxStore& store, const std::string& folder,
                           const std::function<void(const std::string& path)>& beforeWriting)
{
    MakeFolder(folder);
    // Add keeps only the encoded bytes, so one picture's pixels are held at a time. If drawing or
    // encoding fails, no picture has been written yet, though the folder may have been made.
    PngFiles files;
    for (const AnalysisPicture& picture : AnalysisPictureTable(store.RefFax))
        files.Add(picture.Draw(store), folder + "/" + picture.Name);
    // Each judged once all are drawn, right before they are written together.
    files.Write(beforeWriting);
}
