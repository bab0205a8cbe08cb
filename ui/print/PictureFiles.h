#pragma once

#include "FaxStore.h"
#include "PrintPage.h"

#include <QImage>
#include <QString>

#include <memory>
#include <string>

class QPainter;
class QPrinter;
class ShareSet;

// Pictures and pages as files and on paper. Every file goes through
// ReplaceFile without waiting, so a failure raises EInOutError and never
// leaves half a file, and a FIFO or device that would block is refused.
// No file is ever written over a share of `shares`, the set the window has
// open (RefuseShareOf): that raises EInOutError and writes nothing.

// A picture as it goes on paper: cols x rows cells of `Pixels` (true =
// black) with `Caption` under them.
struct PagePicture {
    std::unique_ptr<const PixelGrid> Pixels;
    int Cols = 0;
    int Rows = 0;
    PageCaption Caption;
};

// The black pixels of `picture` as a grid (true = black), its size clamped
// to the grid's.
std::unique_ptr<PixelGrid> PixelsOf(const QImage& picture);

// cols x rows cells of `pixels`, one picture pixel each, black where true.
QImage BlackWhiteImage(const PixelGrid& pixels, int cols, int rows);

// `picture` with every pixel repeated as a scale x scale square, no smoothing.
QImage Enlarged(const QImage& picture, int scale);

void WritePngFile(const QImage& picture, const QString& path, const ShareSet& shares);

// Draws `page` with its top-left corner at the painter's origin, at
// dotsPerMm device pixels per millimetre. A caption line too wide for the
// paper is shortened with "…", the folder's in its middle.
void PaintPrintPage(QPainter& painter, const PrintPage& page, double dotsPerMm);

// `picture` on an A4 page, each subpixel subpixelMm square, as a one-page PDF.
void WritePdfFile(const PagePicture& picture, double subpixelMm, const QString& path, const ShareSet& shares);

// `picture` on the paper `printer` has, laid out as for the PDF file.
// Printed to a file, the page is written as WritePdfFile writes it: whole
// or not at all. Qt's printer would write into the file in place and say
// nothing when the disk is full. A paper too small for the picture, its
// marks and caption at this size raises EInOutError saying what it needs,
// before anything is printed or written.
void PrintPicture(const PagePicture& picture, double subpixelMm, QPrinter& printer, const ShareSet& shares);

// `page` on a printer, its top-left corner at the paper's.
void PrintOnPrinter(QPrinter& printer, const PrintPage& page);
