#pragma once

#include "FaxStore.h"
#include "FoilOverlay.h"
#include "ZoomSource.h"

#include <memory>

class QRadioButton;

// The foil of a reference laid on a share, in one of three modes the user
// switches between with a row of radio buttons above the picture; on paper
// the overlay, or the foil alone.
class ZoomedOverlay : public ZoomSource {
    Q_OBJECT

public:
    // The foil (foilCols x foilRows as read from its file) of `reference` on
    // share `share` as the store holds it, laid as on paper to begin with.
    ZoomedOverlay(const FaxStore& store, int share, int reference, const PixelGrid& foil, int foilCols, int foilRows);

    QString Title() const override;
    QImage Picture() const override;
    QString FileStem() const override;
    PagePicture Page() const override;
    void AddControls(QWidget& window, QBoxLayout& layout) override;

    OverlayMode Mode() const { return mode_; }
    void SetMode(OverlayMode mode);
    // The radio button of `mode`, once the window has its controls.
    QRadioButton* ModeButton(OverlayMode mode) const;

private:
    void Lay();

    const FaxStore& store_;
    int share_;
    int reference_;
    std::unique_ptr<PixelGrid> foil_;
    std::unique_ptr<PixelGrid> overlay_;
    int cols_;
    int rows_;
    OverlayMode mode_ = OverlayMode::Paper;
    QRadioButton* paperButton_ = nullptr;
    QRadioButton* cleanButton_ = nullptr;
    QRadioButton* foilButton_ = nullptr;
};
