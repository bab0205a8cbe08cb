#pragma once

#include "FaxStore.h"
#include "FoilOverlay.h"
#include "KeyRecovery.h"
#include "PictureFiles.h"

#include <QImage>
#include <QString>

#include <memory>

class ShareSet;

// What is laid on the share: the designed foil of a reference as read from
// its file, or the key worked out from all six shares, which needs no file.
enum class FoilSource { File, Key };

// A foil laid on a share of the open set, in one of three modes: what the
// picture, the page and the names are. It reads the foil file and takes the
// key from the set; the controls that change it are ZoomedOverlay's.
class OverlayLaying {
public:
    // `source` laid on share `share` of `shares`, as on paper: the foil of
    // `reference`, read here (raises EInOutError), or the set's key.
    OverlayLaying(const ShareSet& shares, int share, int reference, FoilSource source);
    ~OverlayLaying();

    OverlayMode Mode() const { return mode_; }
    void SetMode(OverlayMode mode);
    FoilSource Source() const { return source_; }
    // Lays the other foil on; the foil file is read (raises EInOutError, and
    // then nothing changes) each time it is chosen.
    void SetSource(FoilSource source);
    int Reference() const { return reference_; }

    // Whether the open set has the reference's foil, or its key.
    bool FoilAvailable() const;
    bool KeyAvailable() const;
    // Of the key's blocks: how many there are, how many the estimate is
    // unsure of, how many it reads blank in all six messages (where ink
    // common to all six would not show); as the set counts them.
    int KeyBlocks() const { return keyBlocks_; }
    int UnsureBlocks() const { return unsureBlocks_; }
    int BlankBlocks() const { return blankBlocks_; }

    // Takes up the set of another folder: its foil of the same reference, or
    // its key. False when it has neither.
    bool FollowFolder();

    // "Folie 1 auf Fax 3 – Sauber".
    QString Title() const;
    QString ModeText(OverlayMode mode) const;
    QImage Picture() const;
    QString FileStem() const;
    PagePicture Page() const;

private:
    void ReadFoilFile();
    void TakeKey();
    void Lay();

    const ShareSet& shares_;
    int share_;
    int reference_;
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
    int keyBlocks_ = 0;
    int unsureBlocks_ = 0;
    int blankBlocks_ = 0;
    std::unique_ptr<PixelGrid> overlay_;
    int cols_ = 0;
    int rows_ = 0;
};
