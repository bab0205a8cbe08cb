/*
 * Runs the context menus of the share views from one object attached to the main window. Each
 * view's Drawn signal updates a per-share record of what it shows, and file names, pages and
 * enlarged windows are later made from that record. An event filter on the form and the Alt
 * shortcuts lead to Open, which builds a fresh menu and returns while it is showing. A chosen item
 * runs through RunHandler and calls a work method here or the form itself. Windows opened from a
 * menu also follow the form to another folder.
 */
#include "ViewMenus.h"

#include "ErrorBox.h"
#include "FaxUnit.h"
#include "OutputDialogs.h"
#include "PrintPage.h"
#include "ShareView.h"
#include "ZoomWindow.h"
#include "ZoomedOverlay.h"
#include "ZoomedView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPrinter>
#include <QShortcut>

#include <memory>

namespace {

// Guards the share - 1 index into contents_: shares count from 1, so 0 and FaxCount + 1 are
// refused.
bool IsShare(int share)
{
    return share >= 1 && share <= FaxCount;
}

} // namespace

ViewMenus::ViewMenus(TFaxForm& form)
    : QObject(&form)
    , form_(form)
{
    // The record changes on this signal alone, so this object has to exist before the first
    // drawing; a share drawn earlier would keep the default, Share with reference 0, until its
    // next redraw.
    for (int share = 1; share <= FaxCount; ++share)
        connect(ViewOf(share), &TShareView::Drawn, this, [this, share](int scale) {
            contents_[std::size_t(share - 1)] = ContentDrawn(share, scale, form_.Store().RefFax);
        });
    // Qt hands a context menu event that a child widget ignores on to its parent, so one filter on
    // the form can serve the views.
    form.installEventFilter(this);
    // Every view's menu from the keyboard, without a control of its own:
    // Alt+1 to Alt+6, the view's number.
    for (int share = 1; share <= FaxCount; ++share)
        connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + share)), &form), &QShortcut::activated, this,
                [this, share] { OpenFromKeyboard(share); });
}

TShareView* ViewMenus::ViewOf(int share) const
{
    return form_.ShareViewOf(share);
}

// PDF and printer both get their page here, from the picture now in the view and its recorded
// content, so the two agree.
PagePicture ViewMenus::ViewPageOf(int share) const
{
    return ViewPage(form_.Shares(), ViewOf(share)->Picture(), share, Content(share));
}

bool ViewMenus::FoilExists() const
{
    return form_.Shares().FoilExists(form_.Store().RefFax);
}

bool ViewMenus::KeyReady() const
{
    return form_.Shares().AllLoaded();
}

// The menu deletes itself once closed, so the returned pointer is good only while it is open.
// Which items are enabled is worked out here and does not change while the menu shows.
QMenu* ViewMenus::Open(int share, QPoint globalPos, bool fromKeyboard)
{
    auto* menu = new QMenu(&form_);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("ViewMenu"));
    menu->setAccessibleName(QStringLiteral("Menü von Fax %1").arg(share));
    const bool drawn = !ViewOf(share)->Picture().isNull();
    // A share that was not read would print as a blank page under its name.
    const bool loaded = form_.ShareLoaded(share);

    // The work is copied into the connection because it runs after Open has returned; it must
    // capture share and names by value, never a local of Open by reference.
    const auto add = [this, menu](const QString& text, bool enabled, auto work) {
        QAction* action = menu->addAction(text);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [work] { RunHandler(work); });
        return action;
    };
    add(QStringLiteral("Vergrößern"), drawn, [this, share] { Enlarge(share)->show(); });
    add(QStringLiteral("Folie auflegen"), FoilExists(), [this, share] { LayFoilOn(share)->show(); });
    add(QStringLiteral("Schlüssel aus allen sechs auflegen"), KeyReady(), [this, share] { LayKeyOn(share)->show(); });
    add(QStringLiteral("Bild speichern …"), drawn, [this, share] {
        if (const QString path = AskPngFile(&form_, form_.ShareFolder(),
                                            ViewPictureName(share, Content(share)) + QStringLiteral(".png"));
            !path.isEmpty())
            SaveViewPng(share, path);
    });
    // What the view shows goes on paper, as "Bild speichern" saves it.
    const QString pdfName = ViewPictureName(share, Content(share)) + QStringLiteral(".pdf");
    // The proposed name was fixed when the menu opened. Without a value from the dialog nothing is
    // printed.
    add(QStringLiteral("Drucken …"), loaded && drawn, [this, share, pdfName] {
        QPrinter printer(QPrinter::HighResolution);
        if (const std::optional<double> subpixelMm = AskPrint(&form_, printer, form_.ShareFolder(), pdfName))
            PrintView(share, printer, *subpixelMm);
    });
    add(QStringLiteral("Als PDF speichern …"), loaded && drawn, [this, share, pdfName] {
        if (const std::optional<PdfFileChoice> choice = AskPdfFile(&form_, form_.ShareFolder(), pdfName))
            SaveViewPdf(share, choice->Path, choice->SubpixelMm);
    });
    // A share from a picture of its page, in memory until a foil is made or
    // the view saved.
    add(QStringLiteral("Fax aus Bild einlesen …"), true, [this, share] {
        if (const QString path = AskPictureFile(&form_, form_.ShareFolder(), QStringLiteral("Fax aus Bild einlesen"));
            !path.isEmpty())
            form_.FaxeAusBildEinlesen(path, share);
    });
    // Passes 0 where the item above passes its share, as this one is not tied to the view the menu
    // was opened on.
    add(QStringLiteral("Faxe aus Bild einlesen …"), true, [this] {
        if (const QString path = AskPictureFile(&form_, form_.ShareFolder(), QStringLiteral("Faxe aus Bild einlesen"));
            !path.isEmpty())
            form_.FaxeAusBildEinlesen(path, 0);
    });
    if (fromKeyboard) {
        // Disabled items are skipped: with nothing drawn, no foil file and not all shares read,
        // the first six are off and the highlight lands on "Fax aus Bild einlesen …", which is
        // enabled in every case.
        for (QAction* action : menu->actions())
            if (action->isEnabled()) {
                menu->setActiveAction(action);
                break;
            }
    }
    menu->popup(globalPos);
    return menu;
}

