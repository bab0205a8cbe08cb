/*
 * Lays a foil over a share and supplies the result as picture, file name and printed page. The
 * foil is either read from the reference's foil file or drawn from a key estimated from the
 * store's shares; source_ says which, mode_ how the two are combined. Loading fills the foil or
 * key grid, Lay combines it with the share into overlay_, and Changed then makes the window fetch
 * the picture. Lay therefore has to come after loading and before the signal. The radio buttons
 * are kept in step with source_ and mode_ by ShowControls.
 */
#include "ZoomedOverlay.h"

#include "ErrorBox.h"
#include "FaxeFileNames.h"
#include "KeyFile.h"
#include "PrintPage.h"
#include "ShareReader.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QRadioButton>

#include <algorithm>
#include <filesystem>

namespace {

QString ModeSuffix(OverlayMode mode)
{
    switch (mode) {
    case OverlayMode::Paper: return QStringLiteral("papier");
    case OverlayMode::Clean: return QStringLiteral("sauber");
    // Empty because FileStem names the foil alone without any suffix.
    case OverlayMode::Foil: return {};
    }
    return {};
}

QString ModeText(OverlayMode mode, FoilSource source)
{
    switch (mode) {
    case OverlayMode::Paper: return QStringLiteral("Wie auf Papier");
    case OverlayMode::Clean: return QStringLiteral("Sauber");
    case OverlayMode::Foil: return source == FoilSource::Key ? QStringLiteral("Nur Schlüssel") : QStringLiteral("Nur Folie");
    }
    return {};
}

// `id` is the enumerator's value, which the group's signal hands back to be cast into a mode or
// source. The button belongs to the window.
QRadioButton* AddButton(QWidget& window, QHBoxLayout* row, QButtonGroup* group, const QString& text, int id)
{
    auto* button = new QRadioButton(text, &window);
    button->setAccessibleName(text);
    row->addWidget(button);
    group->addButton(button, id);
    return button;
}

// Unsure blocks of the key alone: black subpixels dark red, white ones pale red.
constexpr QRgb UnsureBlack = qRgb(160, 0, 0);
constexpr QRgb UnsureWhite = qRgb(255, 176, 176);

} // namespace

// A foil file that cannot be read raises from here, so no overlay comes into being. The buttons do
// not exist until AddControls is called.
ZoomedOverlay::ZoomedOverlay(const FaxStore& store, int share, int reference, const std::string& shareFolder,
                             FoilSource source, std::function<bool()> keyReady)
    : store_(store)
    , share_(share)
    , reference_(reference)
    , shareFolder_(shareFolder)
    , keyReady_(std::move(keyReady))
    , source_(source)
    , overlay_(std::make_unique<PixelGrid>())
{
    if (source_ == FoilSource::File)
        ReadFoilFile();
    else
        EstimateKeyOfShares();
    Lay();
}

void ZoomedOverlay::ReadFoilFile()
{
    // A scratch store: reading a foil changes nothing the window holds.
    auto scratch = std::make_unique<FaxStore>();
    ReadShareFile(*scratch, FoilFileName(reference_, shareFolder_), 1);
    // Copied out because the scratch store ends with this function. A failed read raises before
    // this line and leaves the previous foil and its size in place.
    foil_ = std::make_unique<PixelGrid>(scratch->FaxPixels[1]);
    foilCols_ = scratch->FaxWidth;
    foilRows_ = scratch->FaxHeight;
}

void ZoomedOverlay::EstimateKeyOfShares()
{
    key_ = std::make_unique<KeyEstimate>(EstimateKey(store_));
    keyPixels_ = std::make_unique<PixelGrid>();
    // One block is 2 x 2 subpixels, so 30 block columns make 60 pixel columns. Clamping comes
    // before doubling, which keeps the size within what the block grid allows.
    keyCols_ = ClampToGrid(store_.BlockCols, MaxBlockCols) * 2;
    keyRows_ = ClampToGrid(store_.BlockRows, MaxBlockRows) * 2;
    // The same pixels faxkey recover writes as the key's foil.
    DrawKeyAsFoil(key_->Key, keyCols_ / 2, keyRows_ / 2, *keyPixels_);
}

// The grid chosen must already be loaded; SetSource therefore loads first and changes source_
// afterwards.
const PixelGrid& ZoomedOverlay::Laid() const { return source_ == FoilSource::Key ? *keyPixels_ : *foil_; }

