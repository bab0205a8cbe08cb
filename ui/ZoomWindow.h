#pragma once

#include "ZoomSource.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <string>

class QLabel;
class QPrinter;
class QScrollArea;

// A separate, resizable window showing a picture enlarged by a whole number,
// each picture pixel a crisp square, fitted to the window until the user
// zooms (Ctrl+plus, Ctrl+minus, Ctrl+0, Ctrl with the mouse wheel). What it
// shows comes from its source, a share view or a foil laid on a share. Its
// own menu (right-click, the menu key or Shift+F10) zooms, saves and prints.
class ZoomWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int MaxScale = 64;

    // A window of `owner`'s, closed with it. It saves nothing over a share of
    // `shareFolder`, which is read at each save: the folder the main window
    // has open then.
    ZoomWindow(QWidget& owner, std::unique_ptr<ZoomSource> source, const std::string& shareFolder);

    const ZoomSource& Source() const { return *source_; }
    // The picture at one pixel per subpixel (or view pixel).
    const QImage& Picture() const { return shown_; }
    int Scale() const { return scale_; }

    void ZoomIn();
    void ZoomOut();
    // Back to the largest whole scale that fits the window.
    void ZoomToFit();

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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddMenuItems();
    void Refresh();
    void ShowScale(int scale);
    int FitScale() const;
    void OpenMenu(QPoint globalPos);

    std::unique_ptr<ZoomSource> source_;
    const std::string& shareFolder_;
    QImage shown_;
    int scale_ = 1;
    bool fitting_ = true;
    QScrollArea* scroller_ = nullptr;
    QLabel* canvas_ = nullptr;
};
