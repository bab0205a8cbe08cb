// Drives the real window on Qt's offscreen platform from a temporary working
// folder whose ../faxe holds the share files, and compares everything the user
// sees and everything the store holds with WindowModel after every step.

#include "EInOutError.h"
#include "FaxApplication.h"
#include "FaxUnit.h"
#include "Folie.h"
#include "PixelFileWriter.h"
#include "RadioGroup.h"
#include "ShareReader.h"
#include "SampleFaxes.h"
#include "ShareLoading.h"
#include "ShareView.h"
#include "ErrorBoxWatcher.h"
#include "WindowModel.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// The title this test program's boxes carry: its file name is
// "FaxWindow.tests".
const QString OwnTitle = QStringLiteral("Faxwindow");

QRadioButton* Item(const TFaxForm& form, int share)
{
    for (auto* radio : form.ReferenzRadioGroup->findChildren<QRadioButton*>())
        if (radio->text() == QString::number(share))
            return radio;
    return nullptr;
}

TShareView* View(const TFaxForm& form, int share)
{
    const std::array<TShareView*, FaxCount> views{form.Fax1ShowImage, form.Fax2ShowImage, form.Fax3ShowImage,
                                                  form.Fax4ShowImage, form.Fax5ShowImage, form.Fax6ShowImage};
    return views[std::size_t(share - 1)];
}

QColor Background(const TFaxForm& form) { return form.palette().color(QPalette::Button); }

// The view's area as the window shows it, in device pixels.
QImage Shown(TFaxForm& form, int share)
{
    return form.grab(View(form, share)->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Empty when the view shows `expected` on screen; else where it does not.
// The picture covers the view's top-left 152 x 112 device pixels; the
// window's background shows wherever there is no picture.
QString Mismatch(TFaxForm& form, int share, const ViewPicture& expected)
{
    const QImage shown = Shown(form, share);
    const QRgb background = Background(form).rgb();
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            QRgb want = background;
            if (expected.Exists && x < ViewPicture::Width && y < ViewPicture::Height)
                want = expected.BlackAt(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            if (shown.pixel(x, y) != want)
                return QStringLiteral("view %1, device pixel (%2, %3): shows %4, expected %5")
                    .arg(share)
                    .arg(x)
                    .arg(y)
                    .arg(QColor(shown.pixel(x, y)).name(), QColor(want).name());
        }
    return {};
}

// The foil file as the core reads it, if it can be read.
std::optional<ShareFileContent> ReadBack(const std::string& path)
{
    FaxStore scratch;
    try {
        ReadShareFile(scratch, path, 1);
    } catch (const EInOutError&) {
        return std::nullopt;
    }
    return ShareFileContent{scratch.FaxPixels[1], scratch.FaxWidth, scratch.FaxHeight};
}

} // namespace

class FaxFormTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowIsLaidOutAsDesigned_data();
    void windowIsLaidOutAsDesigned();
    void controlsKeepTheirPlaceWhenTheWindowIsResized();
    void referenceFollowsOnlyTheUsersChoice();
    void focusStartsOnDifferenzenAndFollowsTheTabOrder();
    void sessions_data();
    void sessions();
    void viewsShowOneDevicePixelPerSubpixel();

private:
    // Writes the share files ("samples" at 152 x 112, "odd" the same shares at
    // 151 x 111), leaving out share `missing` or, for "folder", the folder.
    PerShare<std::optional<ShareFileContent>> WriteShares(const QString& kind, const QString& missing);
    // Starts the window as the program does and shows it.
    void Start();
    // Compares views, store and foil files with the model; empty when all agree.
    QString Disagreement() const;

    std::unique_ptr<QTemporaryDir> Root;
    QString PreviousDir;
    std::unique_ptr<TFaxForm> Form;
    WindowModel Model;
    std::map<int, PixelGrid> Foils;
};

