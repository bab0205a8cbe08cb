#include "ZoomWindow.h"

#include "ErrorBox.h"
#include "FaxUnit.h"
#include "PictureCommands.h"
#include "PictureFiles.h"
#include "PrintPage.h"
#include "ShareView.h"

#include <QAction>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Room for a share four times enlarged.
constexpr int StartWidth = 4 * MaxPixelCols + 40;
constexpr int StartHeight = 4 * MaxPixelRows + 60;

QString OverlaySuffix(OverlayMode mode)
{
    switch (mode) {
    case OverlayMode::Paper: return QStringLiteral("papier");
    case OverlayMode::Clean: return QStringLiteral("sauber");
    case OverlayMode::Foil: return {};
    }
    return {};
}

QRadioButton* AddModeButton(QWidget* parent, QHBoxLayout* row, QButtonGroup* group, const QString& text,
                            OverlayMode mode)
{
    auto* button = new QRadioButton(text, parent);
    button->setAccessibleName(text);
    row->addWidget(button);
    group->addButton(button, int(mode));
    return button;
}

} // namespace

TZoomWindow::TZoomWindow(TFaxForm& form, TShareView* view, int share, ViewContent content)
    : QWidget(&form, Qt::Window)
    , form_(form)
    , View(view)
    , Share(share)
    , Content(content)
{
    setWindowTitle(QStringLiteral("Fax %1 vergrößert").arg(share));
    Build();
    // Each redraw of the view shows here too, once the view has drawn it.
    connect(view, &TShareView::Drawn, this, [this](int scale) {
        Content = ContentDrawn(Share, scale, Store.RefFax);
        Refresh();
    });
    Refresh();
}

TZoomWindow::TZoomWindow(TFaxForm& form, int share, int reference, const PixelGrid& foil, int foilCols,
                         int foilRows)
    : QWidget(&form, Qt::Window)
    , form_(form)
    , Share(share)
    , Reference(reference)
    , Foil(std::make_unique<PixelGrid>(foil))
    , Overlay(std::make_unique<PixelGrid>())
    , OverlayCols(std::clamp(std::min<int>(foilCols, Store.FaxWidth), 0, MaxPixelCols))
    , OverlayRows(std::clamp(std::min<int>(foilRows, Store.FaxHeight), 0, MaxPixelRows))
{
    setWindowTitle(QStringLiteral("Folie %1 auf Fax %2").arg(reference).arg(share));
    Build();
    Refresh();
}

void TZoomWindow::Build()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    if (IsOverlay()) {
        auto* row = new QHBoxLayout;
        auto* group = new QButtonGroup(this);
        PaperButton = AddModeButton(this, row, group, QStringLiteral("Wie auf Papier"), OverlayMode::Paper);
        CleanButton = AddModeButton(this, row, group, QStringLiteral("Sauber"), OverlayMode::Clean);
        FoilButton = AddModeButton(this, row, group, QStringLiteral("Nur Folie"), OverlayMode::Foil);
        row->addStretch();
        layout->addLayout(row);
        PaperButton->setChecked(true);
        connect(group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
            if (checked)
                SetMode(OverlayMode(id));
        });
    }
    Canvas = new QLabel;
    Canvas->setAccessibleName(QStringLiteral("Vergrößertes Bild"));
    Scroller = new QScrollArea(this);
    Scroller->setWidget(Canvas);
    Scroller->setAlignment(Qt::AlignCenter);
    Scroller->setWidgetResizable(false);
    Scroller->viewport()->installEventFilter(this);
    layout->addWidget(Scroller);

    const auto add = [this](const QString& text, QKeySequence keys, auto slot) {
        auto* action = new QAction(text, this);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, [slot] { RunHandler(slot); });
        QWidget::addAction(action);
    };
    add(QStringLiteral("Größer"), QKeySequence::ZoomIn, [this] { ZoomIn(); });
    add(QStringLiteral("Kleiner"), QKeySequence::ZoomOut, [this] { ZoomOut(); });
    add(QStringLiteral("Einpassen"), QKeySequence(Qt::CTRL | Qt::Key_0), [this] { ZoomToFit(); });
    add(QStringLiteral("Bild speichern …"), {}, [this] {
        SavePngWithDialog(this, Shown, PngName(false), form_.Faxordner);
    });
    add(QStringLiteral("Vergrößert speichern …"), {}, [this] {
        SavePngWithDialog(this, Enlarged(Shown, CurrentScale), PngName(true), form_.Faxordner);
    });
    add(QStringLiteral("Drucken …"), {}, [this] {
        PrintWithDialog(this, PrintPixels(), PrintCols(), PrintRows(), PrintCaption(), form_.Faxordner);
    });
    add(QStringLiteral("Als PDF speichern …"), {}, [this] {
        SavePdfWithDialog(this, PrintPixels(), PrintCols(), PrintRows(), PrintCaption(),
                          PngName(false).replace(QStringLiteral(".png"), QStringLiteral(".pdf")), form_.Faxordner);
    });
    for (QAction* action : actions())
        action->setShortcutContext(Qt::WindowShortcut);
    resize(StartWidth, StartHeight);
}

