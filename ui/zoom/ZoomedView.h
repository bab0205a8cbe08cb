#pragma once

#include "ViewContent.h"
#include "ZoomSource.h"

#include <QPointer>

class ShareSet;
class TShareView;

// The picture of a share view, following each redraw of the view; on paper
// the same picture.
class ZoomedView : public ZoomSource {
    Q_OBJECT

public:
    // `view` is the view of share `share`, which shows `content` now; the
    // shares are the open set's as it is when a page is made.
    ZoomedView(const ShareSet& shares, TShareView* view, int share, ViewContent content);

    QString Title() const override;
    QImage Picture() const override;
    QString FileStem() const override;
    PagePicture Page() const override;
    // The view follows the folder by itself; until its next drawing it shows
    // the new folder's share, or nothing.
    bool FollowFolder() override;

private:
    const ShareSet& shares_;
    QPointer<TShareView> view_;
    int share_;
    ViewContent content_;
};

// The page of view `share` showing `picture`, its `content`: what the view
// shows, over the share's size, named with the set's folder and, for a
// share, with the reference the store has now.
PagePicture ViewPage(const ShareSet& shares, const QImage& picture, int share, ViewContent content);
