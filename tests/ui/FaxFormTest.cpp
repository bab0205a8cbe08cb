// Drives the real window on Qt's offscreen platform from a temporary working
// folder whose ../faxe holds the share files, and compares everything the user
// sees and everything the store holds with WindowModel after every step.

#include "EInOutError.h"
#include "FaxApplication.h"
#include "FaxUnit.h"
#include "Foil.h"
#include "PixelFileWriter.h"
#include "RadioGroup.h"
#include "RememberNothing.h"
#include "ShareReader.h"
#include "SampleFaxes.h"
#include "ShareFolder.h"
#include "ShareLoading.h"
#include "ShareView.h"
#include "WindowChecks.h"
#include "WindowSteps.h"
#include "WorkFolders.h"

#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// The title this test program's boxes carry: its file name is
// "FaxWindow.tests".
const QString OwnTitle = QStringLiteral("Faxwindow");

QColor Background(const TFaxForm& form)
{
    return form.palette().color(QPalette::Button);
}

// The view's area as the window shows it, in device pixels.
QImage Shown(TFaxForm& form, int share)
{
    return form.grab(ShareView(form, share)->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Empty when the view shows `expected` on screen, filling the view; else
// where it does not. The window's background shows where there is no picture.
QString Mismatch(TFaxForm& form, int share, const ViewPicture& expected)
{
    return PictureMismatch(Shown(form, share), Background(form).rgb(), expected, share);
}

// What the screen shows of view `share`, in device pixels: the window's
// content as it was last painted for the screen, not a fresh rendering,
// which would show the view's picture whether or not the screen had
// followed it. (Qt's offscreen screen grab cuts a scaled window to its
// size in logical pixels, so the window's own buffer is read.)
QImage OnScreen(TFaxForm& form, int share)
{
    const auto* buffer = dynamic_cast<const QImage*>(form.backingStore()->paintDevice());
    if (!buffer)
        return {};
    const qreal ratio = form.devicePixelRatioF();
    const QRect area = ShareView(form, share)->geometry();
    return buffer
        ->copy(QRect(QPoint(qRound(area.x() * ratio), qRound(area.y() * ratio)),
                     QSize(qRound(area.width() * ratio), qRound(area.height() * ratio))))
        .convertToFormat(QImage::Format_RGB32);
}

// Empty when the screen shows every view's own picture, whatever it holds,
// filling the view, or the background where it holds none; else the first
// pixel that differs.
QString ScreenMismatch(TFaxForm& form)
{
    for (int share = 1; share <= FaxCount; ++share) {
        const QImage& picture = ShareView(form, share)->Picture();
        ViewPicture own;
        own.Exists = !picture.isNull();
        for (int y = 0; own.Exists && y < ViewPicture::Height; ++y)
            for (int x = 0; x < ViewPicture::Width; ++x)
                own.Black[std::size_t(y) * ViewPicture::Width + x] = picture.pixel(x, y) == qRgb(0, 0, 0);
        const QImage shown = OnScreen(form, share);
        const qreal ratio = form.devicePixelRatioF();
        if (shown.size() != QSize(qRound(TShareView::ViewWidth * ratio), qRound(TShareView::ViewHeight * ratio)))
            return QStringLiteral("view %1: no screen content of its size").arg(share);
        if (QString wrong = PictureMismatch(shown, Background(form).rgb(), own, share); !wrong.isEmpty())
            return wrong;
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

// Drags local `paths` onto the window over view 5 and drops them, as a file
// manager does, offering `actions` and proposing a move: "refused" when the
// window refuses the drag, "taken" when it takes both the drag and the drop
// as a copy.
QString Drop(TFaxForm& form, const QStringList& paths,
             Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction)
{
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(path.contains(u':') ? QUrl(path) : QUrl::fromLocalFile(QDir::current().absoluteFilePath(path)));
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = form.Fax5ShowImage->geometry().center();
    // Shift proposes a move.
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::ShiftModifier);
    enter.setAccepted(false);
    QApplication::sendEvent(&form, &enter);
    if (!enter.isAccepted())
        return QStringLiteral("refused");
    // What the file manager is told while the drag goes on.
    if (enter.dropAction() != Qt::CopyAction)
        return QStringLiteral("drag taken, not as a copy");
    // A file manager proposing a move must not be told the files moved.
    QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::ShiftModifier, QEvent::Drop);
    drop.setAccepted(false);
    QApplication::sendEvent(&form, &drop);
    // The folder is read once the drop is over.
    QCoreApplication::processEvents();
    if (!drop.isAccepted())
        return QStringLiteral("drag taken, drop refused");
    return drop.dropAction() == Qt::CopyAction ? QStringLiteral("taken") : QStringLiteral("taken, not as a copy");
}

// Answers the folder dialog as soon as it is up: notes its title and the
// folder it starts in, then types `answer` and presses Enter, or cancels it
// when `answer` is empty.
class FolderDialogAnswer {
public:
    explicit FolderDialogAnswer(QString answer)
        : Answer(std::move(answer))
    {
        Timer.setInterval(1);
        QObject::connect(&Timer, &QTimer::timeout, [this] { Poll(); });
        Timer.start();
    }

    int Seen = 0;
    QString Title;
    QString StartFolder;

private:
    void Poll()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            ++Seen;
            Title = dialog->windowTitle();
            StartFolder = dialog->directory().absolutePath();
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (Answer.isEmpty() || !name) {
                dialog->reject();
                continue;
            }
            name->setText(Answer);
            QTest::keyClick(name, Qt::Key_Return);
        }
    }

    QString Answer;
    QTimer Timer;
};

