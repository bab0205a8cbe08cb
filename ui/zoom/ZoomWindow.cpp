/*
 * Hosts a ZoomCanvas and feeds it from a ZoomSource: Refresh fetches the source's picture whenever
 * Changed is signalled, and saving and printing start from menu actions. Scale changes end in
 * ShowTitle, so that the caption names the factor the canvas took. While fitting_ is set, a new
 * picture, a resize or showing the window refits the scale; zooming by the user clears it and
 * ZoomToFit sets it again.
 */
#include "ZoomWindow.h"

#include "ErrorBox.h"
#include "FaxStore.h"
#include "OutputDialogs.h"
#include "PictureFiles.h"
#include "ShareSet.h"
#include "ZoomCanvas.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QPrinter>
#include <QVBoxLayout>

namespace {

// Room for a share four times enlarged.
constexpr int StartWidth = 4 * MaxPixelCols + 40;
constexpr int StartHeight = 4 * MaxPixelRows + 60;

// The header only forward-declares ZoomCanvas, so the limit stands there a second time and must
// stay equal.
static_assert(ZoomWindow::MaxScale == ZoomCanvas::MaxScale);

} // namespace

ZoomWindow::ZoomWindow(QWidget& owner, std::unique_ptr<ZoomSource> source, const ShareSet& shares)
    : QWidget(&owner, Qt::Window)
    , source_(std::move(source))
    , shares_(shares)
{
    // Closing deletes the window, so it has to be created with new, and pointers to it must not be
    // used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    source_->AddControls(*this, *layout);
    canvas_ = new ZoomCanvas(this);
    layout->addWidget(canvas_);
    AddMenuItems();
    resize(StartWidth, StartHeight);

    // Connected only now: Refresh uses canvas_, which does not exist while the source adds its
    // controls.
    connect(source_.get(), &ZoomSource::Changed, this, [this] { Refresh(); });
    connect(canvas_, &ZoomCanvas::ZoomRequested, this, [this](int steps, QPointF at) { ZoomAt(steps, at); });
    Refresh();
}

const QImage& ZoomWindow::Picture() const
{
    return canvas_->Picture();
}

int ZoomWindow::Scale() const
{
    return canvas_->Scale();
}

void ZoomWindow::AddMenuItems()
{
    // The actions belong to the window itself, which makes their shortcuts work without a menu
    // open; OpenMenu lists them in the order added here.
    const auto add = [this](const QString& text, QList<QKeySequence> keys, auto slot) {
        auto* action = new QAction(text, this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [slot] { RunHandler(slot); });
        QWidget::addAction(action);
    };
    add(QStringLiteral("Größer"), {QKeySequence::ZoomIn}, [this] { ZoomIn(); });
    add(QStringLiteral("Kleiner"), {QKeySequence::ZoomOut}, [this] { ZoomOut(); });
    add(QStringLiteral("Einpassen"), {QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { ZoomToFit(); });
    for (const bool enlarged : {false, true})
        add(enlarged ? QStringLiteral("Vergrößert speichern …") : QStringLiteral("Bild speichern …"), {},
            [this, enlarged] {
                // Folder and name are asked for when the item is chosen, so the name carries the
                // scale shown then; an empty path saves nothing.
                if (const QString path = AskPngFile(this, shares_.Folder(), PngName(enlarged)); !path.isEmpty())
                    SavePng(path, enlarged);
            });
    add(QStringLiteral("Drucken …"), {}, [this] {
        QPrinter printer(QPrinter::HighResolution);
        if (const std::optional<double> subpixelMm =
                AskPrint(this, printer, shares_.Folder(), source_->FileStem() + QStringLiteral(".pdf")))
            Print(printer, *subpixelMm);
    });
    add(QStringLiteral("Als PDF speichern …"), {}, [this] {
        if (const std::optional<PdfFileChoice> choice =
                AskPdfFile(this, shares_.Folder(), source_->FileStem() + QStringLiteral(".pdf")))
            SavePdf(choice->Path, choice->SubpixelMm);
    });
    // As in an image viewer.
    add(QStringLiteral("Schließen"), {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape)},
        [this] { close(); });
}