void FaxFormTest::initTestCase()
{
    // A button face unlike the window colour, so that a check of the
    // background tells the two apart.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Button, QColor(0xd4, 0xd0, 0xc8));
    palette.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
    QApplication::setPalette(palette);
}

void FaxFormTest::init()
{
    Root = std::make_unique<QTemporaryDir>();
    QVERIFY(Root->isValid());
    QVERIFY(QDir(Root->path()).mkpath(QStringLiteral("work")));
    PreviousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(Root->filePath(QStringLiteral("work"))));
    // A fresh program start: the store all zero, no window yet.
    Store = FaxStore{};
    FaxForm = nullptr;
    Model = WindowModel{};
    Foils.clear();
}

void FaxFormTest::cleanup()
{
    Form.reset();
    FaxForm = nullptr;
    QDir::setCurrent(PreviousDir);
    Root.reset();
}

PerShare<std::optional<ShareFileContent>> FaxFormTest::WriteShares(const QString& kind, const QString& missing)
{
    PerShare<std::optional<ShareFileContent>> files;
    if (missing == QStringLiteral("folder"))
        return files;
    QDir(Root->path()).mkpath(QStringLiteral("faxe"));
    const SampleSet samples = MakeSampleSet();
    for (int share = 1; share <= FaxCount; ++share) {
        if (missing == QString::number(share))
            continue;
        ShareFileContent file{samples.Shares[share], MaxPixelCols, MaxPixelRows};
        if (kind == QStringLiteral("odd")) {
            file.Width = MaxPixelCols - 1;
            file.Height = MaxPixelRows - 1;
        }
        WritePixelFile(ShareFileName(share), file.Pixels, file.Width, file.Height);
        files[share] = file;
    }
    return files;
}

void FaxFormTest::Start()
{
    Form = CreateFaxForm();
    QCOMPARE(FaxForm, Form.get());
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
}

QString FaxFormTest::Disagreement() const
{
    for (int share = 1; share <= FaxCount; ++share) {
        if (QString wrong = Mismatch(*Form, share, Model.Views[share]); !wrong.isEmpty())
            return wrong;
        if (!(Store.FaxPixels[share] == Model.Pixels[share]) || !(Store.FaxBlocks[share] == Model.Blocks[share]))
            return QStringLiteral("share %1 loaded differently").arg(share);
        if (!(Store.DiffBlocks[share] == Model.Diff[share]))
            return QStringLiteral("difference slot %1 differs").arg(share);
    }
    if (Store.RefFax != Model.Ref)
        return QStringLiteral("RefFax is %1, expected %2").arg(Store.RefFax).arg(Model.Ref);
    if (Store.FaxWidth != Model.Width || Store.FaxHeight != Model.Height || Store.BlockCols != Model.BlockCols ||
        Store.BlockRows != Model.BlockRows)
        return QStringLiteral("sizes differ");
    for (const auto& [ref, foil] : Foils) {
        const std::optional<ShareFileContent> read = ReadBack(FolieFileName(ref));
        if (!read)
            return QStringLiteral("foil %1 cannot be read").arg(ref);
        const ShareFileContent& written = *read;
        if (written.Width != Model.Width || written.Height != Model.Height)
            return QStringLiteral("foil %1 has the size %2 x %3").arg(ref).arg(written.Width).arg(written.Height);
        for (int x = 0; x < Model.Width; ++x)
            for (int y = 0; y < Model.Height; ++y)
                if (written.Pixels(x, y) != foil(x, y))
                    return QStringLiteral("foil %1 differs at (%2, %3)").arg(ref).arg(x).arg(y);
    }
    return {};
}