// Every file under `folder`, as paths relative to it.
QStringList FilesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    return files;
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
    void viewsAreFilledByTheirPicture();
    void opensTheFolderItIsGiven_data();
    void opensTheFolderItIsGiven();
    void folderDialogStartsInTheOpenFolderAndRemembersNothing();
    void choosingStartAsksForTheFolderAtOnce_data();
    void choosingStartAsksForTheFolderAtOnce();
    void dropsOfAnythingButOneFolderAreRefused_data();
    void dropsOfAnythingButOneFolderAreRefused();
    void windowsKeepTheirOwnShares();
    void screenShowsTheViewsAfterAFailedOpen_data();
    void screenShowsTheViewsAfterAFailedOpen();
    void withoutAFolderCommandsRefuseAndWriteNothing();
    void aPictureThatIsNoShareIsRefusedByName();

private:
    // Writes the share files ("samples" at 152 x 112, "odd" the same shares at
    // 151 x 111), leaving out share `missing` or, for "folder", the folder.
    PerShare<std::optional<ShareFileContent>> WriteShares(const QString& kind, const QString& missing);
    // Writes the sample shares in reverse order (share k holds sample 7 - k,
    // so they differ from those in ../faxe) into `folder`, leaving out share
    // `missing`, or the folder when `missing` is -1.
    PerShare<std::optional<ShareFileContent>> WriteOtherShares(const QString& folder, int missing);
    // Starts the window as the program does and shows it.
    void Start();
    // Makes the window active, as the user's click on it does.
    void Activate();
    // Compares views, store and foil files with the model; empty when all agree.
    QString Disagreement() const;
    // Runs `step` of a script (WindowSteps.h) in the window and the model,
    // noting the foil "Folie erstellen" writes while the share folder
    // exists; D removes the folder ../faxe.
    void RunStep(QChar step, bool& folderExists);

    std::optional<WorkFolders> Folders;
    std::optional<WorkingDirectory> InWork;
    std::unique_ptr<TFaxForm> Form;
    WindowModel Model;
    std::map<int, PixelGrid> Foils;
    std::string FoilFolder;
    // Where Qt would keep user settings, for the whole run.
    QTemporaryDir Settings;
};

void FaxFormTest::initTestCase()
{
    UseTellingPalette();
    QVERIFY(Settings.isValid());
    qputenv("XDG_CONFIG_HOME", Settings.path().toLocal8Bit());
    // As the program does before its first dialog.
    RememberNothing();
}

void FaxFormTest::init()
{
    Folders.emplace(std::string(QTest::currentTestFunction()) + "." +
                    (QTest::currentDataTag() ? QTest::currentDataTag() : ""));
    InWork.emplace(Folders->Work());
    Model = WindowModel{};
    Foils.clear();
    FoilFolder = DefaultShareFolder;
}

void FaxFormTest::cleanup()
{
    Form.reset();
    InWork.reset();
    Folders.reset();
}

PerShare<std::optional<ShareFileContent>> FaxFormTest::WriteShares(const QString& kind, const QString& missing)
{
    PerShare<std::optional<ShareFileContent>> files;
    if (missing == QStringLiteral("folder"))
        return files;
    std::filesystem::create_directories(Folders->Faxe());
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

PerShare<std::optional<ShareFileContent>> FaxFormTest::WriteOtherShares(const QString& folder, int missing)
{
    PerShare<std::optional<ShareFileContent>> files;
    if (missing == -1)
        return files;
    QDir().mkpath(folder);
    const SampleSet samples = MakeSampleSet();
    for (int share = 1; share <= FaxCount; ++share) {
        if (share == missing)
            continue;
        files[share] = ShareFileContent{samples.Shares[FaxCount + 1 - share], MaxPixelCols, MaxPixelRows};
        WritePixelFile(ShareFileName(share, QFile::encodeName(folder).toStdString()), files[share]->Pixels,
                       MaxPixelCols, MaxPixelRows);
    }
    return files;
}

void FaxFormTest::Activate()
{
    // Asking the window system works in an X server; the offscreen platform
    // only follows Qt's own notion.
    Form->activateWindow();
    QApplication::setActiveWindow(Form.get());
    QVERIFY(QTest::qWaitForWindowActive(Form.get(), WindowWaitMs));
}

void FaxFormTest::Start()
{
    Form = CreateFaxForm();
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form.get(), WindowWaitMs));
}

