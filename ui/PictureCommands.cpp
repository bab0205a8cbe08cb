#include "PictureCommands.h"

#include "PictureFiles.h"
#include "PrintPage.h"
#include "ShareGuard.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

namespace {

const QString SubpixelLabel = QStringLiteral("Größe eines Subpixels in mm:");

// Qt's own save dialog, whatever the platform offers: it asks before a file
// is replaced and adds `suffix` to a name typed without one. Empty when the
// user cancels.
QString AskFileName(QWidget* parent, const QString& title, const QString& suggestedName, const QString& filter,
                    const QString& suffix)
{
    QFileDialog dialog(parent, title, suggestedName, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

// Before it closes, Qt's print dialog tries the file named in its field by
// opening it for appending, which never returns for a FIFO without a reader.
// A name that stands for something other than a regular file or a folder is
// spared that check (Qt skips the field while it is disabled); the write
// path then judges it as it judges every output of the window. The button
// box tells of the click before it tells Qt to check.
void SpareSpecialFilesQtsCheck(QPrintDialog& dialog)
{
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    if (!field || !buttons)
        return;
    QObject::connect(buttons, &QDialogButtonBox::clicked, field, [&dialog, field, buttons](QAbstractButton* button) {
        if (buttons->buttonRole(button) != QDialogButtonBox::AcceptRole || !field->isEnabled())
            return;
        const QFileInfo named(field->text());
        if (!named.exists() || named.isFile() || named.isDir())
            return;
        field->setEnabled(false);
        // Should the dialog stay open after all, the field is the user's again.
        QTimer::singleShot(0, field, [&dialog, field] {
            if (dialog.isVisible())
                field->setEnabled(true);
        });
    });
}

} // namespace

void SavePngWithDialog(QWidget* parent, const QImage& picture, const QString& suggestedName,
                       const std::string& openFolder)
{
    const QString path = AskFileName(parent, QStringLiteral("Bild speichern"), suggestedName,
                                     QStringLiteral("PNG-Bilder (*.png)"), QStringLiteral("png"));
    if (path.isEmpty())
        return;
    RefuseShareOf(openFolder, path);
    WritePngFile(picture, path);
}

void SavePdfWithDialog(QWidget* parent, const PixelGrid& pixels, int cols, int rows, const std::string& caption,
                       const QString& suggestedName, const std::string& openFolder)
{
    bool ok = false;
    const double size = QInputDialog::getDouble(parent, QStringLiteral("Als PDF speichern"), SubpixelLabel,
                                                DefaultSubpixelMm, MinSubpixelMm, MaxSubpixelMm, 2, &ok);
    if (!ok)
        return;
    const QString path = AskFileName(parent, QStringLiteral("Als PDF speichern"), suggestedName,
                                     QStringLiteral("PDF-Dokumente (*.pdf)"), QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
    RefuseShareOf(openFolder, path);
    WritePdfFile(LayOutPrintPage(pixels, cols, rows, size, caption), path);
}

void PrintWithDialog(QWidget* parent, const PixelGrid& pixels, int cols, int rows, const std::string& caption,
                     const std::string& openFolder)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Drucken"));

    auto* sizeTab = new QWidget;
    sizeTab->setWindowTitle(QStringLiteral("Größe"));
    auto* sizeField = new QDoubleSpinBox(sizeTab);
    sizeField->setObjectName(QString::fromLatin1(SubpixelSizeFieldName));
    sizeField->setAccessibleName(SubpixelLabel);
    sizeField->setRange(MinSubpixelMm, MaxSubpixelMm);
    sizeField->setDecimals(2);
    sizeField->setSingleStep(0.05);
    sizeField->setValue(DefaultSubpixelMm);
    auto* form = new QFormLayout(sizeTab);
    form->addRow(SubpixelLabel, sizeField);
    dialog.setOptionTabs({sizeTab});
    SpareSpecialFilesQtsCheck(dialog);

    if (dialog.exec() != QDialog::Accepted)
        return;
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter);
    const PrintPage page = LayOutPrintPage(pixels, cols, rows, sizeField->value(), caption, paper.width(),
                                           paper.height());
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // Printed to a file, the page is written as "Als PDF speichern"
        // writes it: whole or not at all. Qt's printer would write into the
        // file in place and say nothing when the disk is full.
        const QString path = printer.outputFileName();
        RefuseShareOf(openFolder, path);
        WritePdfFile(page, path);
        return;
    }
    PrintOnPrinter(printer, page);
}