void FaxFormTest::windowIsLaidOutAsDesigned_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");

    QTest::newRow("Fax1ShowImage") << "Fax1ShowImage" << QRect(8, 56, 152, 112) << "";
    QTest::newRow("Fax2ShowImage") << "Fax2ShowImage" << QRect(176, 56, 152, 112) << "";
    QTest::newRow("Fax3ShowImage") << "Fax3ShowImage" << QRect(344, 56, 152, 112) << "";
    QTest::newRow("Fax4ShowImage") << "Fax4ShowImage" << QRect(8, 184, 152, 112) << "";
    QTest::newRow("Fax5ShowImage") << "Fax5ShowImage" << QRect(176, 184, 152, 112) << "";
    QTest::newRow("Fax6ShowImage") << "Fax6ShowImage" << QRect(344, 184, 152, 112) << "";
    QTest::newRow("XorButton") << "XorButton" << QRect(264, 16, 67, 25) << "Differenzen";
    QTest::newRow("AndButton") << "AndButton" << QRect(336, 16, 73, 25) << "Und Vkn (alle)";
    QTest::newRow("ReferenzRadioGroup") << "ReferenzRadioGroup" << QRect(56, 8, 201, 33) << "Referenz-Fax";
    QTest::newRow("FolieButton") << "FolieButton" << QRect(416, 16, 75, 25) << "Folie erstellen";
    QTest::newRow("ResetButton") << "ResetButton" << QRect(8, 16, 41, 25) << "Reset";
}

void FaxFormTest::windowIsLaidOutAsDesigned()
{
    QFETCH(QString, control);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);

    WriteShares(QStringLiteral("samples"), {});
    Start();
    QCOMPARE(Form->windowTitle(), QStringLiteral("Fax (qel 05)"));
    QCOMPARE(Form->pos(), QPoint(198, 118));
    QCOMPARE(Form->size(), QSize(505, 314));
    QCOMPARE(Form->font().pixelSize(), 11);
    QCOMPARE(Form->font().families().value(0), QStringLiteral("MS Sans Serif"));

    const std::map<QString, QWidget*> controls{
        {"Fax1ShowImage", Form->Fax1ShowImage}, {"Fax2ShowImage", Form->Fax2ShowImage},
        {"Fax3ShowImage", Form->Fax3ShowImage}, {"Fax4ShowImage", Form->Fax4ShowImage},
        {"Fax5ShowImage", Form->Fax5ShowImage}, {"Fax6ShowImage", Form->Fax6ShowImage},
        {"XorButton", Form->XorButton},         {"AndButton", Form->AndButton},
        {"ReferenzRadioGroup", Form->ReferenzRadioGroup}, {"FolieButton", Form->FolieButton},
        {"ResetButton", Form->ResetButton},
    };
    QWidget* widget = controls.at(control);
    QCOMPARE(widget->parentWidget(), Form.get());
    QCOMPARE(widget->geometry(), geometry);
    QVERIFY(widget->isVisible());
    QVERIFY(widget->isEnabled());
    QCOMPARE(widget->font(), Form->font());
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QCOMPARE(button->text(), caption);
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
        QVERIFY(QKeySequence::mnemonic(button->text()).isEmpty());
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        QCOMPARE(group->title(), caption);
        QVERIFY(QKeySequence::mnemonic(group->title()).isEmpty());
        // Six items "1" to "6" in one row, left to right, item "1" selected.
        int previousLeft = -1;
        for (int share = 1; share <= FaxCount; ++share) {
            QRadioButton* item = Item(*Form, share);
            QVERIFY(item);
            QVERIFY(QKeySequence::mnemonic(item->text()).isEmpty());
            QCOMPARE(item->font(), Form->font());
            QCOMPARE(item->y(), Item(*Form, 1)->y());
            QVERIFY(item->x() > previousLeft);
            QVERIFY(group->contentsRect().contains(item->geometry()));
            QCOMPARE(item->isChecked(), share == 1);
            previousLeft = item->x();
        }
        QCOMPARE(group->findChildren<QRadioButton*>().size(), FaxCount);
    }
}