QString FaxFormTest::Disagreement() const
{
    for (int share = 1; share <= FaxCount; ++share) {
        if (QString wrong = Mismatch(*Form, share, Model.Views[share]); !wrong.isEmpty())
            return wrong;
    }
    if (QString wrong = StoreMismatch(Form->Store(), Model); !wrong.isEmpty())
        return wrong;
    for (const auto& [ref, foil] : Foils) {
        const std::optional<ShareFileContent> read = ReadBack(FoilFileName(ref, FoilFolder));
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

void FaxFormTest::RunStep(QChar step, bool& folderExists)
{
    if (step == u'D') {
        std::filesystem::remove_all("../faxe");
        folderExists = false;
        Foils.clear();
        return;
    }
    QAbstractButton* control = ControlFor(*Form, step);
    QVERIFY2(control, qPrintable(QStringLiteral("no command %1").arg(step)));
    QTest::mouseClick(control, Qt::LeftButton);
    Follow(Model, step);
    if (step == u'F' && folderExists)
        Foils[Model.Ref] = Model.Folie();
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
        {"Fax1ShowImage", Form->Fax1ShowImage},
        {"Fax2ShowImage", Form->Fax2ShowImage},
        {"Fax3ShowImage", Form->Fax3ShowImage},
        {"Fax4ShowImage", Form->Fax4ShowImage},
        {"Fax5ShowImage", Form->Fax5ShowImage},
        {"Fax6ShowImage", Form->Fax6ShowImage},
        {"XorButton", Form->XorButton},
        {"AndButton", Form->AndButton},
        {"ReferenzRadioGroup", Form->ReferenzRadioGroup},
        {"FolieButton", Form->FolieButton},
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
            QRadioButton* item = ReferenzItem(*Form, share);
            QVERIFY(item);
            QVERIFY(QKeySequence::mnemonic(item->text()).isEmpty());
            QCOMPARE(item->font(), Form->font());
            QCOMPARE(item->y(), ReferenzItem(*Form, 1)->y());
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
    QVERIFY(QTest::qWaitForWindowExposed(&form, WindowWaitMs));
    // The described selection is item "1" and fires nothing, so without the
    // creation handler RefFax keeps its start value.
    QVERIFY(ReferenzItem(form, 1)->isChecked());
    QCOMPARE(form.ReferenzItemIndex(), 0);
    QCOMPARE(form.Store().RefFax, 0);
    QTest::mouseClick(ReferenzItem(form, 1), Qt::LeftButton);
    QCOMPARE(form.Store().RefFax, 0);

    QTest::mouseClick(ReferenzItem(form, 4), Qt::LeftButton);
    QCOMPARE(form.Store().RefFax, 4);
    // Arrow keys move the selection like a click.
    QTest::keyClick(ReferenzItem(form, 4), Qt::Key_Right);
    QVERIFY(ReferenzItem(form, 5)->isChecked());
    QCOMPARE(form.Store().RefFax, 5);
    // Nothing was drawn: a choice recomputes and redraws nothing.
    for (int share = 1; share <= FaxCount; ++share)
        QVERIFY(ShareView(form, share)->Picture().isNull());
}

void FaxFormTest::focusStartsOnDifferenzenAndFollowsTheTabOrder()
{
    const auto files = WriteShares(QStringLiteral("samples"), {});
    Model.Start(files);
    Start();
    QApplication::setActiveWindow(Form.get());
    QVERIFY(QTest::qWaitForWindowActive(Form.get(), WindowWaitMs));
    QCOMPARE(QApplication::focusWidget(), Form->XorButton);

    const std::vector<QWidget*> forward{Form->AndButton, ReferenzItem(*Form, 1), Form->FolieButton, Form->ResetButton,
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
    ReferenzItem(*Form, 1)->setFocus();
    QTest::keyClick(ReferenzItem(*Form, 1), Qt::Key_Return);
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
    QTest::newRow("all six, then the commands in turn") << "samples"
                                                        << ""
                                                        << "X A F R" << QStringList{};
    QTest::newRow("AND before any difference") << "samples"
                                               << ""
                                               << "A F" << QStringList{};
    QTest::newRow("Differenzen twice") << "samples"
                                       << ""
                                       << "X X" << QStringList{};
    QTest::newRow("reference changed between AND commands") << "samples"
                                                            << ""
                                                            << "X A 2 A F" << QStringList{};
    QTest::newRow("reference changed before the foil") << "samples"
                                                       << ""
                                                       << "X 2 F" << QStringList{};
    QTest::newRow("Reset after Differenzen") << "samples"
                                             << ""
                                             << "X R A F" << QStringList{};
    QTest::newRow("reference 4, then Reset") << "samples"
                                             << ""
                                             << "4 R X" << QStringList{};
    QTest::newRow("Differenzen, AND, Differenzen") << "samples"
                                                   << ""
                                                   << "X A X F" << QStringList{};
    QTest::newRow("foils of two references") << "samples"
                                             << ""
                                             << "3 X A F 5 X A F" << QStringList{};
    QTest::newRow("odd sizes leave the last column and row") << "odd"
                                                             << ""
                                                             << "X A F R" << QStringList{};
    QTest::newRow("share 1 missing") << "samples"
                                     << "1"
                                     << "R X A F" << QStringList{notFound};
    QTest::newRow("share 3 missing") << "samples"
                                     << "3"
                                     << "X A F 4 X R" << QStringList{notFound};
    QTest::newRow("folder missing") << "samples"
                                    << "folder"
                                    << "R X A F X" << QStringList{badName, badName};
    QTest::newRow("folder removed before the foil") << "samples"
                                                    << ""
                                                    << "X A D F X" << QStringList{badName};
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
        RunStep(step.front(), folderExists);
        const QString wrong = Disagreement();
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("after %1: %2").arg(step, wrong)));
    }

    QCOMPARE(ErrorBoxMismatch(closer.Take(), boxes, OwnTitle), QString());
}

