/*
 * Combines the pixels of one share with a second grid, either a foil read from its file or the key
 * drawn as such a foil, into overlay_, which the picture and the page are made from. ReadFoilFile
 * or TakeKey first fills the grid of the chosen source, then Lay combines it with the share. A
 * change of mode needs only Lay; a change of source or folder needs both, in that order.
 */
#include "OverlayLaying.h"

#include "FaxeFileNames.h"
#include "KeyFile.h"
#include "PictureNames.h"
#include "PrintPage.h"
#include "ShareReader.h"
#include "ShareSet.h"

#include <algorithm>

namespace {

// Unsure blocks of the key alone: black subpixels dark red, white ones pale red.
constexpr QRgb UnsureBlack = qRgb(160, 0, 0);
constexpr QRgb UnsureWhite = qRgb(255, 176, 176);

} // namespace

OverlayLaying::OverlayLaying(const ShareSet& shares, int share, int reference, FoilSource source)
    : shares_(shares)
    , share_(share)
    , reference_(reference)
    , source_(source)
    , overlay_(std::make_unique<PixelGrid>())
{
    // Lay dereferences the grid of the current source, so that grid has to be loaded first.
    if (source_ == FoilSource::File)
        ReadFoilFile();
    else
        TakeKey();
    Lay();
}

OverlayLaying::~OverlayLaying() = default;

void OverlayLaying::ReadFoilFile()
{
    // Read beside the set: reading a foil changes nothing the window holds.
    auto file = std::make_unique<PixelPicture>();
    ReadPixelFile(shares_.FoilFile(reference_), *file);
    // Assigned only once the read has succeeded: when it raises, the previous foil and its size
    // stay as they were.
    foil_ = std::make_unique<PixelGrid>(file->Pixels);
    foilCols_ = file->Width;
    foilRows_ = file->Height;
}

void OverlayLaying::TakeKey()
{
    // A copy: the set forgets its key when another folder is opened.
    key_ = std::make_unique<KeyEstimate>(shares_.Key());
    keyBlocks_ = shares_.KeyUnsure().Blocks;
    unsureBlocks_ = shares_.KeyUnsure().Unsure;
    blankBlocks_ = shares_.KeyUnsure().BlankInAllSix;
    const FaxStore& store = shares_.Store();
    keyPixels_ = std::make_unique<PixelGrid>();
    // Two pixels per block in each direction: 76 block columns, if within the limit, give 152
    // pixel columns.
    keyCols_ = ClampToGrid(store.BlockCols, MaxBlockCols) * 2;
    keyRows_ = ClampToGrid(store.BlockRows, MaxBlockRows) * 2;
    // The same pixels faxkey recover writes as the key's foil.
    DrawKeyAsFoil(key_->Key, keyCols_ / 2, keyRows_ / 2, *keyPixels_);
}

void OverlayLaying::Lay()
{
    const FaxStore& store = shares_.Store();
    const bool key = source_ == FoilSource::Key;
    // Only the area both grids cover is laid: a foil 152 wide on a fax 140 wide gives 140 columns,
    // before the clamp.
    cols_ = ClampToGrid(std::min<std::int32_t>(key ? keyCols_ : foilCols_, store.FaxWidth), MaxPixelCols);
    rows_ = ClampToGrid(std::min<std::int32_t>(key ? keyRows_ : foilRows_, store.FaxHeight), MaxPixelRows);
    LayFoil(store.FaxPixels[share_], key ? *keyPixels_ : *foil_, cols_, rows_, mode_, *overlay_);
}

void OverlayLaying::SetMode(OverlayMode mode)
{
    mode_ = mode;
    Lay();
}

void OverlayLaying::SetSource(FoilSource source)
{
    if (source == FoilSource::File)
        ReadFoilFile();
    else
        TakeKey();
    // Set after loading, so that a foil file that raises leaves source_ and the laid overlay
    // matching each other.
    source_ = source;
    Lay();
}

bool OverlayLaying::FoilAvailable() const
{
    return shares_.FoilExists(reference_);
}

bool OverlayLaying::KeyAvailable() const
{
    return shares_.AllLoaded();
}

bool OverlayLaying::FollowFolder()
{
    // Share, reference and mode carry over to the new folder. On false nothing has been reloaded,
    // so the overlay still holds the earlier folder's pixels.
    if (source_ == FoilSource::File) {
        if (!FoilAvailable())
            return false;
        ReadFoilFile();
    } else {
        if (!KeyAvailable())
            return false;
        TakeKey();
    }
    Lay();
    return true;
}

QString OverlayLaying::ModeText(OverlayMode mode) const
{
    switch (mode) {
    case OverlayMode::Paper:
        return QStringLiteral("Wie auf Papier");
    case OverlayMode::Clean:
        return QStringLiteral("Sauber");
    case OverlayMode::Foil:
        return source_ == FoilSource::Key ? QStringLiteral("Nur Schlüssel") : QStringLiteral("Nur Folie");
    }
    return {};
}

QString OverlayLaying::Title() const
{
    const QString laid =
        source_ == FoilSource::Key ? QString::fromUtf8(KeyFromAllSix) : QStringLiteral("Folie %1").arg(reference_);
    return laid + QStringLiteral(" auf Fax %1 – %2").arg(share_).arg(ModeText(mode_));
}

QImage OverlayLaying::Picture() const
{
    QImage picture = BlackWhiteImage(*overlay_, cols_, rows_);
    if (source_ != FoilSource::Key || mode_ != OverlayMode::Foil)
        return picture;
    // Block (c, r) covers a 2 x 2 square of pixels: block (3, 1) is x 6 to 7, y 2 to 3. The tint
    // follows overlay_, so black and white stay distinguishable.
    for (int c = 0; c < cols_ / 2; ++c)
        for (int r = 0; r < rows_ / 2; ++r) {
            if (key_->Confidence(c, r) >= SureConfidence)
                continue;
            for (int x = 2 * c; x < 2 * c + 2; ++x)
                for (int y = 2 * r; y < 2 * r + 2; ++y)
                    picture.setPixel(x, y, (*overlay_)(x, y) ? UnsureBlack : UnsureWhite);
        }
    return picture;
}

QString OverlayLaying::FileStem() const
{
    return QString::fromStdString(source_ == FoilSource::Key ? KeyOverlayPictureStem(share_, mode_)
                                                             : OverlayPictureStem(share_, reference_, mode_));
}

PagePicture OverlayLaying::Page() const
{
    const std::string& folder = shares_.Folder();
    // The page gets its own copy of the grid, so a later change of mode or source does not reach
    // it.
    return {std::make_unique<PixelGrid>(*overlay_), cols_, rows_,
            source_ == FoilSource::Key ? KeyOverlayCaption(share_, mode_, folder)
                                       : OverlayCaption(share_, reference_, mode_, folder)};
}
