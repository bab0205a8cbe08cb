/*
 * Turns grids of subpixels into pictures and pages, and writes them as PNG, PDF or print. Files
 * are encoded completely in memory first, then pass through Replace, which checks the target
 * against the share folder before any byte reaches it. PDF and printer share PaintPrintPage, which
 * takes a page measured in millimetres and a device's dots per millimetre, so both get the same
 * drawing.
 */
#include "PictureFiles.h"

#include "ReplaceFile.h"
#include "ShareGuard.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <string_view>

namespace {

constexpr double MmPerInch = 25.4;
constexpr int PdfDotsPerInch = 1200;

// The window's event loop must not stop: a FIFO without a reader, or one
// that cannot take the file at once, is refused rather than waited for.
void Replace(const QString& path, const QByteArray& bytes, const std::string& shareFolder)
{
    // Must come before ReplaceFile: an error raised here leaves the file at the path untouched.
    RefuseShareOf(shareFolder, path);
    ReplaceFile(path.toStdString(), std::string_view(bytes.constData(), std::size_t(bytes.size())), Waiting::Never);
}

} // namespace

QImage BlackWhiteImage(const PixelGrid& pixels, int cols, int rows)
{
    // Counts out of range are cut, not refused, so the picture can be smaller than asked for.
    cols = std::clamp(cols, 0, MaxPixelCols);
    rows = std::clamp(rows, 0, MaxPixelRows);
    QImage picture(cols, rows, QImage::Format_RGB32);
    for (int y = 0; y < rows; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < cols; ++x)
            line[x] = pixels(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    return picture;
}

QImage Enlarged(const QImage& picture, int scale)
{
    // The row casts below need 32-bit pixels, whatever format the caller's picture has.
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    // Also keeps the divisions by scale below from dividing by zero.
    scale = std::max(scale, 1);
    QImage large(source.width() * scale, source.height() * scale, QImage::Format_RGB32);
    for (int y = 0; y < large.height(); ++y) {
        // Integer division repeats each source pixel without blending: at scale 3, rows 0 to 2
        // come from source row 0 and row 5 from row 1.
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y / scale));
        auto* to = reinterpret_cast<QRgb*>(large.scanLine(y));
        for (int x = 0; x < large.width(); ++x)
            to[x] = from[x / scale];
    }
    return large;
}

void WritePngFile(const QImage& picture, const QString& path, const std::string& shareFolder)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    Replace(path, bytes, shareFolder);
}

void PaintPrintPage(QPainter& painter, const PrintPage& page, double dotsPerMm)
{
    const auto at = [dotsPerMm](const PageRect& rect) {
        return QRectF(rect.Left * dotsPerMm, rect.Top * dotsPerMm, rect.Width * dotsPerMm, rect.Height * dotsPerMm);
    };
    painter.save();
    // Without smoothing, edges fall on whole dots and stay pure black on white.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    for (const PageRect& rect : page.Black)
        painter.fillRect(at(rect), Qt::black);

    QPen pen(Qt::black, page.MarkLineMm * dotsPerMm);
    // Ends each mark exactly at its end points; Qt's default square cap would lengthen it by half
    // the pen width at both ends.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    for (const PageLine& line : page.Marks)
        painter.drawLine(QLineF(line.X1 * dotsPerMm, line.Y1 * dotsPerMm, line.X2 * dotsPerMm, line.Y2 * dotsPerMm));

    // A font whose size is given in points keeps its size on paper at any
    // device resolution.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(page.CaptionPoints);
    painter.setFont(font);
    painter.drawText(QPointF(page.CaptionLeftMm * dotsPerMm, page.CaptionBaselineMm * dotsPerMm),
                     QString::fromStdString(page.Caption));
    painter.restore();
}

namespace {

void WritePdfPage(const PrintPage& page, const QString& path, const std::string& shareFolder)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends painter and writer, in that order, before the bytes are used; the
        // PDF is complete only then.
        QPdfWriter writer(&buffer);
        writer.setResolution(PdfDotsPerInch);
        writer.setPageSize(QPageSize(QSizeF(page.WidthMm, page.HeightMm), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        writer.setCreator(QStringLiteral("Faxe"));
        QPainter painter(&writer);
        // 1200 / 25.4 is about 47.24 dots per millimetre, so 10 mm become about 472 dots.
        PaintPrintPage(painter, page, PdfDotsPerInch / MmPerInch);
    }
    Replace(path, bytes, shareFolder);
}

} // namespace

void WritePdfFile(const PagePicture& picture, double subpixelMm, const QString& path, const std::string& shareFolder)
{
    WritePdfPage(LayOutPrintPage(picture.Pixels, picture.Cols, picture.Rows, subpixelMm, picture.Caption), path,
                 shareFolder);
}

void PrintPicture(const PagePicture& picture, double subpixelMm, QPrinter& printer, const std::string& shareFolder)
{
    // The whole sheet, margins included, matching the full-page origin that PrintOnPrinter sets.
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter);
    const PrintPage page = LayOutPrintPage(picture.Pixels, picture.Cols, picture.Rows, subpixelMm, picture.Caption,
                                           paper.width(), paper.height());
    if (printer.outputFormat() == QPrinter::PdfFormat)
        WritePdfPage(page, printer.outputFileName(), shareFolder);
    else
        PrintOnPrinter(printer, page);
}

void PrintOnPrinter(QPrinter& printer, const PrintPage& page)
{
    // Puts the origin at the paper's corner instead of the printable area's; it has to be set
    // before the painter begins.
    printer.setFullPage(true);
    QPainter painter(&printer);
    PaintPrintPage(painter, page, printer.resolution() / MmPerInch);
}