void ZoomedOverlay::Lay()
{
    const int cols = source_ == FoilSource::Key ? keyCols_ : foilCols_;
    const int rows = source_ == FoilSource::Key ? keyRows_ : foilRows_;
    // Only the area both have is laid: a foil 120 wide on a share 100 wide gives 100 columns. The
    // clamp keeps the size within the grid whatever the store says.
    cols_ = ClampToGrid(std::min<std::int32_t>(cols, store_.FaxWidth), MaxPixelCols);
    rows_ = ClampToGrid(std::min<std::int32_t>(rows, store_.FaxHeight), MaxPixelRows);
    LayFoil(store_.FaxPixels[share_], Laid(), cols_, rows_, mode_, *overlay_);
}

QString ZoomedOverlay::Title() const
{
    const QString laid = source_ == FoilSource::Key ? QString::fromUtf8(KeyFromAllSix)
                                                    : QStringLiteral("Folie %1").arg(reference_);
    // For example "Folie 1 auf Fax 3 – Sauber".
    return laid + QStringLiteral(" auf Fax %1 – %2").arg(share_).arg(ModeText(mode_, source_));
}

QImage ZoomedOverlay::Picture() const
{
    QImage picture = BlackWhiteImage(*overlay_, cols_, rows_);
    // Unsure blocks are coloured only where the key is shown alone; in the other modes the pixels
    // also depend on the share.
    if (source_ != FoilSource::Key || mode_ != OverlayMode::Foil)
        return picture;
    // Goes by blocks: block (3, 5) covers x 6 to 7 and y 10 to 11. An odd last column or row has
    // no whole block and stays black and white.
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

// Counts over the key's whole area, which can be larger than the overlap Picture colours. A
// confidence equal to SureConfidence counts as sure, as it does there.
int ZoomedOverlay::UnsureBlocks() const
{
    if (!key_)
        return 0;
    int unsure = 0;
    for (int c = 0; c < keyCols_ / 2; ++c)
        for (int r = 0; r < keyRows_ / 2; ++r)
            unsure += key_->Confidence(c, r) < SureConfidence ? 1 : 0;
    return unsure;
}

QString ZoomedOverlay::FileStem() const
{
    const QString laid = source_ == FoilSource::Key ? QString::fromLatin1(KeyStem)
                                                    : QString::fromStdString(FoilStem(reference_));
    // The foil alone does not depend on the share's pixels, so its name leaves the share out:
    // "folie1", against "crypt3_fax-folie1-papier" when laid on share 3.
    if (mode_ == OverlayMode::Foil)
        return laid;
    return QString::fromStdString(ShareStem(share_)) + u'-' + laid + u'-' + ModeSuffix(mode_);
}

PagePicture ZoomedOverlay::Page() const
{
    // The page gets its own copy of the grid, so a later Lay cannot alter it.
    return {std::make_unique<PixelGrid>(*overlay_), cols_, rows_,
            source_ == FoilSource::Key ? KeyOverlayCaption(share_, mode_, shareFolder_)
                                       : OverlayCaption(share_, reference_, mode_, shareFolder_)};
}

void ZoomedOverlay::AddControls(QWidget& window, QBoxLayout& layout)
{
    auto* sources = new QHBoxLayout;
    auto* sourceGroup = new QButtonGroup(&window);
    fileButton_ = AddButton(window, sources, sourceGroup, QString::fromStdString(FoilName(reference_)),
                            int(FoilSource::File));
    keyButton_ = AddButton(window, sources, sourceGroup, QString::fromUtf8(KeyFromAllSix), int(FoilSource::Key));
    sources->addStretch();
    layout.addLayout(sources);

    auto* modes = new QHBoxLayout;
    auto* modeGroup = new QButtonGroup(&window);
    paperButton_ = AddButton(window, modes, modeGroup, ModeText(OverlayMode::Paper, source_), int(OverlayMode::Paper));
    cleanButton_ = AddButton(window, modes, modeGroup, ModeText(OverlayMode::Clean, source_), int(OverlayMode::Clean));
    foilButton_ = AddButton(window, modes, modeGroup, ModeText(OverlayMode::Foil, source_), int(OverlayMode::Foil));
    modes->addStretch();
    layout.addLayout(modes);

    keyNote_ = new QLabel(&window);
    layout.addWidget(keyNote_);
    // Before the connections below, so that checking the initial buttons starts no reload or
    // redraw.
    ShowControls();
    // Lets eventFilter see when the window becomes active again.
    window.installEventFilter(this);

    connect(modeGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // A change toggles two buttons, one off and one on; only the one switched on sets the
        // mode.
        if (checked)
            SetMode(OverlayMode(id));
    });
    connect(sourceGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // The comparison with source_ stops a button that ShowControls itself checks from loading
        // the same source again.
        if (checked && FoilSource(id) != source_)
            RunHandler([this, id] { SetSource(FoilSource(id)); });
        // Should the foil file fail to read, the choice goes back.
        ShowControls();
    });
}

