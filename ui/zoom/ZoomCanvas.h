#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointF>

// The enlarged picture of a zoom window: each picture pixel a square of
// Scale() device pixels, centred while the picture fits and scrollable
// once it does not. Each paint draws only the visible part, straight in
// device pixels, so that a step costs the same at every scale and the
// squares stay whole and crisp on a screen with any scale factor.
class ZoomCanvas : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int MaxScale = 64;

    explicit ZoomCanvas(QWidget* parent);

    // Shows `picture` at the scale and scroll position shown so far.
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }

    // Device pixels per picture pixel.
    int Scale() const { return scale_; }
    // To `scale` (limited to 1 .. MaxScale), keeping the picture's point
    // under `anchor` (in the viewport's coordinates) where it is.
    void SetScale(int scale, QPointF anchor);
    // The same about the viewport's centre.
    void SetScale(int scale);
    // The largest scale at which the whole picture fits the room the
    // window gives, with no scroll bars.
    int FitScale() const;

    // Where the picture's top-left corner lies, in device pixels from the
    // viewport's top-left corner.
    QPoint Origin() const;
    // The viewport's size in device pixels.
    QSize DeviceViewport() const;

signals:
    // Ctrl with the mouse wheel: `steps` up (positive) or down, at `at`.
    void ZoomRequested(int steps, QPointF at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void UpdateScrollBars();
    double Ratio() const;

    QImage picture_;
    int scale_ = 1;
    int wheelAngle_ = 0;
};
