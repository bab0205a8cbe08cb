#pragma once

#include "OverlayLaying.h"
#include "ZoomSource.h"

class QLabel;
class QRadioButton;
class ShareSet;

// A foil laid on a share, in one of three modes the user switches between
// with a row of radio buttons above the picture, beside the choice of what
// is laid on; on paper the overlay, or the foil alone. In "Nur Schlüssel"
// the blocks whose key bit the estimate is unsure of show red. The picture
// is OverlayLaying's; here are the controls that change it.
class ZoomedOverlay : public ZoomSource {
    Q_OBJECT

public:
    // `source` laid on share `share` of `shares`, as on paper to begin with:
    // the foil of `reference`, read here (raises EInOutError), or the key of
    // all six shares.
    ZoomedOverlay(const ShareSet& shares, int share, int reference, FoilSource source);

    QString Title() const override { return laying_.Title(); }
    QImage Picture() const override { return laying_.Picture(); }
    QString FileStem() const override { return laying_.FileStem(); }
    PagePicture Page() const override { return laying_.Page(); }
    void AddControls(QWidget& window, QBoxLayout& layout) override;
    bool FollowFolder() override;

    OverlayMode Mode() const { return laying_.Mode(); }
    void SetMode(OverlayMode mode);
    FoilSource Source() const { return laying_.Source(); }
    // Lays the other foil on; the foil file is read (raises EInOutError)
    // each time it is chosen.
    void SetSource(FoilSource source);
    // The radio buttons, once the window has its controls.
    QRadioButton* ModeButton(OverlayMode mode) const;
    QRadioButton* SourceButton(FoilSource source) const;
    // Of the key's blocks: how many the estimate is unsure of.
    int UnsureBlocks() const { return laying_.UnsureBlocks(); }
    // And how many it reads blank in all six messages.
    int BlankBlocks() const { return laying_.BlankBlocks(); }
    // The line under the choices that says so.
    QString KeyNote() const;

protected:
    // The window coming to the front: the foil may have been written, or
    // shares read, in the main window meanwhile.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowControls();

    OverlayLaying laying_;
    QRadioButton* paperButton_ = nullptr;
    QRadioButton* cleanButton_ = nullptr;
    QRadioButton* foilButton_ = nullptr;
    QRadioButton* fileButton_ = nullptr;
    QRadioButton* keyButton_ = nullptr;
    QLabel* keyNote_ = nullptr;
};
