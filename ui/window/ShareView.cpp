#include "ShareView.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {
constexpr QRgb Black = 0xFF000000u;
constexpr QRgb White = 0xFFFFFFFFu;

constexpr QRgb ColourOf(bool black)
{
    return White - QRgb(black) * (White - Black);
}
} // namespace

TShareView::TShareView(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(ViewWidth, ViewHeight);
}

QImage& TShareView::Canvas()
{
    if (surface_.isNull()) {
        surface_ = QImage(ViewWidth, ViewHeight, QImage::Format_RGB32);
        surface_.fill(White);
    }
    return surface_;
}

void TShareView::DrawCells(const bool* cells, int cellsPerColumn, int cols, int rows, int scale)
{
    QImage& picture = Canvas();
    // Whatever was drawn, the view now has a picture to show.
    update();
    if (scale < 1)
        return;

    // Cells wholly outside the picture are left out; the last cell of a row
    // or column may be cut at the picture's edge.
    const int width = picture.width();
    const int height = picture.height();
    const int drawnCols = int(std::min<std::int64_t>(cols, (width + std::int64_t(scale) - 1) / scale));
    const int drawnRows = int(std::min<std::int64_t>(rows, (height + std::int64_t(scale) - 1) / scale));
    const int drawnWidth = int(std::min<std::int64_t>(std::int64_t(drawnCols) * scale, width));
    // Pixels are written straight into the scanlines, with the colour chosen
    // without a branch: a painter call or a mispredicted jump per cell would
    // cost many times the cell itself.
    for (int y = 0; y < drawnRows; ++y) {
        const int top = y * scale;
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(top));
        const bool* cell = cells + y;
        if (scale == 1) {
            for (int x = 0; x < drawnCols; ++x, cell += cellsPerColumn)
                line[x] = ColourOf(*cell);
        } else {
            for (int x = 0; x < drawnCols; ++x, cell += cellsPerColumn)
                std::fill(line + x * scale, line + std::min(x * scale + scale, drawnWidth), ColourOf(*cell));
        }
        // The other pixel rows of these cells repeat the first.
        const int bottom = std::min(top + scale, height);
        for (int py = top + 1; py < bottom; ++py)
            std::copy_n(line, drawnWidth, reinterpret_cast<QRgb*>(picture.scanLine(py)));
    }
    emit Drawn(scale);
}

void TShareView::ClearPicture()
{
    surface_ = QImage();
    update();
}

QImage FilledPicture(const QImage& picture, QSize device)
{
    QImage filled(device, QImage::Format_RGB32);
    // Device column x shows picture column x * width / device width: every
    // picture pixel gets whole device pixels, the same number each when the
    // ratio is a whole number, one more for some of them when it is not.
    std::vector<int> sourceColumn(std::size_t(device.width()));
    for (int x = 0; x < device.width(); ++x)
        sourceColumn[std::size_t(x)] = int(std::int64_t(x) * picture.width() / device.width());
    for (int y = 0; y < device.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(
            picture.constScanLine(int(std::int64_t(y) * picture.height() / device.height())));
        auto* to = reinterpret_cast<QRgb*>(filled.scanLine(y));
        for (int x = 0; x < device.width(); ++x)
            to[x] = from[sourceColumn[std::size_t(x)]];
    }
    return filled;
}

void TShareView::SetHint(const QString& hint)
{
    hint_ = hint;
    update();
}

void TShareView::paintEvent(QPaintEvent* event)
{
    if (surface_.isNull()) {
        if (!hint_.isEmpty()) {
            QPainter painter(this);
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
            painter.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, hint_);
        }
        return;
    }
    QPainter painter(this);
    painter.setClipRegion(event->region());
    const qreal ratio = devicePixelRatioF();
    if (ratio == 1.0) {
        painter.drawImage(QPointF(0, 0), surface_);
        return;
    }
    // On a scaled screen the picture fills the view, each subpixel a block of
    // device pixels without blending: scaled here, so that the painter only
    // copies it, since its own scaling may smooth or shift pixels.
    QImage filled = FilledPicture(surface_, QSize(qRound(width() * ratio), qRound(height() * ratio)));
    filled.setDevicePixelRatio(ratio);
    painter.drawImage(QPointF(0, 0), filled);
}
