/*
 * Gives the main window's share views their context menus. An event filter on the form turns a
 * right-click, the menu key or Shift+F10 into Open, which builds a new menu each time and runs the
 * chosen item through RunHandler. What a view shows is noted in Contents whenever it signals
 * Drawn, and enlarging and file names rely on that note. Reference and pixels come from the global
 * Store at the moment an item runs.
 */
#include "ViewMenu.h"

#include "ErrorBox.h"
#include "FaxUnit.h"
#include "Folie.h"
#include "PictureCommands.h"
#include "PictureFiles.h"
#include "ShareReader.h"
#include "PrintPage.h"
#include "ShareLoading.h"
#include "ShareView.h"
#include "ZoomWindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include <filesystem>
#include <memory>

namespace {

// Store.RefFax need not name a share; it is tested with this before it selects a view or a foil
// file.
bool IsShare(int share) { return share >= 1 && share <= FaxCount; }

std::string ShareCaption(int share)
{
    return PrintCaption("crypt" + std::to_string(share) + "_fax.pbm", Store.RefFax);
}

} // namespace

TViewMenus::TViewMenus(TFaxForm& form)
    : QObject(&form)
    , Form(form)
{
    for (int share = 1; share <= FaxCount; ++share)
        connect(View(share), &TShareView::Drawn, this, [this, share](int scale) {
            // Contents counts from 0, so share 3 is in Contents[2]. The reference is read at
            // drawing time: changing it later does not reclassify a picture already on screen.
            Contents[std::size_t(share - 1)] = ContentDrawn(share, scale, Store.RefFax);
        });
    form.installEventFilter(this);
}

const std::string& TViewMenus::OpenFolder() const
{
    return Form.Faxordner;
}

TShareView* TViewMenus::View(int share) const
{
    return Form.ShareViewOf(share);
}

// With the error_code overload a missing folder or file gives false instead of an exception. The
// share test comes first, so no file name is built from a reference outside 1..FaxCount.
bool TViewMenus::FoilExists() const
{
    std::error_code error;
    return IsShare(Store.RefFax) && std::filesystem::is_regular_file(FolieFileName(Store.RefFax, OpenFolder()), error);
}

// Returns while the menu is still open. The menu deletes itself on closing, so a caller must not
// keep the pointer beyond that. Which items are enabled is settled here and not updated while it
// is open.
QMenu* TViewMenus::Open(int share, QPoint globalPos, bool fromKeyboard)
{
    auto* menu = new QMenu(&Form);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("ViewMenu"));
    menu->setAccessibleName(QStringLiteral("Menü von Fax %1").arg(share));
    const bool drawn = !View(share)->Picture().isNull();
    // A share that was not read would print as a blank page under its name.
    const bool loaded = Form.ShareLoaded(share);

    const auto add = [this, menu](const QString& text, bool enabled, auto work) {
        QAction* action = menu->addAction(text);
        action->setEnabled(enabled);
        // `work` is copied into the connection because it runs after Open has returned; for the
        // same reason the items capture `share` by value.
        connect(action, &QAction::triggered, this, [work] { RunHandler(work); });
        return action;
    };
    add(QStringLiteral("Vergrößern"), drawn, [this, share] { Enlarge(share)->show(); });
    add(QStringLiteral("Folie auflegen"), FoilExists(), [this, share] { LayFoilOn(share)->show(); });
    add(QStringLiteral("Bild speichern …"), drawn, [this, share] {
        SavePngWithDialog(&Form, View(share)->Picture(), ViewPictureName(share, Content(share)) + ".png",
                          OpenFolder());
    });
    add(QStringLiteral("Drucken …"), loaded, [this, share] {
        PrintWithDialog(&Form, Store.FaxPixels[share], Store.FaxWidth, Store.FaxHeight, ShareCaption(share),
                        OpenFolder());
    });
    add(QStringLiteral("Als PDF speichern …"), loaded, [this, share] {
        SavePdfWithDialog(&Form, Store.FaxPixels[share], Store.FaxWidth, Store.FaxHeight, ShareCaption(share),
                          QStringLiteral("crypt%1_fax.pdf").arg(share), OpenFolder());
    });
    // The highlight goes to the first item that can be chosen; disabled ones are passed over.
    if (fromKeyboard) {
        for (QAction* action : menu->actions())
            if (action->isEnabled()) {
                menu->setActiveAction(action);
                break;
            }
    }
    menu->popup(globalPos);
    return menu;
}

TZoomWindow* TViewMenus::Enlarge(int share)
{
    return new TZoomWindow(Form, View(share), share, Content(share));
}

TZoomWindow* TViewMenus::LayFoilOn(int share)
{
    // A scratch store: reading a foil changes nothing the window holds.
    auto scratch = std::make_unique<FaxStore>();
    const int reference = Store.RefFax;
    // The foil goes into slot 1 of the scratch store whatever the reference's number, and is taken
    // from FaxPixels[1] below.
    ReadShareFile(*scratch, FolieFileName(reference, OpenFolder()), 1);
    return new TZoomWindow(Form, share, reference, scratch->FaxPixels[1], scratch->FaxWidth, scratch->FaxHeight);
}

void TViewMenus::SaveViewPng(int share, const QString& path) const
{
    WritePngFile(View(share)->Picture(), path);
}

void TViewMenus::SaveSharePdf(int share, const QString& path, double subpixelMm) const
{
    WritePdfFile(LayOutPrintPage(Store.FaxPixels[share], Store.FaxWidth, Store.FaxHeight, subpixelMm,
                                 ShareCaption(share)),
                 path);
}

void TViewMenus::OpenForReference()
{
    // A menu already open has the keys; a second one would stack on it.
    if (QApplication::activePopupWidget() || !IsShare(Store.RefFax))
        return;
    TShareView* view = View(Store.RefFax);
    // A key press has no useful pointer position, so the menu opens at the middle of the view.
    Open(Store.RefFax, view->mapToGlobal(view->rect().center()), true);
}

bool TViewMenus::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &Form)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ContextMenu) {
        auto* request = static_cast<QContextMenuEvent*>(event);
        // Decided before the position is looked at: the menu key means the reference's view,
        // wherever the event places itself.
        if (request->reason() == QContextMenuEvent::Keyboard) {
            OpenForReference();
            return true;
        }
        // geometry() is in the coordinates of the view's parent and pos() in the form's, so the
        // test needs views placed directly on the form. A click beside them goes on to the default
        // handling.
        for (int share = 1; share <= FaxCount; ++share)
            if (View(share)->geometry().contains(request->pos())) {
                Open(share, request->globalPos(), false);
                return true;
            }
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
            OpenForReference();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void InstallViewMenus(TFaxForm& form)
{
    // Not leaked: the constructor makes the form its parent, which deletes it.
    new TViewMenus(form);
}
