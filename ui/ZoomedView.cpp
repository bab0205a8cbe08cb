/*
 * Feeds an enlarged window from a live share view: each redraw first updates the remembered
 * content, then emits Changed. The page for paper is built from the store's pixels, not from the
 * view's picture.
 */
#include "ZoomedView.h"

#include "ShareView.h"

ZoomedView::ZoomedView(const FaxStore& store, TShareView* view, int share, ViewContent content)
    : store_(store)
    , view_(view)
    , share_(share)
    , content_(content)
{
    // Each redraw of the view shows here too, once the view has drawn it.
    connect(view, &TShareView::Drawn, this, [this](int scale) {
        content_ = ContentDrawn(share_, scale, store_.RefFax);
        emit Changed();
    });
}

QString ZoomedView::Title() const { return QStringLiteral("Fax %1 vergrößert").arg(share_); }

QImage ZoomedView::Picture() const
{
    // The QPointer turns null once the view is destroyed.
    if (!view_)
        return {};
    return view_->Picture().convertToFormat(QImage::Format_RGB32);
}

QString ZoomedView::FileStem() const { return ViewPictureName(share_, content_); }

PagePicture ZoomedView::Page() const
{
    return {store_.FaxPixels[share_], store_.FaxWidth, store_.FaxHeight, ShareCaption(share_, store_.RefFax)};
}
