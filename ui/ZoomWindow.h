#pragma once

#include "FaxStore.h"
#include "FoilOverlay.h"
#include "ViewContent.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QRadioButton;
class QScrollArea;
class TFaxForm;
class TShareView;

// A separate, resizable window showing a picture enlarged by a whole number,
// each picture pixel a crisp square, fitted to the window until the user
// zooms (Ctrl+plus, Ctrl+minus, Ctrl+0, Ctrl with the mouse wheel). It shows
// either what a share view shows, following each redraw of that view, or a
// foil laid on a share in one of three modes the user switches between.
class TZoomWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int MaxScale = 64;

    // Follows `view`, the view of share `share`, which shows `content` now.
    // A window of `form`'s, closed with it; it saves nothing over a share of
    // the folder `form` has open.
    TZoomWindow(TFaxForm& form, TShareView* view, int share, ViewContent content);
    // The foil (foilCols x foilRows as read from its file) laid on share
    // `share` as the store holds it, for reference `reference`.
    TZoomWindow(TFaxForm& form, int share, int reference, const PixelGrid& foil, int foilCols, int foilRows);

    // The picture at one pixel per subpixel (or view pixel).
    const QImage& Picture() const { return Shown; }
    int Scale() const { return CurrentScale; }
    bool IsOverlay() const { return Foil != nullptr; }
    OverlayMode Mode() const { return CurrentMode; }
    void SetMode(OverlayMode mode);
    QRadioButton* ModeButton(OverlayMode mode) const;

    void ZoomIn();
    void ZoomOut();
    // Back to the largest whole scale that fits the window.
    void ZoomToFit();

    // The PNG file name the save dialog proposes, with no folder.
    QString PngName(bool enlarged) const;
    // Writes the picture at subpixel resolution, or enlarged as shown.
    void SavePng(const QString& path, bool enlarged) const;
    // Writes the printed page of what is shown: the share for a view, else
    // the overlay or foil, each subpixel subpixelMm square.
    void SavePdf(const QString& path, double subpixelMm) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void Refresh();
    void ShowScale(int scale);
    int FitScale() const;
    void OpenMenu(QPoint globalPos);

    // What goes on paper: the share's subpixels or the overlay.
    const PixelGrid& PrintPixels() const;
    int PrintCols() const;
    int PrintRows() const;
    std::string PrintCaption() const;

    TFaxForm& form_;
    QPointer<TShareView> View;
    int Share = 0;
    ViewContent Content = ViewContent::Share;
    int Reference = 0;
    std::unique_ptr<PixelGrid> Foil;
    std::unique_ptr<PixelGrid> Overlay;
    int OverlayCols = 0;
    int OverlayRows = 0;
    OverlayMode CurrentMode = OverlayMode::Paper;

    QImage Shown;
    int CurrentScale = 1;
    bool Fitting = true;

    QScrollArea* Scroller = nullptr;
    QLabel* Canvas = nullptr;
    QRadioButton* PaperButton = nullptr;
    QRadioButton* CleanButton = nullptr;
    QRadioButton* FoilButton = nullptr;
};
