#pragma once

#include "FaxStore.h"
#include "FoilOverlay.h"
#include "KeyRecovery.h"
#include "ZoomSource.h"

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QRadioButton;

// What is laid on the share: the designed foil of a reference as read from
// its file, or the key worked out from all six shares, which needs no file.
enum class FoilSource { File, Key };

// A foil laid on a share, in one of three modes the user switches between
// with a row of radio buttons above the picture, beside the choice of what
// is laid on; on paper the overlay, or the foil alone. In "Nur Schlüssel"
// the blocks whose key bit the estimate is unsure of show red.
class ZoomedOverlay : public ZoomSource {
    Q_OBJECT

public:
    // `source` laid on share `share` as the store holds it, as on paper to
    // begin with: the foil of `reference` from `shareFolder`, read here
    // (raises EInOutError), or the key, which `keyReady` says can be worked
    // out (all six shares read).
    ZoomedOverlay(const FaxStore& store, int share, int reference, const std::string& shareFolder, FoilSource source,
                  std::function<bool()> keyReady);

    QString Title() const override;
    QImage Picture() const override;
    QString FileStem() const override;
    PagePicture Page() const override;
    void AddControls(QWidget& window, QBoxLayout& layout) override;
    bool FollowFolder() override;

    OverlayMode Mode() const { return mode_; }
    void SetMode(OverlayMode mode);
    FoilSource Source() const { return source_; }
    // Lays the other foil on; the foil file is read (raises EInOutError)
    // each time it is chosen.
    void SetSource(FoilSource source);
    // The radio buttons, once the window has its controls.
    QRadioButton* ModeButton(OverlayMode mode) const;
    QRadioButton* SourceButton(FoilSource source) const;
    // Of the key's blocks: how many the estimate is unsure of.
    int UnsureBlocks() const;

protected:
    // The window coming to the front: the foil may have been written, or
    // shares read, in the main window meanwhile.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReadFoilFile();
    void EstimateKeyOfShares();
    const PixelGrid& Laid() const;
    void Lay();
    void ShowControls();

    const FaxStore& store_;
    int share_;
    int reference_;
    const std::string& shareFolder_;
    std::function<bool()> keyReady_;
    FoilSource source_;
    OverlayMode mode_ = OverlayMode::Paper;
    // The foil as read, and its size.
    std::unique_ptr<PixelGrid> foil_;
    int foilCols_ = 0;
    int foilRows_ = 0;
    // The key as estimated and drawn, and its size.
    std::unique_ptr<KeyEstimate> key_;
    std::unique_ptr<PixelGrid> keyPixels_;
    int keyCols_ = 0;
    int keyRows_ = 0;
    std::unique_ptr<PixelGrid> overlay_;
    int cols_ = 0;
    int rows_ = 0;
    QRadioButton* paperButton_ = nullptr;
    QRadioButton* cleanButton_ = nullptr;
    QRadioButton* foilButton_ = nullptr;
    QRadioButton* fileButton_ = nullptr;
    QRadioButton* keyButton_ = nullptr;
    QLabel* keyNote_ = nullptr;
};