void FaxFormTest::viewsAreFilledByTheirPicture()
{
    // Also run with QT_SCALE_FACTOR 1.25, 1.5, 1.75 and 2: there each
    // subpixel is a block of whole device pixels, 2 x 2 at a factor of 2, 1
    // or 2 wide and high at the others, and every view is filled, never only
    // its top-left corner.
    Model.Start(WriteShares(QStringLiteral("samples"), {}));
    Start();
    const qreal ratio =
        qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
    QCOMPARE(Form->devicePixelRatio(), ratio);
    QCOMPARE(Disagreement(), QString());
    QTest::mouseClick(Form->XorButton, Qt::LeftButton);
    Model.Differenzen();
    for (int share = 1; share <= FaxCount; ++share)
        QCOMPARE(Shown(*Form, share).size(), QSize(qRound(152 * ratio), qRound(112 * ratio)));
    QCOMPARE(Disagreement(), QString());
    // A view's picture enlarged whole, as it is on the screen at 2: the same
    // subpixel in all four device pixels of its block.
    if (ratio == 2.0) {
        const QImage shown = Shown(*Form, 3);
        const QImage& picture = ShareView(*Form, 3)->Picture();
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                QCOMPARE(shown.pixel(x, y), picture.pixel(x / 2, y / 2));
    }
}

void FaxFormTest::opensTheFolderItIsGiven_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("missing");
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("failing");

    // `how`: "argument" starts the window with the path, "Ctrl+O" answers the
    // folder dialog with it, "drop" drops the paths. Paths are relative to
    // the working folder; `folder` gets the shares (`missing` as for
    // WriteOtherShares) and is the folder expected to open. `box` is the
    // designed message of the error box, if one is expected, and `failing`
    // the file it names in its second line. Opened by Ctrl+O or a drop, a
    // folder that fails does not open: the set of ../faxe stays.
    const QString notFound = QStringLiteral("Datei nicht gefunden.");
    const QString badName = QStringLiteral("Ungültiger Dateiname.");
    const QString other = QStringLiteral("../Faxe vom Über-Amt");
    const QStringList six{other + "/crypt1_fax.pbm", other + "/crypt2_fax.pbm", other + "/crypt3_fax.pbm",
                          other + "/crypt4_fax.pbm", other + "/crypt5_fax.pbm", other + "/crypt6_fax.pbm"};
    const QString none;
    QTest::newRow("argument: folder") << "argument" << other << 0 << QStringList{other} << none << none;
    QTest::newRow("argument: share file") << "argument" << other << 0 << QStringList{six[3]} << none << none;
    QTest::newRow("argument: name with a leading - and markup")
        << "argument"
        << "../-faxe <b>2</b>" << 0 << QStringList{"../-faxe <b>2</b>"} << none << none;
    QTest::newRow("argument: share 3 missing") << "argument" << other << 3 << QStringList{other} << notFound << six[2];
    QTest::newRow("argument: no such folder") << "argument" << other << -1 << QStringList{other} << badName << six[0];
    QTest::newRow("argument: no such file") << "argument"
                                            << "../faxe/crypt9_fax.pbm" << -1 << QStringList{"../faxe/crypt9_fax.pbm"}
                                            << badName << "../faxe/crypt9_fax.pbm/crypt1_fax.pbm";
    QTest::newRow("Ctrl+O: folder") << "Ctrl+O" << other << 0 << QStringList{other} << none << none;
    QTest::newRow("Ctrl+O: share 1 missing") << "Ctrl+O" << other << 1 << QStringList{other} << notFound << six[0];
    QTest::newRow("Ctrl+O: share 3 missing") << "Ctrl+O" << other << 3 << QStringList{other} << notFound << six[2];
    QTest::newRow("drop: folder") << "drop" << other << 0 << QStringList{other} << none << none;
    QTest::newRow("drop: share file") << "drop" << other << 0 << QStringList{six[1]} << none << none;
    QTest::newRow("drop: all six shares") << "drop" << other << 0 << six << none << none;
    QTest::newRow("drop: the open folder again") << "drop"
                                                 << "../faxe" << 0 << QStringList{"../faxe"} << none << none;
    QTest::newRow("drop: share 1 missing") << "drop" << other << 1 << QStringList{other} << notFound << six[0];
    QTest::newRow("drop: no such folder") << "drop" << other << -1 << QStringList{other} << badName << six[0];
}

