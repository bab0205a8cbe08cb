#pragma once

#include <QImage>
#include <QWidget>

// Stands in for an image control: a fixed 152 x 112 area filled by its
// picture, one device pixel per picture pixel on an unscaled screen, a crisp
// block of device pixels per picture pixel on a scaled one (FilledPicture).
// The picture does not exist until the first drawing asks for it; until then
// the window's background shows through.
class TShareView : public QWidget {
    Q_OBJECT

public:
    static constexpr int ViewWidth = 152;
    static constexpr int ViewHeight = 112;

    explicit TShareView(QWidget* parent);

    // The picture as drawn so far; a null image before the first drawing.
    const QImage& Picture() const { return surface_; }

    // Draws cols x rows cells of a grid stored column after column
    // (`cellsPerColumn` cells per column), each cell as a scale x scale square,
    // black where the cell is true and white where it is false, rows from the
    // top and each row from the left. The picture is created first if it does
    // not exist yet, even when no cell is drawn. Pixels outside the cells keep
    // what they showed; the screen follows at the next repaint.
    void DrawCells(const bool* cells, int cellsPerColumn, int cols, int rows, int scale);

    // Drops the picture, as before the first drawing: the window's background
    // shows through until the next drawing creates a white picture again.
    void ClearPicture();

    // A text shown on the background while there is no picture; none (the
    // designed view) when empty.
    void SetHint(const QString& hint);
    const QString& Hint() const { return hint_; }

signals:
    // After each drawing, with the scale it drew at: views that show this
    // one's picture elsewhere follow it.
    void Drawn(int scale);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage& Canvas();

    QImage surface_;
    QString hint_;
};

// `picture` enlarged to `device` pixels by nearest neighbour: device pixel
// (x, y) is picture pixel (x * width / device width, y * height / device
// height), rounded down. What a view shows on a scaled screen.
QImage FilledPicture(const QImage& picture, QSize device);
