#pragma once

#include "PictureFiles.h"

#include <QImage>
#include <QObject>
#include <QString>

class QBoxLayout;
class QWidget;

// What an enlarged window shows and puts on paper: the picture of a share
// view, or a foil laid on a share (ZoomedView, ZoomedOverlay). The window
// asks for the picture and title again whenever Changed is signalled.
class ZoomSource : public QObject {
    Q_OBJECT

public:
    // What is shown, for the window's caption, which adds the zoom factor:
    // "Fax 3: Differenzen zu Fax 1", "Folie 1 auf Fax 3 – Sauber".
    virtual QString Title() const = 0;
    // The picture at one pixel per subpixel (or view pixel).
    virtual QImage Picture() const = 0;
    // What files of the picture are called, without extension:
    // "crypt3_fax-differenzen-ref1", "folie1".
    virtual QString FileStem() const = 0;
    // What goes on paper.
    virtual PagePicture Page() const = 0;
    // Adds to `layout`, above the picture, whatever the user changes the
    // picture with; by default nothing.
    virtual void AddControls(QWidget& window, QBoxLayout& layout);
    // Once the window has read another share folder: takes up what that
    // folder holds and signals Changed. False when there is nothing of it to
    // show, and the window closes. May raise EInOutError, and the window
    // closes then too.
    virtual bool FollowFolder() = 0;

signals:
    void Changed();
};