void FaxFormTest::opensTheFolderItIsGiven()
{
    QFETCH(QString, how);
    QFETCH(QString, folder);
    QFETCH(int, missing);
    QFETCH(QStringList, given);
    QFETCH(QString, box);
    QFETCH(QString, failing);
    // The open set gives way only to a folder that was read.
    const bool keepsOpenSet = how != QStringLiteral("argument") && !box.isEmpty();

    ErrorBoxWatcher closer;
    const auto designed = WriteShares(QStringLiteral("odd"), {});
    const auto files = WriteOtherShares(folder, missing);
    if (how == QStringLiteral("argument")) {
        Model.Start(files);
        Form = CreateFaxForm(given.front());
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get(), WindowWaitMs));
    } else {
        // A session in ../faxe first, whose shares, differences and
        // pictures must all give way to those of the folder opened.
        Model.Start(designed);
        Start();
        // The designed start names no folder anywhere.
        for (int share = 1; share <= FaxCount; ++share)
            QCOMPARE(ShareView(*Form, share)->toolTip(), QString());
        QTest::mouseClick(ReferenzItem(*Form, 3), Qt::LeftButton);
        QTest::mouseClick(Form->XorButton, Qt::LeftButton);
        QTest::mouseClick(Form->AndButton, Qt::LeftButton);
        QCOMPARE(closer.Take().size(), 0);
        if (keepsOpenSet) {
            Model.Select(3);
            Model.Differenzen();
            Model.UndVkn();
        } else {
            Model = WindowModel{};
            Model.Start(files);
            Model.Select(3);
        }
        if (how == QStringLiteral("drop")) {
            QCOMPARE(Drop(*Form, given), QStringLiteral("taken"));
        } else {
            Activate();
            FolderDialogAnswer answer(QDir::current().absoluteFilePath(given.front()));
            QTest::keyClick(Form.get(), Qt::Key_O, Qt::ControlModifier);
            QCOMPARE(answer.Seen, 1);
        }
    }

    QStringList texts;
    for (const SeenBox& seen : closer.Take())
        texts.append(seen.Text);
    QCOMPARE(texts, box.isEmpty()
                        ? QStringList{}
                        : QStringList{box + u'\n' + QDir::cleanPath(QDir::current().absoluteFilePath(failing))});
    QCOMPARE(Disagreement(), QString());
    const QString opened = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    for (int share = 1; share <= FaxCount; ++share) {
        const QString tip = QTextDocumentFragment::fromHtml(ShareView(*Form, share)->toolTip()).toPlainText();
        if (keepsOpenSet) {
            // Still the designed start, which names no folder.
            QCOMPARE(tip, QString());
            QCOMPARE(ShareView(*Form, share)->accessibleDescription(),
                     QDir::cleanPath(
                         QDir::current().absoluteFilePath(QStringLiteral("../faxe/crypt%1_fax.pbm").arg(share))));
            continue;
        }
        const QString file = QStringLiteral("%1/crypt%2_fax.pbm").arg(opened).arg(share);
        QCOMPARE(tip, Form->ShareLoaded(share) ? file : file + QStringLiteral("\nnicht gelesen"));
        QCOMPARE(ShareView(*Form, share)->accessibleDescription(),
                 Form->ShareLoaded(share) ? file : file + QStringLiteral(", nicht gelesen"));
        QCOMPARE(Form->ShareLoaded(share), files[share].has_value() && (missing <= 0 || share < missing));
    }
    QCOMPARE(Form->windowTitle(), QStringLiteral("Fax (qel 05)"));
    QCOMPARE(Form->size(), QSize(505, 314));

    // The commands work on the new shares, and the foil goes to their
    // folder; or on the kept set, and into its folder.
    const QString foilFolder = keepsOpenSet ? QStringLiteral("../faxe") : folder;
    FoilFolder = QFile::encodeName(foilFolder).toStdString();
    bool folderExists = QFileInfo(foilFolder).isDir() && (keepsOpenSet || missing != -1);
    for (const QChar step : QStringLiteral("XAFR")) {
        RunStep(step, folderExists);
        const QString wrong = Disagreement();
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("after %1: %2").arg(step).arg(wrong)));
    }
    QCOMPARE(closer.Take().size(), folderExists ? 0 : 1);
    if (foilFolder != QStringLiteral("../faxe"))
        QVERIFY(!QFileInfo::exists(QString::fromStdString(FoilFileName(Model.Ref))));
    else if (keepsOpenSet)
        QVERIFY(!QFileInfo::exists(
            QString::fromStdString(FoilFileName(Model.Ref, QFile::encodeName(folder).toStdString()))));
}