// The window is the receiver, so Qt drops the connection when the window is destroyed.
ZoomWindow* ViewMenus::Following(ZoomWindow* window)
{
    // Once the other folder is read, and any error box of its reading is up.
    connect(&form_, &TFaxForm::ShareFolderOpened, window, &ZoomWindow::FollowFolder, Qt::QueuedConnection);
    return window;
}

// The recorded content goes along because the view reports what it shows only when it is drawn;
// the new window needs a file name before the next redraw.
ZoomWindow* ViewMenus::Enlarge(int share)
{
    return Following(new ZoomWindow(
        form_, std::make_unique<ZoomedView>(form_.Shares(), ViewOf(share), share, Content(share)), form_.Shares()));
}

ZoomWindow* ViewMenus::LayFoilOn(int share)
{
    return Following(new ZoomWindow(
        form_, std::make_unique<ZoomedOverlay>(form_.Shares(), share, form_.Store().RefFax, FoilSource::File),
        form_.Shares()));
}

ZoomWindow* ViewMenus::LayKeyOn(int share)
{
    return Following(new ZoomWindow(
        form_, std::make_unique<ZoomedOverlay>(form_.Shares(), share, form_.Store().RefFax, FoilSource::Key),
        form_.Shares()));
}

void ViewMenus::SaveViewPng(int share, const QString& path) const
{
    WritePngFile(ViewOf(share)->Picture(), path, form_.Shares());
}

void ViewMenus::SaveViewPdf(int share, const QString& path, double subpixelMm) const
{
    WritePdfFile(ViewPageOf(share), subpixelMm, path, form_.Shares());
}

void ViewMenus::PrintView(int share, QPrinter& printer, double subpixelMm) const
{
    PrintPicture(ViewPageOf(share), subpixelMm, printer, form_.Shares());
}

void ViewMenus::OpenFromKeyboard(int share)
{
    // A menu already open has the keys; a second one would stack on it.
    if (QApplication::activePopupWidget() || !IsShare(share))
        return;
    TShareView* view = ViewOf(share);
    // There is no mouse position to go by, so the menu opens at the middle of the view.
    Open(share, view->mapToGlobal(view->rect().center()), true);
}

void ViewMenus::OpenForReference()
{
    OpenFromKeyboard(form_.Store().RefFax);
}

bool ViewMenus::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &form_)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ContextMenu) {
        auto* request = static_cast<QContextMenuEvent*>(event);
        // Opened by key, the request is not about the spot it names, so its position is ignored
        // and the reference's view is taken.
        if (request->reason() == QContextMenuEvent::Keyboard) {
            OpenForReference();
            return true;
        }
        // The position is in the form's coordinates and geometry() in those of the view's parent,
        // so the test relies on the views being direct children of the form. A click outside them
        // leaves the loop and is passed on below.
        for (int share = 1; share <= FaxCount; ++share)
            if (ViewOf(share)->geometry().contains(request->pos())) {
                Open(share, request->globalPos(), false);
                return true;
            }
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Shift must be the only modifier: Ctrl+Shift+F10 is passed on.
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
            OpenForReference();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void InstallViewMenus(TFaxForm& form)
{
    // The form is the QObject parent and deletes the object with itself, so no pointer is kept.
    new ViewMenus(form);
}
