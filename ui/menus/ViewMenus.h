#pragma once

#include "FaxStore.h"
#include "PictureFiles.h"
#include "ViewContent.h"

#include <QObject>
#include <QPoint>

#include <array>

class QMenu;
class QPrinter;
class TFaxForm;
class TShareView;
class ZoomWindow;

// The menu on each of the window's six views: right-click on a view, Alt+1
// to Alt+6 for view 1 to 6, or the menu key or Shift+F10 for the view of the
// reference share. Its items
// enlarge the view in a window of its own, lay the reference's foil or the
// key worked out from all six shares on the share, save and print what the
// view shows, and read shares from a picture of their printed page. Only
// that last changes the store, as reading a share file would.
class ViewMenus : public QObject {
    Q_OBJECT

public:
    explicit ViewMenus(TFaxForm& form);

    // Opens view `share`'s menu at `globalPos` without waiting for a choice;
    // from the keyboard its first item is highlighted.
    QMenu* Open(int share, QPoint globalPos, bool fromKeyboard);

    // The items' work, once the user has answered the item's dialog if it
    // has one.
    ZoomWindow* Enlarge(int share);
    // Reads the reference's foil from the open folder; raises EInOutError.
    ZoomWindow* LayFoilOn(int share);
    bool FoilExists() const;
    // The key from all six shares, once all six were read.
    ZoomWindow* LayKeyOn(int share);
    bool KeyReady() const;
    void SaveViewPng(int share, const QString& path) const;
    void SaveViewPdf(int share, const QString& path, double subpixelMm) const;
    void PrintView(int share, QPrinter& printer, double subpixelMm) const;

    ViewContent Content(int share) const { return contents_[std::size_t(share - 1)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TShareView* ViewOf(int share) const;
    PagePicture ViewPageOf(int share) const;
    ZoomWindow* Following(ZoomWindow* window);
    void OpenFromKeyboard(int share);
    void OpenForReference();

    TFaxForm& form_;
    std::array<ViewContent, FaxCount> contents_{};
};

// Gives the window its view menus.
void InstallViewMenus(TFaxForm& form);