void TZoomWindow::SetMode(OverlayMode mode)
{
    if (!IsOverlay())
        return;
    CurrentMode = mode;
    if (QRadioButton* button = ModeButton(mode); button && !button->isChecked())
        button->setChecked(true);
    Refresh();
}

QRadioButton* TZoomWindow::ModeButton(OverlayMode mode) const
{
    switch (mode) {
    case OverlayMode::Paper: return PaperButton;
    case OverlayMode::Clean: return CleanButton;
    case OverlayMode::Foil: return FoilButton;
    }
    return nullptr;
}

void TZoomWindow::Refresh()
{
    if (IsOverlay()) {
        LayFoil(Store.FaxPixels[Share], *Foil, OverlayCols, OverlayRows, CurrentMode, *Overlay);
        Shown = BlackWhiteImage(*Overlay, OverlayCols, OverlayRows);
    } else if (View) {
        Shown = View->Picture().convertToFormat(QImage::Format_RGB32);
    }
    ShowScale(Fitting ? FitScale() : CurrentScale);
}

int TZoomWindow::FitScale() const
{
    if (Shown.isNull() || Shown.width() == 0 || Shown.height() == 0)
        return 1;
    const QSize room = Scroller->maximumViewportSize();
    return std::clamp(std::min(room.width() / Shown.width(), room.height() / Shown.height()), 1, MaxScale);
}

void TZoomWindow::ShowScale(int scale)
{
    CurrentScale = std::clamp(scale, 1, MaxScale);
    QPixmap pixmap = QPixmap::fromImage(Enlarged(Shown, CurrentScale));
    // One picture pixel per device pixel at scale 1, also on scaled screens.
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    Canvas->setPixmap(pixmap);
    Canvas->resize(pixmap.deviceIndependentSize().toSize());
}

void TZoomWindow::ZoomIn()
{
    Fitting = false;
    ShowScale(CurrentScale + 1);
}

void TZoomWindow::ZoomOut()
{
    Fitting = false;
    ShowScale(CurrentScale - 1);
}

void TZoomWindow::ZoomToFit()
{
    Fitting = true;
    ShowScale(FitScale());
}

QString TZoomWindow::PngName(bool enlarged) const
{
    QString name;
    if (!IsOverlay())
        name = ViewPictureName(Share, Content);
    else if (CurrentMode == OverlayMode::Foil)
        name = QStringLiteral("folie%1").arg(Reference);
    else
        name = QStringLiteral("crypt%1_fax-folie%2-%3").arg(Share).arg(Reference).arg(OverlaySuffix(CurrentMode));
    if (enlarged)
        name += QStringLiteral("-%1fach").arg(CurrentScale);
    return name + QStringLiteral(".png");
}

void TZoomWindow::SavePng(const QString& path, bool enlarged) const
{
    WritePngFile(enlarged ? Enlarged(Shown, CurrentScale) : Shown, path);
}

void TZoomWindow::SavePdf(const QString& path, double subpixelMm) const
{
    WritePdfFile(LayOutPrintPage(PrintPixels(), PrintCols(), PrintRows(), subpixelMm, PrintCaption()), path);
}

const PixelGrid& TZoomWindow::PrintPixels() const
{
    return IsOverlay() ? *Overlay : Store.FaxPixels[Share];
}

int TZoomWindow::PrintCols() const { return IsOverlay() ? OverlayCols : Store.FaxWidth; }

int TZoomWindow::PrintRows() const { return IsOverlay() ? OverlayRows : Store.FaxHeight; }

std::string TZoomWindow::PrintCaption() const
{
    if (IsOverlay())
        return ::PrintCaption(OverlayName(Share, Reference, CurrentMode), Reference);
    return ::PrintCaption("crypt" + std::to_string(Share) + "_fax.pbm", Store.RefFax);
}

void TZoomWindow::OpenMenu(QPoint globalPos)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(QStringLiteral("Menü des vergrößerten Bildes"));
    menu->addActions(actions());
    if (!menu->actions().isEmpty())
        menu->setActiveAction(menu->actions().front());
    menu->popup(globalPos);
}

void TZoomWindow::keyPressEvent(QKeyEvent* event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    if (control && (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal))
        ZoomIn();
    else if (control && event->key() == Qt::Key_Minus)
        ZoomOut();
    else if (control && event->key() == Qt::Key_0)
        ZoomToFit();
    else if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)
        OpenMenu(Scroller->mapToGlobal(Scroller->rect().center()));
    else
        QWidget::keyPressEvent(event);
}

void TZoomWindow::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu key: the platform turns it into this event.
    OpenMenu(event->reason() == QContextMenuEvent::Keyboard ? Scroller->mapToGlobal(Scroller->rect().center())
                                                            : event->globalPos());
}

void TZoomWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (Fitting)
        ShowScale(FitScale());
}

bool TZoomWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Scroller->viewport()) {
        if (event->type() == QEvent::Wheel) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            if (wheel->modifiers() & Qt::ControlModifier) {
                if (wheel->angleDelta().y() > 0)
                    ZoomIn();
                else if (wheel->angleDelta().y() < 0)
                    ZoomOut();
                return true;
            }
        } else if (event->type() == QEvent::ContextMenu) {
            OpenMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
