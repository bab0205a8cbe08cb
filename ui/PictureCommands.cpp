#include "PictureCommands.h"

#include "PictureFiles.h"
#include "PrintPage.h"

#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QInputDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {

const QString SubpixelLabel = QStringLiteral("Größe eines Subpixels in mm:");

} // namespace

void SavePngWithDialog(QWidget* parent, const QImage& picture, const QString& suggestedName)
{
    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Bild speichern"), suggestedName,
                                                      QStringLiteral("PNG-Bilder (*.png)"));
    if (!path.isEmpty())
        WritePngFile(picture, path);
}

void SavePdfWithDialog(QWidget* parent, const PixelGrid& pixels, int cols, int rows, const std::string& caption,
                       const QString& suggestedName)
{
    bool ok = false;
    const double size = QInputDialog::getDouble(parent, QStringLiteral("Als PDF speichern"), SubpixelLabel,
                                                DefaultSubpixelMm, MinSubpixelMm, MaxSubpixelMm, 2, &ok);
    if (!ok)
        return;
    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Als PDF speichern"), suggestedName,
                                                      QStringLiteral("PDF-Dokumente (*.pdf)"));
    if (!path.isEmpty())
        WritePdfFile(LayOutPrintPage(pixels, cols, rows, size, caption), path);
}

void PrintWithDialog(QWidget* parent, const PixelGrid& pixels, int cols, int rows, const std::string& caption)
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

    if (dialog.exec() != QDialog::Accepted)
        return;
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter);
    PrintOnPrinter(printer,
                   LayOutPrintPage(pixels, cols, rows, sizeField->value(), caption, paper.width(), paper.height()));
}
