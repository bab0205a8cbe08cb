/*
 * Reads shares back from pictures of printed pages and writes them as share files numbered from a
 * chosen first share. RunImport opens the pictures and counts their pages, checks the resulting
 * file names, then decodes and reads page by page. Once all readings exist, the turns that no
 * caption settles are chosen by comparing them with each other. Share files, optional overlay
 * pictures and the report are then built in memory, and the files are replaced as one set before
 * the report is printed.
 */
#include "Import.h"

#include "FaxeFileNames.h"
#include "Json.h"
#include "Options.h"
#include "OutputFolder.h"
#include "PixelFileWriter.h"
#include "Quoting.h"
#include "ReplaceFile.h"
#include "ScanReader.h"
#include "Translation.h"
#include "PictureFile.h"
#include "ImportPicture.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>
#include <stdexcept>

namespace {

constexpr Option<ImportArguments> Options[]{
    {"--faxe", Takes::Value, Given::Once,
     [](ImportArguments& args, const std::string& value) { args.ShareFolder = value; }},
    {"--share", Takes::Value, Given::Once,
     [](ImportArguments& args, const std::string& value) {
         int share = 0;
         // For an int, from_chars accepts a minus sign, so "-1" parses and is stopped by the range
         // test. "3x" stops at the x and "" gives an error, so neither gets through. RunImport
         // relies on the result lying between 1 and FaxCount.
         const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), share);
         if (error != std::errc() || end != value.data() + value.size() || share < 1 || share > FaxCount)
             throw UsageError(Fill(Tr("--share takes a share number from 1 to 6, not {1}"), {Quoted(value)}));
         args.FirstShare = share;
     }},
    {"--png", Takes::Value, Given::Once,
     [](ImportArguments& args, const std::string& value) { args.PictureFolder = value; }},
    {"--quiet", Takes::Nothing, Given::Once, [](ImportArguments& args, const std::string&) { args.Quiet = true; }},
    {"--json", Takes::Nothing, Given::Once, [](ImportArguments& args, const std::string&) { args.Json = true; }},
};

constexpr CommandOptions<ImportArguments> Words{
    .Command = "import",
    .Options = Options,
    .Operand = [](ImportArguments& args, const std::string& word) { args.Pictures.push_back(word); },
    .Finish =
        [](ImportArguments& args) {
            // RunImport would otherwise run through with no pages and report success without a
            // share.
            if (args.Pictures.empty())
                throw UsageError(Tr("import needs at least one picture of a share"));
        },
    .DoubleDashEndsOptions = true,
};

std::string ShareFolderOf(const ImportArguments& args)
{
    return args.ShareFolder.empty() ? std::string(DefaultShareFolder) : args.ShareFolder;
}

// Gives the bare name; RunImport puts the folder in front twice, once for the crossing check and
// once for the writing, and the two must stay the same.
std::string PictureName(int share)
{
    return "import" + std::to_string(share) + ".png";
}

// The precision is taken from the argument: Fixed(1.5, 2) gives "1.50". A small negative tilt
// keeps its sign when rounded, so Fixed(-0.04, 1) gives "-0.0". snprintf cuts the text at 31
// characters rather than running past the buffer.
std::string Fixed(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// One page read, before anything is written.
struct PageRead {
    std::string Picture;
    // Counts from 1 within its own picture, not across all pictures.
    int Page = 0;
    // On the heap, so the raw pointers collected for ChooseTurnsByPlausibility point at the
    // readings themselves and not into the vector's elements. Null only until ReadScan has
    // returned.
    std::unique_ptr<ScanReading> Reading;
    GreyImage Image; // kept only for --png
};

} // namespace

