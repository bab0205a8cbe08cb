/*
 * Turns pixel grids into pictures and back, and puts pictures and laid-out pages into PNG files,
 * PDF files or onto a printer. PNG and PDF output is first encoded completely in memory, then goes
 * through one helper that checks the target against the open shares before it replaces the file.
 * PDF and printer output share one painting routine that works in millimetres and is given the
 * device's dots per millimetre, so both show the same page. A page sent to a printer that is set
 * to print into a PDF file takes the PDF path and never reaches the printer's own painting.
 */
#include "PictureFiles.h"

#include "EInOutError.h"
#include "ReplaceFile.h"
#include "SetLock.h"
#include "ShareGuard.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

constexpr double MmPerInch = 25.4;
constexpr int PdfDotsPerInch = 1200;

// The window's event loop must not stop: a FIFO without a reader, or one
// that cannot take the file at once, is refused rather than waited for.
void Replace(const QString& path, const QByteArray& bytes, const ShareSet& shares)
{
    // Must come first: it throws when the target is an open share, and the replacement below is
    // then never reached.
    RefuseShareOf(shares, path);
    ReplaceFile(path.toStdString(), std::string_view(bytes.constData(), std::size_t(bytes.size())), Waiting::Never);
    FlushWrittenFolders();
}

} // namespace

QImage BlackWhiteImage(const PixelGrid& pixels, int cols, int rows)
{
    // Both sizes are limited to the grid, as the loops below would otherwise read cells it does
    // not have.
    cols = ClampToGrid(cols, MaxPixelCols);
    rows = ClampToGrid(rows, MaxPixelRows);
    QImage picture(cols, rows, QImage::Format_RGB32);
    for (int y = 0; y < rows; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < cols; ++x)
            line[x] = pixels(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    return picture;
}

std::unique_ptr<PixelGrid> PixelsOf(const QImage& picture)
{
    // A picture smaller than the grid leaves the remaining cells as make_unique initialised them;
    // one larger is cut off at the right and bottom.
    auto pixels = std::make_unique<PixelGrid>();
    // The row pointers below read 32-bit QRgb values, so a picture in any other format has to be
    // converted first.
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    const int cols = std::min(source.width(), MaxPixelCols);
    const int rows = std::min(source.height(), MaxPixelRows);
    for (int y = 0; y < rows; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        // qGray weighs red, green and blue 11:16:5, so pure green (255 * 16 / 32 = 127) still
        // counts as black, while yellow (215) is white.
        for (int x = 0; x < cols; ++x)
            (*pixels)(x, y) = qGray(line[x]) < 128;
    }
    return pixels;
}

QImage Enlarged(const QImage& picture, int scale)
{
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    scale = std::max(scale, 1);
    // The picture's few colours as a table, one or eight bits a pixel: at
    // the largest scale an enlarged share in 32 bits would take some
    // 280 MB, in one bit 9 MB.
    QList<QRgb> colours;
    // The table may grow to 257 entries and no further: the 257th only shows that eight bits are
    // not enough, and it ends the search.
    for (int y = 0; y < source.height() && colours.size() <= 256; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x)
            if (!colours.contains(line[x]) && colours.size() <= 256)
                colours.append(line[x]);
    }
    const QImage::Format format = colours.size() <= 2     ? QImage::Format_Mono
                                  : colours.size() <= 256 ? QImage::Format_Indexed8
                                                          : QImage::Format_RGB32;
    QImage large(source.width() * scale, source.height() * scale, format);
    if (format != QImage::Format_RGB32)
        large.setColorTable(colours);
    const auto bytesPerLine = std::size_t(large.bytesPerLine());
    // The table position of each pixel in the current source row, looked up once instead of again
    // for every enlarged pixel.
    std::vector<int> index(std::size_t(source.width()));
    for (int y = 0; y < source.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        if (format != QImage::Format_RGB32)
            for (int x = 0; x < source.width(); ++x)
                index[std::size_t(x)] = int(colours.indexOf(from[x]));
        uchar* first = large.scanLine(y * scale);
        // A new QImage holds undefined bytes, and the one-bit branch below only sets bits for
        // colour 1, so colour 0 depends on this clearing.
        std::fill_n(first, bytesPerLine, uchar(0));
        for (int x = 0; x < large.width(); ++x) {
            // At scale 3, x = 0 to 2 come from source pixel 0 and x = 3 to 5 from pixel 1. In
            // one-bit rows the leftmost pixel is the highest bit: x = 10 is bit 0x20 of byte 1.
            const int at = x / scale;
            if (format == QImage::Format_RGB32)
                reinterpret_cast<QRgb*>(first)[x] = from[at];
            else if (format == QImage::Format_Indexed8)
                first[x] = uchar(index[std::size_t(at)]);
            else if (index[std::size_t(at)] == 1)
                first[x / 8] |= uchar(0x80u >> (x % 8));
        }
        // The other rows of these picture pixels repeat the first.
        for (int row = 1; row < scale; ++row)
            std::copy_n(first, bytesPerLine, large.scanLine(y * scale + row));
    }
    return large;
}

