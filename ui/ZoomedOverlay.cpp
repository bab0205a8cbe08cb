#include "ZoomedOverlay.h"

#include "FaxeFileNames.h"
#include "PrintPage.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QRadioButton>

#include <algorithm>

namespace {

QString ModeSuffix(OverlayMode mode)
{
    switch (mode) {
    case OverlayMode::Paper: return QStringLiteral("papier");
    case OverlayMode::Clean: return QStringLiteral("sauber");
    case OverlayMode::Foil: return {};
    }
    return {};
}

QRadioButton* AddModeButton(QWidget& window, QHBoxLayout* row, QButtonGroup* group, const QString& text,
                            OverlayMode mode)
{
    auto* button = new QRadioButton(text, &window);
    button->setAccessibleName(text);
    row->addWidget(button);
    group->addButton(button, int(mode));
    return button;
}

} // namespace

ZoomedOverlay::ZoomedOverlay(const FaxStore& store, int share, int reference, const PixelGrid& foil, int foilCols,
                             int foilRows)
    : store_(store)
    , share_(share)
    , reference_(reference)
    , foil_(std::make_unique<PixelGrid>(foil))
    , overlay_(std::make_unique<PixelGrid>())
    , cols_(std::clamp(std::min<int>(foilCols, store.FaxWidth), 0, MaxPixelCols))
    , rows_(std::clamp(std::min<int>(foilRows, store.FaxHeight), 0, MaxPixelRows))
{
    Lay();
}

QString ZoomedOverlay::Title() const { return QStringLiteral("Folie %1 auf Fax %2").arg(reference_).arg(share_); }

QImage ZoomedOverlay::Picture() const { return BlackWhiteImage(*overlay_, cols_, rows_); }

QString ZoomedOverlay::FileStem() const
{
    const QString foil = QString::fromStdString(FoilStem(reference_));
    if (mode_ == OverlayMode::Foil)
        return foil;
    return QString::fromStdString(ShareStem(share_)) + u'-' + foil + u'-' + ModeSuffix(mode_);
}

PagePicture ZoomedOverlay::Page() const
{
    return {*overlay_, cols_, rows_, OverlayCaption(share_, reference_, mode_)};
}

void ZoomedOverlay::AddControls(QWidget& window, QBoxLayout& layout)
{
    auto* row = new QHBoxLayout;
    auto* group = new QButtonGroup(&window);
    paperButton_ = AddModeButton(window, row, group, QStringLiteral("Wie auf Papier"), OverlayMode::Paper);
    cleanButton_ = AddModeButton(window, row, group, QStringLiteral("Sauber"), OverlayMode::Clean);
    foilButton_ = AddModeButton(window, row, group, QStringLiteral("Nur Folie"), OverlayMode::Foil);
    row->addStretch();
    layout.addLayout(row);
    ModeButton(mode_)->setChecked(true);
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            SetMode(OverlayMode(id));
    });
}

void ZoomedOverlay::SetMode(OverlayMode mode)
{
    mode_ = mode;
    if (QRadioButton* button = ModeButton(mode); button && !button->isChecked())
        button->setChecked(true);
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

void ZoomedOverlay::Lay() { LayFoil(store_.FaxPixels[share_], *foil_, cols_, rows_, mode_, *overlay_); }
