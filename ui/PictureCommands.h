#pragma once

#include "FaxStore.h"

#include <QImage>
#include <QString>

#include <string>

class QWidget;

// The file and print dialogs behind the menu items. Each asks, and on
// consent writes or prints through the functions of PictureFiles, which the
// tests call directly with a chosen path. A file chosen is never one of the
// shares of `openFolder`, the folder the window has open: that choice ends
// with EInOutError and writes nothing.

// Asks for a PNG file name, `suggestedName` proposed, and writes `picture`;
// a name typed without a suffix gets ".png".
void SavePngWithDialog(QWidget* parent, const QImage& picture, const QString& suggestedName,
                       const std::string& openFolder);

// Asks for the size of a subpixel and a PDF file name (".pdf" added as for
// PNG), then writes cols x rows cells of `pixels` as a page at that size with
// `caption` under it.
void SavePdfWithDialog(QWidget* parent, const PixelGrid& pixels, int cols, int rows, const std::string& caption,
                       const QString& suggestedName, const std::string& openFolder);

// The same page through the system's print dialog, the subpixel size on an
// extra tab of it. Printed to a file, the page is written as by
// SavePdfWithDialog, on the paper chosen in the dialog.
void PrintWithDialog(QWidget* parent, const PixelGrid& pixels, int cols, int rows, const std::string& caption,
                     const std::string& openFolder);

// The object name of the subpixel size field on the print dialog's tab.
inline constexpr const char* SubpixelSizeFieldName = "SubpixelSize";
