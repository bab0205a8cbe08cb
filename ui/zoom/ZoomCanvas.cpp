#include "ZoomCanvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// The share's size, until a picture comes.
constexpr int EmptyCols = 152;
constexpr int EmptyRows = 112;

// One wheel notch, as Qt counts it.
constexpr int NotchAngle = 120;

// Picture pixel of device pixel `at` when the picture starts at `origin`,
// rounding down also left of the origin.
int PictureCell(int at, int origin, int scale)
{
    const int offset = at - origin;
    return offset >= 0 ? offset / scale : -((-offset + scale - 1) / scale);
}

} // namespace

ZoomCanvas::ZoomCanvas(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setAccessibleName(QStringLiteral("Vergrößertes Bild"));
    // Every paint draws the whole viewport, so nothing is scrolled by copying.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

double ZoomCanvas::Ratio() const
{
    return viewport()->devicePixelRatioF();
}

QSize ZoomCanvas::DeviceViewport() const
{
    // A partly covered device pixel at the edge is not room for the picture.
    const double ratio = Ratio();
    return {int(std::floor(viewport()->width() * ratio + 1e-6)), int(std::floor(viewport()->height() * ratio + 1e-6))};
}

void ZoomCanvas::SetPicture(const QImage& picture)
{
    picture_ = picture.convertToFormat(QImage::Format_RGB32);
    UpdateScrollBars();
    viewport()->update();
}

int ZoomCanvas::FitScale() const
{
    const int cols = picture_.isNull() ? EmptyCols : std::max(picture_.width(), 1);
    const int rows = picture_.isNull() ? EmptyRows : std::max(picture_.height(), 1);
    const QSize room = maximumViewportSize();
    const double ratio = Ratio();
    const int width = int(std::floor(room.width() * ratio + 1e-6));
    const int height = int(std::floor(room.height() * ratio + 1e-6));
    return std::clamp(std::min(width / cols, height / rows), 1, MaxScale);
}

QPoint ZoomCanvas::Origin() const
{
    const QSize view = DeviceViewport();
    const int width = picture_.width() * scale_;
    const int height = picture_.height() * scale_;
    return {width <= view.width() ? (view.width() - width) / 2 : -horizontalScrollBar()->value(),
            height <= view.height() ? (view.height() - height) / 2 : -verticalScrollBar()->value()};
}

void ZoomCanvas::SetScale(int scale)
{
    SetScale(scale, QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
}

void ZoomCanvas::SetScale(int scale, QPointF anchor)
{
    scale = std::clamp(scale, 1, MaxScale);
    const double ratio = Ratio();
    // The anchor in device pixels, and the picture's point under it.
    const QPointF at = anchor * ratio;
    const QPoint origin = Origin();
    const double pictureX = (at.x() - origin.x()) / scale_;
    const double pictureY = (at.y() - origin.y()) / scale_;
    scale_ = scale;
    UpdateScrollBars();
    // Scrolled so that the same point lies under the anchor again, as far
    // as the scroll bars reach; centred pictures have none.
    horizontalScrollBar()->setValue(int(std::lround(pictureX * scale_ - at.x())));
    verticalScrollBar()->setValue(int(std::lround(pictureY * scale_ - at.y())));
    viewport()->update();
}

void ZoomCanvas::UpdateScrollBars()
{
    // The scroll bars count device pixels, so the picture moves by whole ones.
    const double ratio = Ratio();
    const QSize view = DeviceViewport();
    const int width = picture_.width() * scale_;
    const int height = picture_.height() * scale_;
    horizontalScrollBar()->setRange(0, std::max(width - view.width(), 0));
    verticalScrollBar()->setRange(0, std::max(height - view.height(), 0));
    horizontalScrollBar()->setPageStep(std::max(view.width(), 1));
    verticalScrollBar()->setPageStep(std::max(view.height(), 1));
    const int step = std::max(int(20 * ratio), 1);
    horizontalScrollBar()->setSingleStep(step);
    verticalScrollBar()->setSingleStep(step);
}

void ZoomCanvas::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void ZoomCanvas::scrollContentsBy(int, int)
{
    viewport()->update();
}

void ZoomCanvas::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // Fine-grained wheels send parts of a notch; whole notches zoom.
    wheelAngle_ += event->angleDelta().y();
    const int steps = wheelAngle_ / NotchAngle;
    wheelAngle_ -= steps * NotchAngle;
    if (steps != 0)
        emit ZoomRequested(steps, event->position());
    event->accept();
}

void ZoomCanvas::paintEvent(QPaintEvent*)
{
    const double ratio = Ratio();
    const QSize view(int(std::ceil(viewport()->width() * ratio)), int(std::ceil(viewport()->height() * ratio)));
    if (view.isEmpty())
        return;
    // The visible part in device pixels, picture pixels repeated as squares
    // without smoothing, the window's colour around them.
    QImage shown(view, QImage::Format_RGB32);
    const QRgb background = palette().color(QPalette::Window).rgb();
    const QPoint origin = Origin();
    const int firstCol = std::max(PictureCell(0, origin.x(), scale_), 0);
    const int left = std::max(origin.x() + firstCol * scale_, 0);
    const int right = std::min(origin.x() + picture_.width() * scale_, view.width());
    for (int y = 0; y < view.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
        const int row = PictureCell(y, origin.y(), scale_);
        // A device row repeats the one above it within the same picture row.
        if (y > 0 && row >= 0 && row < picture_.height() && row == PictureCell(y - 1, origin.y(), scale_)) {
            std::copy_n(reinterpret_cast<const QRgb*>(shown.constScanLine(y - 1)), view.width(), line);
            continue;
        }
        if (row < 0 || row >= picture_.height() || right <= left) {
            std::fill_n(line, view.width(), background);
            continue;
        }
        std::fill_n(line, left, background);
        std::fill(line + right, line + view.width(), background);
        const auto* from = reinterpret_cast<const QRgb*>(picture_.constScanLine(row));
        int col = firstCol;
        for (int x = left; x < right; ++col) {
            const int end = std::min(origin.x() + (col + 1) * scale_, right);
            std::fill(line + x, line + end, from[col]);
            x = end;
        }
    }
    // Told the screen's ratio, the painter puts each of these pixels on one
    // device pixel instead of scaling them.
    shown.setDevicePixelRatio(ratio);
    QPainter painter(viewport());
    painter.drawImage(QPointF(0, 0), shown);
}