// The start that asked for a folder and was cancelled: every command says
// that no folder is open, and nothing is written, not even beside ../faxe.
void FaxFormTest::withoutAFolderCommandsRefuseAndWriteNothing()
{
    ErrorBoxWatcher closer;
    WriteShares(QStringLiteral("samples"), {});
    {
        FolderDialogAnswer cancel({});
        Form = CreateChoosingFaxForm();
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get(), WindowWaitMs));
        QTRY_COMPARE_WITH_TIMEOUT(cancel.Seen, 1, WindowWaitMs);
    }
    const QStringList before = FilesUnder(QDir::current().absoluteFilePath(QStringLiteral("..")));
    for (QAbstractButton* command :
         {static_cast<QAbstractButton*>(Form->FolieButton), static_cast<QAbstractButton*>(Form->XorButton),
          static_cast<QAbstractButton*>(Form->AndButton), static_cast<QAbstractButton*>(Form->ResetButton)}) {
        QTest::mouseClick(command, Qt::LeftButton);
        QStringList texts;
        for (const SeenBox& box : closer.Take())
            texts.append(box.Text);
        QCOMPARE(texts, QStringList{QStringLiteral("Kein Faxordner geöffnet.")});
    }
    QCOMPARE(FilesUnder(QDir::current().absoluteFilePath(QStringLiteral(".."))), before);
    // The views still say how to open a folder.
    for (int share = 1; share <= FaxCount; ++share)
        QCOMPARE(ShareView(*Form, share)->Hint(), NoFolderHint());
}

// A file manager offers the window for every plain bitmap: one that is not
// a share is refused with what was expected, and opens nothing, though its
// folder holds the six shares.
void FaxFormTest::aPictureThatIsNoShareIsRefusedByName()
{
    ErrorBoxWatcher closer;
    WriteShares(QStringLiteral("samples"), {});
    const QString picture = QStringLiteral("../faxe/bild.pbm");
    QVERIFY(QFile::copy(QStringLiteral("../faxe/crypt2_fax.pbm"), picture));
    Model.Start({});
    Form = CreateFaxForm(picture);
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form.get(), WindowWaitMs));
    QStringList texts;
    for (const SeenBox& box : closer.Take())
        texts.append(box.Text);
    QCOMPARE(texts, QStringList{QStringLiteral("„bild.pbm“ ist keine der sechs Faxdateien.\n"
                                               "Erwartet wird ein Faxordner oder eine Datei darin: "
                                               "crypt1_fax.pbm bis crypt6_fax.pbm.")});
    QCOMPARE(StoreMismatch(Form->Store(), Model), QString());
    for (int share = 1; share <= FaxCount; ++share)
        QCOMPARE(ShareView(*Form, share)->Hint(), NoFolderHint());
}