const Command ImportCommand{
    "import",
    ReadThenRun<ReadImportArguments, RunImport>,
    TrLater("import [--faxe DIR] [--share N] [--png DIR] [--quiet] [--json] PICTURE..."),
    TrLater("reads shares back from received faxes, scans and photos of their printed page"),
    TrLater(R"HELP(Reads shares back from received faxes, scans or photos of printed pages:
TIFF (fax G3 and G4, LZW, uncompressed, several pages, any resolution such
as 204 x 98 dpi), PNG, JPEG, PBM, PGM or PPM. Every page of every PICTURE,
in order, becomes share N, N + 1, ... (N is 1 unless --share N is given),
written as DIR/crypt<N>_fax.pbm exactly as the window writes a share:
152 x 112 subpixels, every block one of the two diagonals. The page may be
tilted by a few degrees, seen at an angle, blurred, speckled or streaked,
turned by a quarter or upside down (the caption under a printed page tells
which way up; without one, several shares are turned to agree with each
other), at 1.5 picture pixels per subpixel or more. Prints a line per
share: the page it came from, the grid found (picture pixels per subpixel
across and down, its tilt, the turn and how it was decided) and the blocks
the reader could not tell apart ("unsure"; its guess is written). Every
page is read before anything is written; the shares are then written as
one set, the folder made if missing. A page with no share, or with two, or
more pages than shares, is refused with the file and page named and exit
status 1, nothing written.

  --faxe DIR   writes the shares into DIR instead of ../faxe
  --share N    the first page becomes share N (1 to 6)
  --png DIR    also writes import<N>.png: the page with the grid found laid
               over it, unsure blocks framed in red
  --quiet      prints no lines; errors still
  --json       prints the shares as one JSON document (see "man faxkey")
)HELP"),
};

ImportArguments ReadImportArguments(std::span<const std::string> words)
{
    return ReadOptions(Words, words);
}

namespace {

// The words go into the JSON document and are not translated, so programs can compare them.
// Assumed leaves the switch and shares the last return; a new enumerator without a case would also
// be reported as "assumed".
const char* TurnFromWord(TurnFrom from)
{
    switch (from) {
    case TurnFrom::Caption:
        return "caption";
    case TurnFrom::Plausibility:
        return "plausibility";
    case TurnFrom::Assumed:
        break;
    }
    return "assumed";
}

// A share's object in import's document: what its line says.
void AddImportShare(JsonWriter& json, int share, const std::string& file, const std::string& picture, int page,
                    const ScanReading& reading)
{
    // Takes its values from the same ScanReading as ImportLine and rounds them to the same number
    // of decimals, so the document and the printed line agree. A change to one of them usually
    // belongs in the other as well.
    json.BeginObject()
        .Key("share")
        .Number(share)
        .Key("picture")
        .String(picture)
        .Key("page")
        .Number(page)
        .Key("file")
        .String(file)
        .Key("pixelsAcross")
        .Decimal(reading.PixelsAcross, 2)
        .Key("pixelsDown")
        .Decimal(reading.PixelsDown, 2)
        .Key("tilt")
        .Decimal(reading.TiltDegrees, 1)
        .Key("turn")
        .Number(reading.TurnDegrees)
        .Key("turnFrom")
        .String(TurnFromWord(reading.Turn))
        .Key("unsure")
        .Number(reading.UnsureBlocks)
        .EndObject();
}

} // namespace

std::string ImportLine(int share, const std::string& picture, int page, const ScanReading& reading)
{
    // Built in two steps, the angle and then how it was decided: 90 degrees with a caption reads
    // "turned by 90° (by the caption)", 0 without one may read "upright (no caption: assumed)".
    std::string turn = reading.TurnDegrees == 0 ? std::string(Tr("upright"))
                                                : Fill(Tr("turned by {1}°"), {std::to_string(reading.TurnDegrees)});
    switch (reading.Turn) {
    case TurnFrom::Caption:
        turn += Tr(" (by the caption)");
        break;
    case TurnFrom::Plausibility:
        turn += Tr(" (no caption: decided by plausibility against the other shares)");
        break;
    case TurnFrom::Assumed:
        turn += Tr(" (no caption: assumed)");
        break;
    }
    return Fill(Tr("{1}: {2} page {3}, grid {4} x {5} pixels per subpixel, tilt {6}°, {7}, {8} unsure blocks"),
                {ShareName(share), ShownPath(picture), std::to_string(page), Fixed(reading.PixelsAcross, 2),
                 Fixed(reading.PixelsDown, 2), Fixed(reading.TiltDegrees, 1), turn,
                 std::to_string(reading.UnsureBlocks)});
}

