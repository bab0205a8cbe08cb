#pragma once

#include "FaxStore.h"
#include "PngFile.h"

#include <functional>
#include <string>
#include <vector>

// The pictures of the analysis the store holds for its reference, each
// named as the window names the same picture (PictureNames.h):
//   the six shares as read
//   the difference map of each other share
//   the AND of those, the blocks the foil flips
//   the foil as written to its file
//   the foil laid on each share as on paper (black where either is), and
//   cleanly (black on each block where share and foil differ)
//   how many other shares differ at each block, with a legend
struct AnalysisPicture {
    std::string Name; // the file name
    std::function<PngPicture(const FaxStore& store)> Draw;
};

// The pictures for `reference`, in the order they are written. Both the
// names a run checks before writing and the pictures it writes come from
// here.
std::vector<AnalysisPicture> AnalysisPictureTable(int reference);

// The file names of that table, in its order.
std::vector<std::string> AnalysisPictureNames(int reference);

// Writes the table's pictures into `folder`, creating it when missing, one
// picture drawn at a time and all written together (PngFiles), calling
// `beforeWriting` with each one's path right before they are written (a run
// judges the place there). Raises EInOutError at the first file that cannot
// be written.
void WriteAnalysisPictures(const FaxStore& store, const std::string& folder,
                           const std::function<void(const std::string& path)>& beforeWriting);