void FaxFormTest::folderDialogStartsInTheOpenFolderAndRemembersNothing()
{
    ErrorBoxWatcher closer;
    // Without ../faxe the dialog starts in the working folder.
    Model.Start(WriteShares(QStringLiteral("samples"), QStringLiteral("folder")));
    Start();
    QCOMPARE(closer.Take().size(), 1);
    Activate();
    {
        FolderDialogAnswer cancel({});
        QTest::keyClick(Form.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(cancel.Seen, 1);
        QCOMPARE(cancel.Title, QStringLiteral("Faxordner öffnen"));
        QCOMPARE(cancel.StartFolder, QDir::currentPath());
    }
    // Cancelled, nothing is read and nothing changes.
    QCOMPARE(closer.Take().size(), 0);
    QCOMPARE(Disagreement(), QString());
    QCOMPARE(Form->Fax1ShowImage->toolTip(), QString());

    const QString other = QDir::cleanPath(QDir::current().absoluteFilePath(QStringLiteral("../andere Faxe")));
    Model.Start(WriteOtherShares(other, 0));
    // Qt's offscreen platform does not hand activation back after a dialog.
    Activate();
    {
        FolderDialogAnswer answer(other);
        QTest::keyClick(Form.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(answer.Seen, 1);
    }
    QCOMPARE(Disagreement(), QString());
    // Next time it starts in the folder open now.
    Activate();
    {
        FolderDialogAnswer cancel({});
        QTest::keyClick(Form.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(cancel.Seen, 1);
        QCOMPARE(cancel.StartFolder, other);
    }
    QCOMPARE(closer.Take().size(), 0);
    QCOMPARE(Disagreement(), QString());
    // Qt's file dialog left no settings behind.
    QCOMPARE(FilesUnder(Settings.path()), QStringList{});
}

void FaxFormTest::choosingStartAsksForTheFolderAtOnce_data()
{
    QTest::addColumn<QString>("designed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("missing");
    QTest::addColumn<QStringList>("boxes");

    // `designed`: what ../faxe holds ("samples", or "folder" for no
    // ../faxe); `answer` the folder chosen in the dialog, empty to cancel
    // it; `missing` as for WriteOtherShares.
    const QString other = QStringLiteral("../Faxe vom Über-Amt");
    QTest::newRow("cancelled beside ../faxe") << "samples" << QString() << 0 << QStringList{};
    QTest::newRow("cancelled without ../faxe") << "folder" << QString() << 0 << QStringList{};
    QTest::newRow("folder chosen") << "folder" << other << 0 << QStringList{};
    // A folder that fails to read opens nothing: the window stays as the
    // cancelled start leaves it, the box names the file.
    QTest::newRow("folder chosen, share 4 missing")
        << "samples" << other << 4 << QStringList{QStringLiteral("Datei nicht gefunden.")};
}

void FaxFormTest::choosingStartAsksForTheFolderAtOnce()
{
    QFETCH(QString, designed);
    QFETCH(QString, answer);
    QFETCH(int, missing);
    QFETCH(QStringList, boxes);

    ErrorBoxWatcher closer;
    WriteShares(QStringLiteral("samples"), designed == QStringLiteral("folder") ? QStringLiteral("folder") : QString());
    // Nothing of ../faxe is read: cancelled, the window stays empty.
    Model.Start({});
    const auto files =
        answer.isEmpty() ? decltype(WriteOtherShares(answer, missing)){} : WriteOtherShares(answer, missing);
    const bool opens = !answer.isEmpty() && missing == 0;
    if (opens)
        Model.Start(files);

    {
        FolderDialogAnswer dialog(answer.isEmpty() ? QString() : QDir::current().absoluteFilePath(answer));
        Form = CreateChoosingFaxForm();
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get(), WindowWaitMs));
        QTRY_COMPARE_WITH_TIMEOUT(dialog.Seen, 1, WindowWaitMs);
        QCOMPARE(dialog.Title, QStringLiteral("Faxordner öffnen"));
        QCOMPARE(dialog.StartFolder, designed == QStringLiteral("folder")
                                         ? QDir::currentPath()
                                         : QDir::cleanPath(QDir::current().absoluteFilePath("../faxe")));
    }

    QStringList texts;
    for (const SeenBox& box : closer.Take())
        texts.append(box.Text);
    // The designed message, and the file in a second line.
    for (QString& box : boxes)
        box += u'\n' + QDir::cleanPath(
                           QDir::current().absoluteFilePath(answer + QStringLiteral("/crypt%1_fax.pbm").arg(missing)));
    QCOMPARE(texts, boxes);
    if (!opens) {
        // Nothing read; the views say how to open a folder instead.
        QCOMPARE(StoreMismatch(Form->Store(), Model), QString());
        for (int share = 1; share <= FaxCount; ++share) {
            QCOMPARE(ShareView(*Form, share)->Hint(), NoFolderHint());
            // Not the plain background the model has for an empty view.
            QVERIFY(!Mismatch(*Form, share, Model.Views[share]).isEmpty());
        }
    } else {
        QCOMPARE(Disagreement(), QString());
        for (int share = 1; share <= FaxCount; ++share)
            QCOMPARE(ShareView(*Form, share)->Hint(), QString());
    }
    for (int share = 1; share <= FaxCount; ++share)
        QCOMPARE(ShareView(*Form, share)->Picture().isNull(), !opens);
    QCOMPARE(Form->windowTitle(), QStringLiteral("Fax (qel 05)"));
    QCOMPARE(Form->size(), QSize(505, 314));

    // The window works as after any start: Ctrl+O asks again.
    Activate();
    FolderDialogAnswer again({});
    QTest::keyClick(Form.get(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(again.Seen, 1);
    QCOMPARE(closer.Take().size(), 0);
}

void FaxFormTest::dropsOfAnythingButOneFolderAreRefused_data()
{
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<Qt::DropActions>("offered");

    const Qt::DropActions any = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QTest::newRow("web address") << QStringList{"https://example.org/crypt1_fax.pbm"} << any;
    QTest::newRow("files of two folders") << QStringList{"../faxe/crypt1_fax.pbm", "../Faxe vom Über-Amt"} << any;
    QTest::newRow("local and remote") << QStringList{"../Faxe vom Über-Amt", "sftp://host/faxe"} << any;
    QTest::newRow("no address at all") << QStringList{} << any;
    // Taken, it would tell the file manager that the folder moved.
    QTest::newRow("a folder offered only as a move")
        << QStringList{"../Faxe vom Über-Amt"} << Qt::DropActions(Qt::MoveAction);
}

void FaxFormTest::dropsOfAnythingButOneFolderAreRefused()
{
    QFETCH(QStringList, dropped);
    QFETCH(Qt::DropActions, offered);

    ErrorBoxWatcher closer;
    Model.Start(WriteShares(QStringLiteral("samples"), {}));
    WriteOtherShares(QStringLiteral("../Faxe vom Über-Amt"), 0);
    Start();
    QTest::mouseClick(Form->XorButton, Qt::LeftButton);
    Model.Differenzen();
    QCOMPARE(Drop(*Form, dropped, offered), QStringLiteral("refused"));
    QCOMPARE(closer.Take().size(), 0);
    QCOMPARE(Disagreement(), QString());
    QCOMPARE(Form->Fax1ShowImage->toolTip(), QString());
}

void FaxFormTest::windowsKeepTheirOwnShares()
{
    // Two windows at once, on ../faxe and on another folder: each holds and
    // shows its own shares and computes on them alone.
    Model.Start(WriteShares(QStringLiteral("samples"), {}));
    WindowModel other;
    other.Start(WriteOtherShares(QStringLiteral("../andere Faxe"), 0));
    Start();
    const std::unique_ptr<TFaxForm> second = CreateFaxForm(QStringLiteral("../andere Faxe"));
    second->show();
    QVERIFY(QTest::qWaitForWindowExposed(second.get(), WindowWaitMs));

    QTest::mouseClick(ReferenzItem(*Form, 2), Qt::LeftButton);
    Model.Select(2);
    QTest::mouseClick(Form->XorButton, Qt::LeftButton);
    Model.Differenzen();
    QTest::mouseClick(second->AndButton, Qt::LeftButton);
    other.UndVkn();
    QCOMPARE(Disagreement(), QString());
    QCOMPARE(StoreMismatch(second->Store(), other), QString());
    for (int share = 1; share <= FaxCount; ++share)
        QCOMPARE(Mismatch(*second, share, other.Views[share]), QString());
}

void FaxFormTest::screenShowsTheViewsAfterAFailedOpen_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("missing"); // as for WriteOtherShares
    QTest::addColumn<bool>("shareIsAFolder"); // share 1 a folder of that name, which no one can read as a file

    QTest::newRow("no such folder") << "../nicht da" << -1 << false;
    QTest::newRow("a folder without shares") << "../andere Faxe" << 1 << false;
    QTest::newRow("share 1 cannot be read") << "../andere Faxe" << 1 << true;
    QTest::newRow("share 4 missing") << "../andere Faxe" << 4 << false;
}

void FaxFormTest::screenShowsTheViewsAfterAFailedOpen()
{
    // Also run with QT_SCALE_FACTOR 2, where the views scale their pictures,
    // and in an X server.
    QFETCH(QString, folder);
    QFETCH(int, missing);
    QFETCH(bool, shareIsAFolder);

    ErrorBoxWatcher closer;
    Model.Start(WriteShares(QStringLiteral("samples"), {}));
    WriteOtherShares(folder, missing);
    if (shareIsAFolder)
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/crypt1_fax.pbm")));
    Start();
    // Difference views and a full view, on the screen.
    QTest::mouseClick(Form->XorButton, Qt::LeftButton);
    Model.Differenzen();
    QCOMPARE(Disagreement(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(ScreenMismatch(*Form), QString(), WindowWaitMs);

    QCOMPARE(Drop(*Form, {folder}), QStringLiteral("taken"));
    QCOMPARE(closer.Take().size(), 1);
    // Whatever the views hold now, the screen shows it, not what they
    // showed before.
    QTRY_COMPARE_WITH_TIMEOUT(ScreenMismatch(*Form), QString(), WindowWaitMs);
}

QTEST_MAIN(FaxFormTest)
#include "FaxFormTest.moc"
