#include "OutputDialogs.h"

#include "PrintPage.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

namespace {

QString SubpixelLabel()
{
    return QStringLiteral("Größe eines Subpixels in mm:");
}

// Numbers as a German user writes them, whatever the system's locale: as
// the page's caption writes them ("0,5 mm je Subpixel").
QLocale FieldLocale()
{
    QLocale german(QLocale::German, QLocale::Germany);
    german.setNumberOptions(QLocale::OmitGroupSeparator);
    return german;
}

// Room the window frame takes beside the title: its icon and buttons.
constexpr int TitleBarRoom = 160;

// The size per subpixel, asked in a small box. Sized by its one-line label
// alone, the box would be narrower than its title, which the window frame
// then cuts in the middle ("Als PD…ichern"); so it is made wide enough for
// the title beside the frame's buttons. Empty when the user cancels.
std::optional<double> AskSubpixelMm(QWidget* parent, const QString& title)
{
    QInputDialog dialog(parent);
    dialog.setLocale(FieldLocale());
    dialog.setWindowTitle(title);
    dialog.setLabelText(SubpixelLabel());
    dialog.setInputMode(QInputDialog::DoubleInput);
    dialog.setDoubleRange(MinSubpixelMm, MaxSubpixelMm);
    dialog.setDoubleDecimals(2);
    dialog.setDoubleValue(DefaultSubpixelMm);
    // The box takes its width from its contents, so the label is widened.
    const int titleWidth = dialog.fontMetrics().horizontalAdvance(title) + TitleBarRoom;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        label->setMinimumWidth(titleWidth);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.doubleValue();
}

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

// Qt's print dialog proposes "print.pdf" in the home or working folder for
// printing to a file. Naming the file on the printer would choose printing
// to a file as well, so the dialog's field is given the name instead, once
// the dialog has filled it in as it shows.
void ProposeFileName(QPrintDialog& dialog, const QString& path)
{
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!field)
        return;
    field->setText(path);
    QTimer::singleShot(0, field, [field, path] { field->setText(path); });
}

} // namespace

QString SuggestedPath(const std::string& folder, const QString& name)
{
    const QString shares = QFileInfo(QFile::decodeName(folder.c_str())).absoluteFilePath();
    return QDir::cleanPath(shares) + u'/' + name;
}

QString AskPngFile(QWidget* parent, const std::string& folder, const QString& suggestedName)
{
    return AskFileName(parent, QStringLiteral("Bild speichern"), SuggestedPath(folder, suggestedName),
                       QStringLiteral("PNG-Bilder (*.png)"), QStringLiteral("png"));
}

QString AskPictureFile(QWidget* parent, const std::string& folder, const QString& title)
{
    // Qt's own dialog, as for every file the window asks for.
    QFileDialog dialog(parent, title, SuggestedPath(folder, QString()),
                       QStringLiteral("Bilder (*.tif *.tiff *.png *.jpg *.jpeg *.pbm *.pgm *.ppm);;Alle Dateien (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

std::optional<PdfFileChoice> AskPdfFile(QWidget* parent, const std::string& folder, const QString& suggestedName)
{
    const std::optional<double> size = AskSubpixelMm(parent, QStringLiteral("Als PDF speichern"));
    if (!size)
        return std::nullopt;
    const QString path = AskFileName(parent, QStringLiteral("Als PDF speichern"), SuggestedPath(folder, suggestedName),
                                     QStringLiteral("PDF-Dokumente (*.pdf)"), QStringLiteral("pdf"));
    if (path.isEmpty())
        return std::nullopt;
    return PdfFileChoice{path, *size};
}

std::optional<double> AskPrint(QWidget* parent, QPrinter& printer, const std::string& folder,
                               const QString& suggestedName)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Drucken"));

    auto* sizeTab = new QWidget;
    sizeTab->setWindowTitle(QStringLiteral("Größe"));
    auto* sizeField = new QDoubleSpinBox(sizeTab);
    sizeField->setLocale(FieldLocale());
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
    ProposeFileName(dialog, SuggestedPath(folder, suggestedName));

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return sizeField->value();
}