void ZoomWindow::Refresh()
{
    // The picture goes first, since FitScale measures the one the canvas holds.
    canvas_->SetPicture(source_->Picture());
    if (fitting_)
        canvas_->SetScale(canvas_->FitScale());
    ShowTitle();
}

void ZoomWindow::ShowTitle()
{
    setWindowTitle(source_->Title() + QStringLiteral(" – %1fach").arg(Scale()));
    setAccessibleName(windowTitle());
}

void ZoomWindow::ShowScale(int scale)
{
    // The canvas limits the scale: ZoomIn at 64 asks for 65 and stays at 64, and the title reads
    // the result back.
    canvas_->SetScale(scale);
    ShowTitle();
}

void ZoomWindow::ZoomIn()
{
    fitting_ = false;
    ShowScale(Scale() + 1);
}

void ZoomWindow::ZoomOut()
{
    fitting_ = false;
    ShowScale(Scale() - 1);
}

void ZoomWindow::ZoomAt(int steps, QPointF anchor)
{
    fitting_ = false;
    // Several notches may come at once: -3 steps at scale 2 ask for -1, which the canvas raises to
    // 1.
    canvas_->SetScale(Scale() + steps, anchor);
    ShowTitle();
}

void ZoomWindow::ZoomToFit()
{
    fitting_ = true;
    ShowScale(canvas_->FitScale());
}

void ZoomWindow::FollowFolder()
{
    // Stays false when the source raises before answering, which closes the window as well.
    bool kept = false;
    RunHandler([this, &kept] { kept = source_->FollowFolder(); });
    // Another folder's foil on these shares would be noise under a title
    // that no longer holds.
    if (!kept)
        close();
}

QString ZoomWindow::PngName(bool enlarged) const
{
    // For the stem folie1 at scale 4: folie1-4fach.png when enlarged, folie1.png otherwise.
    QString name = source_->FileStem();
    if (enlarged)
        name += QStringLiteral("-%1fach").arg(Scale());
    return name + QStringLiteral(".png");
}

void ZoomWindow::SavePng(const QString& path, bool enlarged) const
{
    // Both forms start from the picture on the canvas, so the file matches what is shown.
    WritePngFile(enlarged ? Enlarged(Picture(), Scale()) : Picture(), path, shares_);
}

void ZoomWindow::SavePdf(const QString& path, double subpixelMm) const
{
    WritePdfFile(source_->Page(), subpixelMm, path, shares_);
}

void ZoomWindow::Print(QPrinter& printer, double subpixelMm) const
{
    PrintPicture(source_->Page(), subpixelMm, printer, shares_);
}

void ZoomWindow::OpenMenu(QPoint globalPos)
{
    // popup returns at once, so the menu lives on the heap and deletes itself on closing; its
    // actions are the window's and outlive it.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(QStringLiteral("Menü des vergrößerten Bildes"));
    menu->addActions(actions());
    if (!menu->actions().isEmpty())
        menu->setActiveAction(menu->actions().front());
    menu->popup(globalPos);
}

void ZoomWindow::keyPressEvent(QKeyEvent* event)
{
    // Qt tries the actions' shortcuts first; this catches combinations they leave over. Control is
    // tested as one bit, so Shift may be held too, while Shift+F10 must come without other
    // modifiers.
    const bool control = event->modifiers() & Qt::ControlModifier;
    if (control && (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal))
        ZoomIn();
    else if (control && event->key() == Qt::Key_Minus)
        ZoomOut();
    else if (control && event->key() == Qt::Key_0)
        ZoomToFit();
    else if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)
        OpenMenu(canvas_->mapToGlobal(canvas_->rect().center()));
    else
        QWidget::keyPressEvent(event);
}

void ZoomWindow::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu key: the platform turns it into this event.
    OpenMenu(event->reason() == QContextMenuEvent::Keyboard ? canvas_->mapToGlobal(canvas_->rect().center())
                                                            : event->globalPos());
}

void ZoomWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (fitting_)
        ShowScale(canvas_->FitScale());
}

void ZoomWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Shown on a screen, the window knows its device pixel ratio.
    if (fitting_)
        ShowScale(canvas_->FitScale());
}
