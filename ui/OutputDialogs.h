#pragma once

#include <QString>

#include <optional>

class QPrinter;
class QWidget;

// The dialogs behind the menu items that save and print. They only ask: the
// item then hands the answer to the function that writes or prints, the
// one the tests call with an answer of their own.

// Asks for a PNG file name, `suggestedName` proposed; a name typed without a
// suffix gets ".png". Empty when the user cancels.
QString AskPngFile(QWidget* parent, const QString& suggestedName);

// The answer of "Als PDF speichern": where, and how large a subpixel is.
struct PdfFileChoice {
    QString Path;
    double SubpixelMm = 0;
};

// Asks for the size of a subpixel, then for a PDF file name (".pdf" added as
// for PNG). None when the user cancels either.
std::optional<PdfFileChoice> AskPdfFile(QWidget* parent, const QString& suggestedName);

// The system's print dialog for `printer`, the subpixel size on an extra tab
// of it; that size when the user prints, none when the user cancels.
std::optional<double> AskPrint(QWidget* parent, QPrinter& printer);

// The object name of the subpixel size field on the print dialog's tab.
inline constexpr const char* SubpixelSizeFieldName = "SubpixelSize";