void FaxFormTest::controlsKeepTheirPlaceWhenTheWindowIsResized()
{
    WriteShares(QStringLiteral("samples"), {});
    Start();
    std::vector<QRect> designed;
    for (QWidget* child : Form->findChildren<QWidget*>())
        designed.push_back(child->geometry());
    for (const QSize size : {QSize(900, 700), QSize(200, 90)}) {
        Form->resize(size);
        QCOMPARE(Form->size(), size);
        std::size_t index = 0;
        for (QWidget* child : Form->findChildren<QWidget*>())
            QCOMPARE(child->geometry(), designed[index++]);
    }
    // Enlarged, the window shows more of its background to the right and below.
    Form->resize(900, 700);
    const QImage whole = Form->grab().toImage();
    QCOMPARE(whole.pixelColor(880, 680), Background(*Form));
    QCOMPARE(whole.pixelColor(2, 50), Background(*Form));
}

void FaxFormTest::referenceFollowsOnlyTheUsersChoice()
{
    TFaxForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The described selection is item "1" and fires nothing, so without the
    // creation handler RefFax keeps its start value.
    QVERIFY(Item(form, 1)->isChecked());
    QCOMPARE(form.ReferenzItemIndex(), 0);
    QCOMPARE(Store.RefFax, 0);
    QTest::mouseClick(Item(form, 1), Qt::LeftButton);
    QCOMPARE(Store.RefFax, 0);

    QTest::mouseClick(Item(form, 4), Qt::LeftButton);
    QCOMPARE(Store.RefFax, 4);
    // Arrow keys move the selection like a click.
    QTest::keyClick(Item(form, 4), Qt::Key_Right);
    QVERIFY(Item(form, 5)->isChecked());
    QCOMPARE(Store.RefFax, 5);
    // Nothing was drawn: a choice recomputes and redraws nothing.
    for (int share = 1; share <= FaxCount; ++share)
        QVERIFY(View(form, share)->Picture().isNull());
}

void FaxFormTest::focusStartsOnDifferenzenAndFollowsTheTabOrder()
{
    const auto files = WriteShares(QStringLiteral("samples"), {});
    Model.Start(files);
    Start();
    QApplication::setActiveWindow(Form.get());
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
    QCOMPARE(QApplication::focusWidget(), Form->XorButton);

    const std::vector<QWidget*> forward{Form->AndButton, Item(*Form, 1), Form->FolieButton, Form->ResetButton,
                                        Form->XorButton};
    for (QWidget* next : forward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), Form->ResetButton);

    // Space and Enter press the focused button.
    Form->XorButton->setFocus();
    QTest::keyClick(Form->XorButton, Qt::Key_Space);
    Model.Differenzen();
    QCOMPARE(Disagreement(), QString());
    Form->ResetButton->setFocus();
    QTest::keyClick(Form->ResetButton, Qt::Key_Return);
    Model.Reset();
    QCOMPARE(Disagreement(), QString());
    Form->XorButton->setFocus();
    QTest::keyClick(Form->XorButton, Qt::Key_Enter, Qt::KeypadModifier);
    Model.Differenzen();
    QCOMPARE(Disagreement(), QString());

    // Enter elsewhere presses nothing: no button is the default.
    Item(*Form, 1)->setFocus();
    QTest::keyClick(Item(*Form, 1), Qt::Key_Return);
    QCOMPARE(Disagreement(), QString());
}

