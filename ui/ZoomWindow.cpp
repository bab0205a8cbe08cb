/*
 * Shows a source's picture enlarged by a whole number in a scrollable window. Refresh fetches the
 * picture into shown_, at the start and on each Changed signal, and ShowScale paints it at a scale
 * from 1 to MaxScale. While fitting_ is set the scale follows the window size; zooming by hand
 * clears it and ZoomToFit sets it again. PNG files are made from shown_, whereas PDF and printer
 * output ask the source for its Page.
 */
#include "ZoomWindow.h"

#include "ErrorBox.h"
#include "FaxStore.h"
#include "OutputDialogs.h"
#include "PictureFiles.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Room for a share four times enlarged.
constexpr int StartWidth = 4 * MaxPixelCols + 40;
constexpr int StartHeight = 4 * MaxPixelRows + 60;

} // namespace

// The window owns the source but keeps only a reference to `shareFolder`, so that string must
// outlive it. As it deletes itself on closing, it has to be created with new.
ZoomWindow::ZoomWindow(QWidget& owner, std::unique_ptr<ZoomSource> source, const std::string& shareFolder)
    : QWidget(&owner, Qt::Window)
    , source_(std::move(source))
    , shareFolder_(shareFolder)
{
    setWindowTitle(source_->Title());
    setAttribute(Qt::WA_DeleteOnClose);
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    source_->AddControls(*this, *layout);
    canvas_ = new QLabel;
    canvas_->setAccessibleName(QStringLiteral("Vergrößertes Bild"));
    scroller_ = new QScrollArea(this);
    scroller_->setWidget(canvas_);
    scroller_->setAlignment(Qt::AlignCenter);
    // The label keeps the size ShowScale gives it; otherwise the scroll area would stretch it to
    // the viewport.
    scroller_->setWidgetResizable(false);
    // The viewport gets wheel events before the scroll area acts on them, so Ctrl with the wheel
    // has to be caught there.
    scroller_->viewport()->installEventFilter(this);
    layout->addWidget(scroller_);
    AddMenuItems();
    resize(StartWidth, StartHeight);

    connect(source_.get(), &ZoomSource::Changed, this, [this] { Refresh(); });
    Refresh();
}

void ZoomWindow::AddMenuItems()
{
    const auto add = [this](const QString& text, QKeySequence keys, auto slot) {
        auto* action = new QAction(text, this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [slot] { RunHandler(slot); });
        // Belonging to the window makes the shortcuts work with no menu open, and gives OpenMenu
        // its items in this order.
        QWidget::addAction(action);
    };
    add(QStringLiteral("Größer"), QKeySequence::ZoomIn, [this] { ZoomIn(); });
    add(QStringLiteral("Kleiner"), QKeySequence::ZoomOut, [this] { ZoomOut(); });
    add(QStringLiteral("Einpassen"), QKeySequence(Qt::CTRL | Qt::Key_0), [this] { ZoomToFit(); });
    for (const bool enlarged : {false, true})
        add(enlarged ? QStringLiteral("Vergrößert speichern …") : QStringLiteral("Bild speichern …"), {},
            [this, enlarged] {
                // The name is formed when the item is chosen, so it carries the scale of that
                // moment. An empty path means no file was chosen.
                if (const QString path = AskPngFile(this, PngName(enlarged)); !path.isEmpty())
                    SavePng(path, enlarged);
            });
    add(QStringLiteral("Drucken …"), {}, [this] {
        QPrinter printer(QPrinter::HighResolution);
        if (const std::optional<double> subpixelMm = AskPrint(this, printer))
            Print(printer, *subpixelMm);
    });
    add(QStringLiteral("Als PDF speichern …"), {}, [this] {
        if (const std::optional<PdfFileChoice> choice = AskPdfFile(this, source_->FileStem() + QStringLiteral(".pdf")))
            SavePdf(choice->Path, choice->SubpixelMm);
    });
}

void ZoomWindow::Refresh()
{
    shown_ = source_->Picture();
    // A new picture may differ in size, so a fitted window works out its scale afresh, while a
    // scale chosen by hand stays.
    ShowScale(fitting_ ? FitScale() : scale_);
}

