#pragma once

#include "PictureFiles.h"

#include <QImage>
#include <QObject>
#include <QString>

class QBoxLayout;
class QWidget;

// What an enlarged window shows and puts on paper: the picture of a share
// view, or a foil laid on a share (ZoomedView, ZoomedOverlay). The window
// asks for the picture again whenever Changed is signalled.
class ZoomSource : public QObject {
    Q_OBJECT

public:
    // The window's caption.
    virtual QString Title() const = 0;
    // The picture at one pixel per subpixel (or view pixel).
    virtual QImage Picture() const = 0;
    // What files of the picture are called, without extension:
    // "crypt3_fax-differenzen", "folie1".
    virtual QString FileStem() const = 0;
    // What goes on paper.
    virtual PagePicture Page() const = 0;
    // Adds to `layout`, above the picture, whatever the user changes the
    // picture with; by default nothing.
    virtual void AddControls(QWidget& window, QBoxLayout& layout);

signals:
    void Changed();
};