void FaxFormTest::sessions_data()
{
    QTest::addColumn<QString>("files");
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("boxes");

    // Steps: X "Differenzen", A "Und Vkn (alle)", R "Reset", F "Folie
    // erstellen", 1 to 6 choose that reference, D remove the folder ../faxe.
    const QString notFound = QStringLiteral("Datei nicht gefunden.");
    const QString badName = QStringLiteral("Ungültiger Dateiname.");
    QTest::newRow("all six, then the commands in turn") << "samples" << "" << "X A F R" << QStringList{};
    QTest::newRow("AND before any difference") << "samples" << "" << "A F" << QStringList{};
    QTest::newRow("Differenzen twice") << "samples" << "" << "X X" << QStringList{};
    QTest::newRow("reference changed between AND commands") << "samples" << "" << "X A 2 A F" << QStringList{};
    QTest::newRow("reference changed before the foil") << "samples" << "" << "X 2 F" << QStringList{};
    QTest::newRow("Reset after Differenzen") << "samples" << "" << "X R A F" << QStringList{};
    QTest::newRow("reference 4, then Reset") << "samples" << "" << "4 R X" << QStringList{};
    QTest::newRow("Differenzen, AND, Differenzen") << "samples" << "" << "X A X F" << QStringList{};
    QTest::newRow("foils of two references") << "samples" << "" << "3 X A F 5 X A F" << QStringList{};
    QTest::newRow("odd sizes leave the last column and row") << "odd" << "" << "X A F R" << QStringList{};
    QTest::newRow("share 1 missing") << "samples" << "1" << "R X A F" << QStringList{notFound};
    QTest::newRow("share 3 missing") << "samples" << "3" << "X A F 4 X R" << QStringList{notFound};
    QTest::newRow("folder missing") << "samples" << "folder" << "R X A F X" << QStringList{badName, badName};
    QTest::newRow("folder removed before the foil") << "samples" << "" << "X A D F X" << QStringList{badName};
}

void FaxFormTest::sessions()
{
    QFETCH(QString, files);
    QFETCH(QString, missing);
    QFETCH(QString, script);
    QFETCH(QStringList, boxes);

    ErrorBoxWatcher closer;
    Model.Start(WriteShares(files, missing));
    Start();
    QCOMPARE(Disagreement(), QString());
    bool folderExists = missing != QStringLiteral("folder");

    for (const QString& step : script.split(u' ')) {
        if (step == u'X') {
            QTest::mouseClick(Form->XorButton, Qt::LeftButton);
            Model.Differenzen();
        } else if (step == u'A') {
            QTest::mouseClick(Form->AndButton, Qt::LeftButton);
            Model.UndVkn();
        } else if (step == u'R') {
            QTest::mouseClick(Form->ResetButton, Qt::LeftButton);
            Model.Reset();
        } else if (step == u'F') {
            QTest::mouseClick(Form->FolieButton, Qt::LeftButton);
            if (folderExists)
                Foils[Model.Ref] = Model.Folie();
        } else if (step == u'D') {
            std::filesystem::remove_all("../faxe");
            folderExists = false;
            Foils.clear();
        } else {
            QTest::mouseClick(Item(*Form, step.toInt()), Qt::LeftButton);
            Model.Select(step.toInt());
        }
        const QString wrong = Disagreement();
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("after %1: %2").arg(step, wrong)));
    }

    QStringList texts;
    for (const SeenBox& box : closer.Take()) {
        texts.append(box.Text);
        QCOMPARE(box.Title, OwnTitle);
        QCOMPARE(box.Icon, QMessageBox::Critical);
        QCOMPARE(box.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.ButtonCount, 1);
    }
    QCOMPARE(texts, boxes);
}

void FaxFormTest::viewsShowOneDevicePixelPerSubpixel()
{
    // Also run with QT_SCALE_FACTOR=2, where a logical pixel is two device
    // pixels wide and the picture covers a quarter of its view.
    Model.Start(WriteShares(QStringLiteral("samples"), {}));
    Start();
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        QCOMPARE(Form->devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    QTest::mouseClick(Form->XorButton, Qt::LeftButton);
    Model.Differenzen();
    QCOMPARE(Shown(*Form, 2).size(), QSize(152, 112) * Form->devicePixelRatio());
    QCOMPARE(Disagreement(), QString());
}

QTEST_MAIN(FaxFormTest)
#include "FaxFormTest.moc"
