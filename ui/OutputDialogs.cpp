#include "OutputDialogs.h"

#include "PrintPage.h"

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

QString SubpixelLabel() { return QStringLiteral("Größe eines Subpixels in mm:"); }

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

QString AskPngFile(QWidget* parent, const QString& suggestedName)
{
    return AskFileName(parent, QStringLiteral("Bild speichern"), suggestedName, QStringLiteral("PNG-Bilder (*.png)"),
                       QStringLiteral("png"));
}

std::optional<PdfFileChoice> AskPdfFile(QWidget* parent, const QString& suggestedName)
{
    bool ok = false;
    const double size = QInputDialog::getDouble(parent, QStringLiteral("Als PDF speichern"), SubpixelLabel(),
                                                DefaultSubpixelMm, MinSubpixelMm, MaxSubpixelMm, 2, &ok);
    if (!ok)
        return std::nullopt;
    const QString path = AskFileName(parent, QStringLiteral("Als PDF speichern"), suggestedName,
                                     QStringLiteral("PDF-Dokumente (*.pdf)"), QStringLiteral("pdf"));
    if (path.isEmpty())
        return std::nullopt;
    return PdfFileChoice{path, size};
}

std::optional<double> AskPrint(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Drucken"));

    auto* sizeTab = new QWidget;
    sizeTab->setWindowTitle(QStringLiteral("Größe"));
    auto* sizeField = new QDoubleSpinBox(sizeTab);
    sizeField->setObjectName(QString::fromLatin1(SubpixelSizeFieldName));
    sizeField->setAccessibleName(SubpixelLabel());
    sizeField->setRange(MinSubpixelMm, MaxSubpixelMm);
    sizeField->setDecimals(2);
    sizeField->setSingleStep(0.05);
    sizeField->setValue(DefaultSubpixelMm);
    auto* form = new QFormLayout(sizeTab);
    form->addRow(SubpixelLabel(), sizeField);
    dialog.setOptionTabs({sizeTab});
    SpareSpecialFilesQtsCheck(dialog);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return sizeField->value();
}
