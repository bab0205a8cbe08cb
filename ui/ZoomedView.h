#pragma once

#include "FaxStore.h"
#include "ViewContent.h"
#include "ZoomSource.h"

#include <QPointer>

class TShareView;

// The picture of a share view, following each redraw of the view; on paper
// the share as the store holds it.
class ZoomedView : public ZoomSource {
    Q_OBJECT

public:
    // `view` is the view of share `share`, which shows `content` now.
    ZoomedView(const FaxStore& store, TShareView* view, int share, ViewContent content);

    QString Title() const override;
    QImage Picture() const override;
    QString FileStem() const override;
    PagePicture Page() const override;

private:
    const FaxStore& store_;
    QPointer<TShareView> view_;
    int share_;
    ViewContent content_;
};