int RunImport(const ImportArguments& args, Output& output)
{
    const std::string folder = ShareFolderOf(args);
    // Every picture opened and its pages counted first: too many pages is
    // said before the long work.
    std::vector<PictureFile> pictures;
    // The number the next page will get. After the loop it is one past the last share used: with
    // --share 3, a picture of two pages and one of a single page, it goes from 3 to 5 to 6, and
    // shares 3, 4 and 5 are written.
    int share = args.FirstShare;
    for (const std::string& path : args.Pictures) {
        pictures.push_back(OpenPictureFile(path));
        const int pages = pictures.back().Pages;
        // The picture's last page would become share + pages - 1. With share at 5 and three pages
        // that is 7, and the page named in the error is 6 - 5 + 2 = 3, the first one too many. If
        // share is already 7, it names page 1.
        if (share + pages - 1 > FaxCount)
            throw std::runtime_error(
                Fill(Tr("{1}: page {2} would be share {3}, and there are six"),
                     {ShownPath(path), std::to_string(FaxCount - share + 2), std::to_string(FaxCount + 1)}));
        share += pages;
    }
    std::vector<RunFile> files;
    for (const std::string& path : args.Pictures)
        files.push_back({path, "picture", FileUse::Read});
    for (int s = args.FirstShare; s < share; ++s) {
        files.push_back({ShareFileName(s, folder), Tr("share"), FileUse::Write});
        if (!args.PictureFolder.empty())
            files.push_back({args.PictureFolder + "/" + PictureName(s), "--png", FileUse::Write});
    }
    // Comes before the decoding, so an output that would overwrite one of the pictures is refused
    // without the long work, and before any folder is made.
    RefuseCrossedFiles(files);

    std::vector<PageRead> pages;
    for (PictureFile& picture : pictures) {
        for (int page = 1; page <= picture.Pages; ++page) {
            PageRead read{picture.Path, page, nullptr, DecodePage(picture, page)};
            try {
                // ReadScan's refusal does not say where it happened. It is caught here, where
                // picture and page are known, and raised again with both; other exceptions pass
                // through unchanged.
                read.Reading = std::make_unique<ScanReading>(ReadScan(read.Image));
            } catch (const ScanRefusal& refusal) {
                throw std::runtime_error(Fill(Tr("{1}: page {2}: {3}"), {ShownPath(picture.Path), std::to_string(page),
                                                                         PictureProblemText(refusal.what())}));
            }
            // Decoded pages can be large and all readings are held until the end, so the pixels
            // are dropped here unless the overlay needs them later.
            if (args.PictureFolder.empty())
                read.Image = {};
            // Moved, since the unique_ptr makes a PageRead impossible to copy.
            pages.push_back(std::move(read));
        }
        // All pages of this picture are decoded by now. clear() keeps the capacity, so
        // shrink_to_fit() follows to ask for the memory back before the next picture is read.
        picture.Bytes.clear();
        picture.Bytes.shrink_to_fit();
    }
    std::vector<ScanReading*> readings;
    for (PageRead& read : pages)
        readings.push_back(read.Reading.get());
    // Needs all readings at once, because a share without a caption is judged against the others.
    // It has to come before the loop below, which takes the pixels and the turn from the same
    // objects.
    ChooseTurnsByPlausibility(readings);

    std::vector<FileToWrite> writes;
    std::string lines;
    JsonWriter json;
    // The document is filled alongside the lines and closed only when it is printed; without
    // --json it stays open and is thrown away.
    json.BeginObject().Key("shares").BeginArray();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Pages lie in the order in which they were counted above, so these numbers are the ones
        // already checked for crossings: with --share 4 the second page is share 5.
        const int s = args.FirstShare + int(i);
        const ScanReading& reading = *pages[i].Reading;
        // Names import picks itself: regular files or nothing, never a FIFO
        // or device someone put there.
        writes.push_back(
            {ShareFileName(s, folder), PixelFileText(reading.Pixels, MaxPixelCols, MaxPixelRows), NameFrom::Program});
        if (!args.PictureFolder.empty()) {
            const std::string path = args.PictureFolder + "/" + PictureName(s);
            writes.push_back({path, EncodePng(ImportPicture(pages[i].Image, reading), path), NameFrom::Program});
        }
        lines += ImportLine(s, pages[i].Picture, pages[i].Page, reading) + "\n";
        AddImportShare(json, s, ShareFileName(s, folder), pages[i].Picture, pages[i].Page, reading);
    }
    // Folders are made only now that every page has been read and every file's content exists. If
    // ReplaceFiles raises, Keep() is not reached and nothing is printed.
    MadeFolders folders;
    folders.Make(folder);
    if (!args.PictureFolder.empty())
        folders.Make(args.PictureFolder);
    ReplaceFiles(writes);
    folders.Keep();
    // Printed once the shares are written: a refusal prints no document.
    output.Out() << (args.Json ? json.EndArray().EndObject().Text() : lines);
    return ExitSuccess;
}
