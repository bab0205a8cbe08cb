#pragma once

#include "ZoomSource.h"

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <memory>

class QPrinter;
class ShareSet;
class ZoomCanvas;

// A separate, resizable window showing a picture enlarged by a whole number
// of device pixels per picture pixel, each a crisp square, fitted to the
// window until the user zooms: Ctrl+plus, Ctrl+minus and Ctrl+0 about the
// window's centre, Ctrl with the mouse wheel about the point under the
// mouse. Its caption says what it shows and the zoom factor. What it shows
// comes from its source, a share view or a foil laid on a share. Its own
// menu (right-click, the menu key or Shift+F10) zooms, saves, prints and
// closes; Escape and Ctrl+W close it too.
class ZoomWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int MaxScale = 64;

    // A window of `owner`'s, closed with it. It saves nothing over a share of
    // the open set `shares`, whose folder is asked at each save: the folder
    // the main window has open then.
    ZoomWindow(QWidget& owner, std::unique_ptr<ZoomSource> source, const ShareSet& shares);

    const ZoomSource& Source() const { return *source_; }
    ZoomSource& Source() { return *source_; }
    // The picture at one pixel per subpixel (or view pixel).
    const QImage& Picture() const;
    // Device pixels per picture pixel.
    int Scale() const;
    const ZoomCanvas& Canvas() const { return *canvas_; }

    void ZoomIn();
    void ZoomOut();
    // `steps` larger (or smaller, when negative) about `anchor`, a point of
    // the picture's area in its own coordinates.
    void ZoomAt(int steps, QPointF anchor);
    // Back to the largest whole scale that fits the window.
    void ZoomToFit();

    // The main window has read another share folder: the source takes it up,
    // or the window closes.
    void FollowFolder();

    // The PNG file name the save dialog proposes, with no folder.
    QString PngName(bool enlarged) const;

    // The menu items' work once the user has answered their dialog: the
    // picture at subpixel resolution or enlarged as shown, the printed page
    // of what is shown as a PDF file or on the printer.
    void SavePng(const QString& path, bool enlarged) const;
    void SavePdf(const QString& path, double subpixelMm) const;
    void Print(QPrinter& printer, double subpixelMm) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void AddMenuItems();
    void Refresh();
    void ShowScale(int scale);
    void ShowTitle();
    void OpenMenu(QPoint globalPos);

    std::unique_ptr<ZoomSource> source_;
    const ShareSet& shares_;
    bool fitting_ = true;
    ZoomCanvas* canvas_ = nullptr;
};
