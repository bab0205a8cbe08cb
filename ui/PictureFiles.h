#pragma once

#include "FaxStore.h"
#include "PrintPage.h"

#include <QImage>
#include <QString>

class QPainter;
class QPrinter;

// Pictures and pages as files and on paper. Every file goes through
// ReplaceFile without waiting, so a failure raises EInOutError and never
// leaves half a file, and a FIFO or device that would block is refused.

// cols x rows cells of `pixels`, one picture pixel each, black where true.
QImage BlackWhiteImage(const PixelGrid& pixels, int cols, int rows);

// `picture` with every pixel repeated as a scale x scale square, no smoothing.
QImage Enlarged(const QImage& picture, int scale);

void WritePngFile(const QImage& picture, const QString& path);

// Draws `page` with its top-left corner at the painter's origin, at
// dotsPerMm device pixels per millimetre.
void PaintPrintPage(QPainter& painter, const PrintPage& page, double dotsPerMm);

// `page` as a one-page PDF of the page's size.
void WritePdfFile(const PrintPage& page, const QString& path);

// `page` on a printer, its top-left corner at the paper's.
void PrintOnPrinter(QPrinter& printer, const PrintPage& page);
