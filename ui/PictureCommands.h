#pragma once

#include "FaxStore.h"

#include <QImage>
#include <QString>

#include <string>

class QWidget;

// The file and print dialogs behind the menu items. Each asks, and on
// consent writes or prints through the functions of PictureFiles, which the
// tests call directly with a chosen path.

// Asks for a PNG file name, `suggestedName` proposed, and writes `picture`.
void SavePngWithDialog(QWidget* parent, const QImage& picture, const QString& suggestedName);

// Asks for the size of a subpixel and a PDF file name, then writes cols x
// rows cells of `pixels` as a page at that size with `caption` under it.
void SavePdfWithDialog(QWidget* parent, const PixelGrid& pixels, int cols, int rows, const std::string& caption,
                       const QString& suggestedName);

// The same page through the system's print dialog, the subpixel size on an
// extra tab of it.
void PrintWithDialog(QWidget* parent, const PixelGrid& pixels, int cols, int rows, const std::string& caption);

// The object name of the subpixel size field on the print dialog's tab.
inline constexpr const char* SubpixelSizeFieldName = "SubpixelSize";
