// Qt's own texts in German whatever the locale: the test runs under the C
// locale, with Qt's German translations installed as the program installs
// them.

#include "GermanTranslations.h"
#include "OutputDialogs.h"
#include "RememberNothing.h"
#include "ShareFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QPrinter>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Every text a dialog shows on its buttons, labels and tabs, mnemonics
// removed.
QStringList TextsOf(const QDialog& dialog)
{
    QStringList texts;
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (button->isVisibleTo(&dialog))
            texts.append(button->text());
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->isVisibleTo(&dialog))
            texts.append(label->text());
    for (const QTabWidget* tabs : dialog.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            texts.append(tabs->tabText(i));
    texts.replaceInStrings(QStringLiteral("&"), QString());
    texts.removeAll(QString());
    return texts;
}

// Runs `ask`, which opens a dialog, shows the first dialog that comes up to
// `look` and cancels it (and any other that follows).
void LookAtDialogOpenedBy(const std::function<void()>& ask, const std::function<void(const QDialog&)>& look)
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            if (!seen)
                look(*dialog);
            seen = true;
            dialog->reject();
        }
    });
    poll.start();
    ask();
}

// The texts of the first dialog `ask` opens.
QStringList TextsOfDialogOpenedBy(const std::function<void()>& ask)
{
    QStringList texts;
    LookAtDialogOpenedBy(ask, [&](const QDialog& dialog) { texts = TextsOf(dialog); });
    return texts;
}

} // namespace

class GermanDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void keyNamesAreGerman_data();
    void keyNamesAreGerman();
    void dialogsAreGerman_data();
    void dialogsAreGerman();
    void subpixelBoxIsWideEnoughForItsTitle();
};

void GermanDialogsTest::initTestCase()
{
    QCOMPARE(QLocale::system().language(), QLocale::C);
    // As the program does before its first dialog.
    RememberNothing();
    QVERIFY(InstallGermanTranslations(*QCoreApplication::instance()));
}

void GermanDialogsTest::keyNamesAreGerman_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("shown");
    QTest::newRow("zoom in") << QKeySequence(Qt::CTRL | Qt::Key_Plus) << QStringLiteral("Strg++");
    QTest::newRow("zoom out") << QKeySequence(Qt::CTRL | Qt::Key_Minus) << QStringLiteral("Strg+-");
    QTest::newRow("close") << QKeySequence(Qt::CTRL | Qt::Key_W) << QStringLiteral("Strg+W");
    QTest::newRow("menu") << QKeySequence(Qt::SHIFT | Qt::Key_F10) << QStringLiteral("Umschalt+F10");
}

void GermanDialogsTest::keyNamesAreGerman()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, shown);
    QCOMPARE(keys.toString(QKeySequence::NativeText), shown);
}

void GermanDialogsTest::dialogsAreGerman_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("german");
    QTest::addColumn<QStringList>("english");

    const QStringList fileEnglish{"Cancel", "Look in:", "Files of type:", "Open", "Save", "Choose", "File name:"};
    QTest::newRow("folder") << "folder" << QStringList{"Abbrechen", "Suchen in:"} << fileEnglish;
    QTest::newRow("PNG") << "PNG" << QStringList{"Abbrechen", "Speichern", "Suchen in:", "Dateiname:"} << fileEnglish;
    QTest::newRow("PDF size") << "PDF size" << QStringList{"Abbrechen"} << QStringList{"Cancel"};
    QTest::newRow("print") << "print" << QStringList{"Abbrechen", "Drucken", "Eigenschaften", "Optionen"}
                           << QStringList{"Cancel", "Print", "Copies:", "Options", "Properties"};
}

void GermanDialogsTest::dialogsAreGerman()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, german);
    QFETCH(QStringList, english);

    QPrinter printer;
    const std::string folder = QDir::currentPath().toStdString();
    const QStringList texts = TextsOfDialogOpenedBy([&] {
        if (dialog == QStringLiteral("folder"))
            AskShareFolder(nullptr, QDir::currentPath());
        else if (dialog == QStringLiteral("PNG"))
            AskPngFile(nullptr, folder, QStringLiteral("crypt1_fax.png"));
        else if (dialog == QStringLiteral("PDF size"))
            AskPdfFile(nullptr, folder, QStringLiteral("crypt1_fax.pdf"));
        else
            AskPrint(nullptr, printer, folder, QStringLiteral("crypt1_fax.pdf"));
    });
    QVERIFY(!texts.isEmpty());
    for (const QString& word : german)
        QVERIFY2(texts.contains(word), qPrintable(word + QStringLiteral(" is missing from ") + texts.join(u'|')));
    for (const QString& word : english)
        QVERIFY2(!texts.contains(word), qPrintable(word + QStringLiteral(" is shown: ") + texts.join(u'|')));
}

// The window frame writes the title beside its icon and three buttons, each
// about twice as wide as a line of text is high; a box narrower than that cuts the
// German title in the middle.
void GermanDialogsTest::subpixelBoxIsWideEnoughForItsTitle()
{
    QString title;
    int width = 0;
    int needed = 0;
    LookAtDialogOpenedBy(
        [] { QVERIFY(!AskPdfFile(nullptr, QDir::currentPath().toStdString(), QStringLiteral("crypt1_fax.pdf"))); },
        [&](const QDialog& dialog) {
            title = dialog.windowTitle();
            width = dialog.width();
            needed = dialog.fontMetrics().horizontalAdvance(title) + 4 * 2 * dialog.fontMetrics().height();
        });
    QCOMPARE(title, QStringLiteral("Als PDF speichern"));
    QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 wide, the title needs %2").arg(width).arg(needed)));
}

QTEST_MAIN(GermanDialogsTest)
#include "GermanDialogsTest.moc"