int ZoomWindow::FitScale() const
{
    if (shown_.isNull() || shown_.width() == 0 || shown_.height() == 0)
        return 1;
    // The size without scroll bars, so the result does not depend on whether they are showing at
    // the moment.
    const QSize room = scroller_->maximumViewportSize();
    // Whole-number division keeps the scale whole: room 1000 x 500 for a picture of 300 x 200
    // gives 3 and 2, so 2. A picture larger than the room gives 0, raised to 1, and is scrolled.
    return std::clamp(std::min(room.width() / shown_.width(), room.height() / shown_.height()), 1, MaxScale);
}

void ZoomWindow::ShowScale(int scale)
{
    // The zoom steps pass scale_ + 1 or scale_ - 1 unchecked; the limits are kept here, so a step
    // past either end changes nothing.
    scale_ = std::clamp(scale, 1, MaxScale);
    QPixmap pixmap = QPixmap::fromImage(Enlarged(shown_, scale_));
    // One picture pixel per device pixel at scale 1, also on scaled screens.
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    canvas_->setPixmap(pixmap);
    // The label is measured in device-independent units: 600 pixels on a screen of ratio 2 need a
    // width of 300.
    canvas_->resize(pixmap.deviceIndependentSize().toSize());
}

void ZoomWindow::ZoomIn()
{
    // Cleared first, or the next resize or Refresh would put the fitted scale back.
    fitting_ = false;
    ShowScale(scale_ + 1);
}

void ZoomWindow::ZoomOut()
{
    fitting_ = false;
    ShowScale(scale_ - 1);
}

void ZoomWindow::ZoomToFit()
{
    fitting_ = true;
    ShowScale(FitScale());
}

QString ZoomWindow::PngName(bool enlarged) const
{
    QString name = source_->FileStem();
    // At scale 4, "folie1" becomes "folie1-4fach.png".
    if (enlarged)
        name += QStringLiteral("-%1fach").arg(scale_);
    return name + QStringLiteral(".png");
}

void ZoomWindow::SavePng(const QString& path, bool enlarged) const
{
    WritePngFile(enlarged ? Enlarged(shown_, scale_) : shown_, path, shareFolder_);
}

void ZoomWindow::SavePdf(const QString& path, double subpixelMm) const
{
    WritePdfFile(source_->Page(), subpixelMm, path, shareFolder_);
}

void ZoomWindow::Print(QPrinter& printer, double subpixelMm) const
{
    PrintPicture(source_->Page(), subpixelMm, printer, shareFolder_);
}

void ZoomWindow::OpenMenu(QPoint globalPos)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(QStringLiteral("Menü des vergrößerten Bildes"));
    // The menu only borrows the window's actions; they survive when it deletes itself.
    menu->addActions(actions());
    if (!menu->actions().isEmpty())
        menu->setActiveAction(menu->actions().front());
    menu->popup(globalPos);
}

void ZoomWindow::keyPressEvent(QKeyEvent* event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    // Key_Equal is accepted because on many keyboards plus is the shifted equals key.
    if (control && (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal))
        ZoomIn();
    else if (control && event->key() == Qt::Key_Minus)
        ZoomOut();
    else if (control && event->key() == Qt::Key_0)
        ZoomToFit();
    else if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)
        OpenMenu(scroller_->mapToGlobal(scroller_->rect().center()));
    else
        QWidget::keyPressEvent(event);
}

void ZoomWindow::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu key: the platform turns it into this event.
    OpenMenu(event->reason() == QContextMenuEvent::Keyboard ? scroller_->mapToGlobal(scroller_->rect().center())
                                                            : event->globalPos());
}

void ZoomWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (fitting_)
        ShowScale(FitScale());
}

bool ZoomWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == scroller_->viewport()) {
        if (event->type() == QEvent::Wheel) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            if (wheel->modifiers() & Qt::ControlModifier) {
                if (wheel->angleDelta().y() > 0)
                    ZoomIn();
                else if (wheel->angleDelta().y() < 0)
                    ZoomOut();
                // Consumed even when there was no vertical movement, so that the area does not
                // scroll while Ctrl is held. Without Ctrl the wheel scrolls as usual.
                return true;
            }
        } else if (event->type() == QEvent::ContextMenu) {
            OpenMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            // Stops the event here; passed on, it could reach contextMenuEvent and open a second
            // menu.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