void WritePngFile(const QImage& picture, const QString& path, const ShareSet& shares)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    Replace(path, bytes, shares);
}

void PaintPrintPage(QPainter& painter, const PrintPage& page, double dotsPerMm)
{
    const auto at = [dotsPerMm](const PageRect& rect) {
        return QRectF(rect.Left * dotsPerMm, rect.Top * dotsPerMm, rect.Width * dotsPerMm, rect.Height * dotsPerMm);
    };
    painter.save();
    // Without smoothing, cell edges that fall between device pixels give no grey borders or seams.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    for (const PageRect& rect : page.Black)
        painter.fillRect(at(rect), Qt::black);

    QPen pen(Qt::black, page.MarkLineMm * dotsPerMm);
    // A flat cap ends each mark exactly at its end points; QPen's default square cap would
    // lengthen it by half the line width at both ends.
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
    // Measured for the painter's device, so that text widths are in the same dots as the room
    // below; metrics for the screen would shorten the lines at the wrong place.
    const QFontMetricsF metrics(font, painter.device());
    const double room = page.CaptionRoomMm * dotsPerMm;
    double baseline = page.CaptionBaselineMm;
    for (std::size_t line = 0; line < page.Caption.size(); ++line) {
        const QString text = QString::fromStdString(page.Caption[line]);
        // The folder's line is the last: its end names the folder.
        const Qt::TextElideMode elide = line + 1 == page.Caption.size() ? Qt::ElideMiddle : Qt::ElideRight;
        // The point's y is the text's baseline, not its top edge.
        painter.drawText(QPointF(page.CaptionLeftMm * dotsPerMm, baseline * dotsPerMm),
                         metrics.elidedText(text, elide, room));
        baseline += page.CaptionLineMm;
    }
    painter.restore();
}

namespace {

void WritePdfPage(const PrintPage& page, const QString& path, const ShareSet& shares)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block matters: the painter is destroyed first, then the writer, which
        // completes the PDF before its bytes are handed on.
        QPdfWriter writer(&buffer);
        writer.setResolution(PdfDotsPerInch);
        writer.setPageSize(QPageSize(QSizeF(page.WidthMm, page.HeightMm), QPageSize::Millimeter));
        // With no margins the painter's origin is the corner of the sheet, where the page's
        // coordinates start.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        writer.setCreator(QStringLiteral("Faxe"));
        QPainter painter(&writer);
        // 1200 / 25.4 is about 47.24 dots per millimetre, so a 0.5 mm subpixel is about 23.6 dots
        // wide.
        PaintPrintPage(painter, page, PdfDotsPerInch / MmPerInch);
    }
    Replace(path, bytes, shares);
}

} // namespace

// The picture's Pixels must not be null, here as in PrintPicture: both dereference it unchecked.
void WritePdfFile(const PagePicture& picture, double subpixelMm, const QString& path, const ShareSet& shares)
{
    WritePdfPage(LayOutPrintPage(*picture.Pixels, picture.Cols, picture.Rows, subpixelMm, picture.Caption), path,
                 shares);
}

void PrintPicture(const PagePicture& picture, double subpixelMm, QPrinter& printer, const ShareSet& shares)
{
    // The whole sheet including its margins, matching the full-page mode PrintOnPrinter sets.
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter);
    const PrintPage page = LayOutPrintPage(*picture.Pixels, picture.Cols, picture.Rows, subpixelMm, picture.Caption,
                                           paper.width(), paper.height());
    // A printer would cut off what is beyond the paper, and with it the
    // marks the foil is laid by: said before any paper is used.
    if (!FitsOnPaper(page)) {
        const auto [width, height] = PaperNeeded(page);
        // The needed size is rounded up, so 210.2 mm is reported as 211; rounding to the nearest
        // would name a paper that is still too small.
        const auto mm = [](double value) { return QString::number(std::ceil(value)); };
        const QString message =
            QStringLiteral("Das Papier (%1 × %2 mm) ist zu klein für das Bild mit %3 mm je Subpixel: es braucht "
                           "mindestens %4 × %5 mm. Bitte größeres Papier oder kleinere Subpixel wählen")
                .arg(QString::number(std::round(paper.width())), QString::number(std::round(paper.height())),
                     QString::fromStdString(GermanMillimetres(page.SubpixelMm)), mm(width), mm(height));
        // A refusal of the program's own, not an I/O error.
        throw EInOutError(InOutCode::PaperTooSmall, message.toStdString());
    }
    if (printer.outputFormat() == QPrinter::PdfFormat)
        WritePdfPage(page, printer.outputFileName(), shares);
    else
        PrintOnPrinter(printer, page);
}

void PrintOnPrinter(QPrinter& printer, const PrintPage& page)
{
    // Set before the painter starts, so that its origin is the corner of the paper and not of the
    // printable area.
    printer.setFullPage(true);
    QPainter painter(&printer);
    PaintPrintPage(painter, page, printer.resolution() / MmPerInch);
}
