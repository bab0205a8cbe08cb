#pragma once

#include <QString>

#include <optional>
#include <string>

class QPrinter;
class QWidget;

// The dialogs behind the menu items that save and print. They only ask: the
// item then hands the answer to the function that writes or prints, the
// one the tests call with an answer of their own.

// Asks for a PNG file name, `suggestedName` proposed in `folder`, the share
// folder the window has open; a name typed without a suffix gets ".png".
// Empty when the user cancels.
QString AskPngFile(QWidget* parent, const std::string& folder, const QString& suggestedName);

// Asks, under `title`, for a picture of a share's page to read (TIFF, PNG,
// JPEG, PBM, PGM, PPM), starting in `folder`; empty when the user cancels.
QString AskPictureFile(QWidget* parent, const std::string& folder, const QString& title);

// The answer of "Als PDF speichern": where, and how large a subpixel is.
struct PdfFileChoice {
    QString Path;
    double SubpixelMm = 0;
};

// Asks for the size of a subpixel, then for a PDF file name in `folder`
// (".pdf" added as for PNG). None when the user cancels either.
std::optional<PdfFileChoice> AskPdfFile(QWidget* parent, const std::string& folder, const QString& suggestedName);

// The system's print dialog for `printer`, the subpixel size on an extra tab
// of it; printed to a file, `suggestedName` in `folder` is proposed. That
// size when the user prints, none when the user cancels.
std::optional<double> AskPrint(QWidget* parent, QPrinter& printer, const std::string& folder,
                               const QString& suggestedName);

// Where the dialogs propose `name`: in `folder`, made absolute.
QString SuggestedPath(const std::string& folder, const QString& name);

// The object name of the subpixel size field on the print dialog's tab.
inline constexpr const char* SubpixelSizeFieldName = "SubpixelSize";
