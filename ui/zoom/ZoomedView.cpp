#include "ZoomedView.h"

#include "ShareSet.h"
#include "ShareView.h"

ZoomedView::ZoomedView(const ShareSet& shares, TShareView* view, int share, ViewContent content)
    : shares_(shares)
    , view_(view)
    , share_(share)
    , content_(content)
{
    // Each redraw of the view shows here too, once the view has drawn it.
    connect(view, &TShareView::Drawn, this, [this](int scale) {
        content_ = ContentDrawn(share_, scale, shares_.Store().RefFax);
        emit Changed();
    });
}

QString ZoomedView::Title() const
{
    return ViewTitle(share_, content_);
}

QImage ZoomedView::Picture() const
{
    if (!view_)
        return {};
    return view_->Picture().convertToFormat(QImage::Format_RGB32);
}

QString ZoomedView::FileStem() const
{
    return ViewPictureName(share_, content_);
}

PagePicture ZoomedView::Page() const
{
    return ViewPage(shares_, Picture(), share_, content_);
}

bool ZoomedView::FollowFolder()
{
    content_ = ContentDrawn(share_, 1, shares_.Store().RefFax);
    emit Changed();
    return true;
}

PagePicture ViewPage(const ShareSet& shares, const QImage& picture, int share, ViewContent content)
{
    const FaxStore& store = shares.Store();
    // A share belongs to no reference of its own; its page names the one
    // chosen now, as the designed foil is named after it.
    if (content.What == ViewContent::Share)
        content.Reference = store.RefFax;
    return {PixelsOf(picture), store.FaxWidth, store.FaxHeight, ViewCaption(share, content, shares.Folder())};
}
