#pragma once

#include "ViewContent.h"

#include <QObject>
#include <QPoint>

#include <array>
#include <string>

class QMenu;
class TFaxForm;
class TShareView;
class TZoomWindow;

// The menu on each of the window's six views: right-click on a view, or the
// menu key or Shift+F10 for the view of the reference share. Its items
// enlarge the view in a window of its own, lay the reference's foil on the
// share, save the picture and print the share. Nothing here changes the
// store or a control of the window.
class TViewMenus : public QObject {
    Q_OBJECT

public:
    explicit TViewMenus(TFaxForm& form);

    // Opens view `share`'s menu at `globalPos` without waiting for a choice;
    // from the keyboard its first item is highlighted.
    QMenu* Open(int share, QPoint globalPos, bool fromKeyboard);

    // The items' work, without dialogs.
    TZoomWindow* Enlarge(int share);
    // Reads the reference's foil from the open folder; raises EInOutError.
    TZoomWindow* LayFoilOn(int share);
    bool FoilExists() const;
    void SaveViewPng(int share, const QString& path) const;
    void SaveSharePdf(int share, const QString& path, double subpixelMm) const;

    ViewContent Content(int share) const { return Contents[std::size_t(share - 1)]; }
    // The folder the share and foil files are in: the window's open one.
    const std::string& OpenFolder() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TShareView* View(int share) const;
    void OpenForReference();

    TFaxForm& Form;
    std::array<ViewContent, 6> Contents{};
};

// Gives the window its view menus.
void InstallViewMenus(TFaxForm& form);