void ZoomedOverlay::ShowControls()
{
    // SetSource, SetMode and FollowFolder also come here, and they may run without AddControls
    // having made any buttons.
    if (!fileButton_)
        return;
    // An exclusive group ignores unchecking its checked button, so it is the setChecked(true) of
    // the pair that moves the choice. Buttons already right are left alone, which ends the round
    // of signals back into this function.
    for (auto [button, source] : {std::pair{fileButton_, FoilSource::File}, std::pair{keyButton_, FoilSource::Key}})
        if (button->isChecked() != (source == source_))
            button->setChecked(source == source_);
    std::error_code error;
    // Checked afresh each time, because the foil file can appear or vanish while the window is
    // open.
    fileButton_->setEnabled(std::filesystem::is_regular_file(FoilFileName(reference_, shareFolder_), error));
    // keyReady_ is called without a test, so it must hold a function once the controls exist.
    keyButton_->setEnabled(keyReady_());
    if (QRadioButton* button = ModeButton(mode_); !button->isChecked())
        button->setChecked(true);
    // The third mode's text names the foil or the key, so it changes with the source.
    const QString foilText = ModeText(OverlayMode::Foil, source_);
    foilButton_->setText(foilText);
    foilButton_->setAccessibleName(foilText);

    keyNote_->setVisible(source_ == FoilSource::Key);
    if (source_ == FoilSource::Key) {
        const int unsure = UnsureBlocks();
        // Blocks, not pixels: 60 x 80 pixels are 30 x 40, so 1200 blocks.
        const int blocks = keyCols_ / 2 * (keyRows_ / 2);
        keyNote_->setText(unsure == 0 ? QStringLiteral("Die Schätzung ist bei allen %1 Blöcken sicher.").arg(blocks)
                                      : QStringLiteral("Unsicher bei %1 von %2 Blöcken; „Nur Schlüssel“ zeigt sie rot.")
                                            .arg(unsure)
                                            .arg(blocks));
    }
}

bool ZoomedOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // Coming back to the window is the moment to see whether the foil file or the key has become
    // available. The event is not consumed.
    if (event->type() == QEvent::WindowActivate)
        ShowControls();
    return ZoomSource::eventFilter(watched, event);
}

void ZoomedOverlay::SetMode(OverlayMode mode)
{
    // Set before ShowControls: checking the new mode's button signals back into SetMode, and that
    // inner call finds mode and button already in agreement.
    mode_ = mode;
    ShowControls();
    Lay();
    emit Changed();
}

// Loads before touching source_. If the foil cannot be read, the exception leaves source, controls
// and overlay as they were, and the button handler then moves the choice back.
void ZoomedOverlay::SetSource(FoilSource source)
{
    if (source == FoilSource::File)
        ReadFoilFile();
    else
        EstimateKeyOfShares();
    source_ = source;
    ShowControls();
    Lay();
    emit Changed();
}

QRadioButton* ZoomedOverlay::ModeButton(OverlayMode mode) const
{
    switch (mode) {
    case OverlayMode::Paper: return paperButton_;
    case OverlayMode::Clean: return cleanButton_;
    case OverlayMode::Foil: return foilButton_;
    }
    return nullptr;
}

QRadioButton* ZoomedOverlay::SourceButton(FoilSource source) const
{
    return source == FoilSource::Key ? keyButton_ : fileButton_;
}

// False means nothing was changed and the caller has to deal with the window. Availability is
// tested first so that a missing foil is an answer and not an exception; a foil that exists but
// cannot be read still raises, before the controls or the overlay change.
bool ZoomedOverlay::FollowFolder()
{
    // The new folder's foil of the same reference, or the key of its
    // shares; without either this window has nothing left to show.
    if (source_ == FoilSource::File) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(FoilFileName(reference_, shareFolder_), error))
            return false;
        ReadFoilFile();
    } else {
        if (!keyReady_())
            return false;
        EstimateKeyOfShares();
    }
    ShowControls();
    Lay();
    emit Changed();
    return true;
}
