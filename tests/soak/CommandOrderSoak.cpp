// The window under long random runs of user actions: the reference chosen
// with the radio items, the four buttons pressed by mouse, by keyboard or by
// click, on every share set of ShareSets.h, with the share folder taken away
// and brought back and writes made to fail in between. After every action
// each view, the store, the error boxes and, after a foil, the share folder
// are compared with an independent model; every few actions the screen too.
// Seeds are fixed, so every run presses the same buttons in the same order.
// The process's resident memory and the heap in use are measured after a
// warm-up and at the end.

#include "EInOutError.h"
#include "FaxApplication.h"
#include "FaxUnit.h"
#include "RadioGroup.h"
#include "ShareReader.h"
#include "ResidentMemory.h"
#include "SampleFaxes.h"
#include "ShareSets.h"
#include "ShareView.h"
#include "SoakModel.h"
#include "SplitMix64.h"
#include "WindowChecks.h"
#include "WindowSteps.h"
#include "WorkFolders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <sys/resource.h>

#ifndef SOAK_ROUNDS
#define SOAK_ROUNDS 2
#endif
#ifndef SOAK_ACTIONS_PER_SESSION
#define SOAK_ACTIONS_PER_SESSION 600
#endif
#ifndef SOAK_WARMUP_ACTIONS
#define SOAK_WARMUP_ACTIONS 60
#endif

namespace {

namespace fs = std::filesystem;

constexpr int Rounds = SOAK_ROUNDS;
constexpr int ActionsPerSession = SOAK_ACTIONS_PER_SESSION;
constexpr int WarmUpActions = SOAK_WARMUP_ACTIONS;
// The screen is compared every this many actions; the pictures after every one.
constexpr int ScreenEvery = 50;
// Memory may grow by this much from the end of the warm-up to the end of the
// soak: less than 200 bytes an action over 10,000, or one view's picture
// (68 KiB) every 350 actions.
constexpr std::int64_t MaxGrowthBytes = 2 * 1024 * 1024;

// The title of this program's boxes: its file name is "FaxSoak.tests".
const QString OwnTitle = QStringLiteral("Faxsoak");

// The offscreen platform says this for every message box it shows; thousands
// of them would bury the soak's own output.
QtMessageHandler QtTestHandler = nullptr;

void DropOffscreenNotices(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message == QStringLiteral("This plugin does not support propagateSizeHints()"))
        return;
    QtTestHandler(type, context, message);
}

// The same numbers with every compiler and library.
class Random {
public:
    explicit Random(std::uint64_t seed)
        : state_(seed)
    {
    }
    int Below(int bound) { return int(NextRandom(state_) % std::uint64_t(bound)); }

private:
    std::uint64_t state_;
};

QString BoxText(const char* message)
{
    return QString::fromUtf8(message) + u'.';
}

// Lowers the limit on the size of files this process writes to nothing while
// it lives: every write into a file then fails part-way with EFBIG, as for a
// process over its file size limit. SIGXFSZ is ignored for the whole test.
class NoRoomToWrite {
public:
    NoRoomToWrite()
    {
        ::getrlimit(RLIMIT_FSIZE, &Previous);
        rlimit none = Previous;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoRoomToWrite() { ::setrlimit(RLIMIT_FSIZE, &Previous); }
    NoRoomToWrite(const NoRoomToWrite&) = delete;
    NoRoomToWrite& operator=(const NoRoomToWrite&) = delete;

private:
    rlimit Previous{};
};

// One start of the window on one share set, followed by random actions.
class Session {
public:
    Session(const ShareSetPlan& set, std::uint64_t seed, ErrorBoxWatcher& boxes)
        : Set(set)
        , Seed(seed)
        , Rng(seed)
        , Boxes(boxes)
    {
    }

    ~Session()
    {
        Form.reset();
        InWork.reset();
    }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs `actions` user actions; empty when the window kept to the model
    // throughout, else what went wrong, where, and the steps that led there.
    QString Run(int actions)
    {
        if (QString wrong = Start(); !wrong.isEmpty())
            return Context(wrong);
        while (ActionsRun < actions) {
            if (QString wrong = Step(); !wrong.isEmpty())
                return Context(wrong);
        }
        // A last look at the screen and the files, whatever the last step was.
        if (QString wrong = CheckScreen(); !wrong.isEmpty())
            return Context(wrong);
        if (QString wrong = CheckFolder(); !wrong.isEmpty())
            return Context(wrong);
        return {};
    }

    int Actions() const { return ActionsRun; }

private:
    fs::path Faxe() const { return Folders.Faxe(); }
    fs::path HiddenFaxe() const { return Folders.Root() / "faxe-hidden"; }

    QString Start()
    {
        InWork.emplace(Folders.Work());

        const auto files = WriteShareSet(Set, Seed, Faxe().string());
        for (int share = 1; share <= FaxCount; ++share)
            if (files[share])
                ShareNames.insert(ShareName(share));
        FolderVisible = Set.FolderExists;
        // Without a share folder the soak still has one to bring in later:
        // empty, so that foils can be written there.
        if (!FolderVisible)
            fs::create_directories(HiddenFaxe());

        // The first share without a file stops the loading with one box.
        QStringList boxes;
        for (int share = 1; share <= FaxCount && boxes.isEmpty(); ++share)
            if (!files[share])
                boxes.append(Set.FolderExists ? BoxText("Datei nicht gefunden") : BoxText("Ungültiger Dateiname"));

        Model.Window.Start(files);
        Form = CreateFaxForm();
        Form->show();
        if (!QTest::qWaitForWindowExposed(Form.get(), WindowWaitMs))
            return QStringLiteral("the window is not exposed");
        History.push_back(QStringLiteral("start"));
        if (QString wrong = CheckState(boxes); !wrong.isEmpty())
            return wrong;
        return CheckScreen();
    }

    // One random user action, or now and then a change to the share folder,
    // and the checks after it.
    QString Step()
    {
        const int roll = Rng.Below(100);
        if (roll >= 94)
            return ToggleFolder();

        QStringList boxes;
        bool filesChanged = false;
        if (roll < 30) {
            const QChar step(u'0' + 1 + Rng.Below(FaxCount));
            Note(QStringLiteral("reference %1").arg(step));
            Choose(ControlFor(*Form, step));
            Follow(Model.Window, step);
        } else if (roll < 48) {
            Press(u'X', QStringLiteral("Differenzen"));
        } else if (roll < 62) {
            Press(u'A', QStringLiteral("Und Vkn (alle)"));
        } else if (roll < 72) {
            Press(u'R', QStringLiteral("Reset"));
        } else {
            // Mostly a plain foil; sometimes one whose file cannot be written.
            const bool noRoom = roll >= 88;
            if (noRoom) {
                const NoRoomToWrite limit;
                Press(u'F', QStringLiteral("Folie erstellen, no room to write"));
            } else {
                Press(u'F', QStringLiteral("Folie erstellen"));
            }
            Model.BuildFoil();
            if (!FolderVisible)
                boxes.append(BoxText("Ungültiger Dateiname"));
            else if (noRoom)
                boxes.append(QStringLiteral("E/A-Fehler %1.").arg(EFBIG));
            else
                Model.FoilWritten();
            filesChanged = true;
        }
        ++ActionsRun;

        if (QString wrong = CheckState(boxes); !wrong.isEmpty())
            return wrong;
        if (filesChanged)
            if (QString wrong = CheckFolder(); !wrong.isEmpty())
                return wrong;
        if (ActionsRun % ScreenEvery == 0)
            return CheckScreen();
        return {};
    }

    // Takes the share folder away or brings it back, foils and all.
    QString ToggleFolder()
    {
        std::error_code error;
        if (FolderVisible)
            fs::rename(Faxe(), HiddenFaxe(), error);
        else
            fs::rename(HiddenFaxe(), Faxe(), error);
        if (error)
            return QStringLiteral("cannot move the share folder: %1").arg(QString::fromStdString(error.message()));
        FolderVisible = !FolderVisible;
        Note(FolderVisible ? QStringLiteral("folder back") : QStringLiteral("folder away"));
        return CheckFolder();
    }

    // The user picks `item` of "Referenz-Fax".
    void Choose(QAbstractButton* item)
    {
        if (Rng.Below(2) == 0)
            QTest::mouseClick(item, Qt::LeftButton);
        else
            item->click();
    }

    // The user presses the button of `step` by mouse, with Space or Enter
    // while it has the focus, or through its click; the model follows.
    void Press(QChar step, const QString& name)
    {
        QAbstractButton* button = ControlFor(*Form, step);
        PressButton(button, name);
        Follow(Model.Window, step);
    }

    void PressButton(QAbstractButton* button, const QString& name)
    {
        switch (Rng.Below(4)) {
        case 0:
            Note(name + QStringLiteral(" (mouse)"));
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        case 1:
            Note(name + QStringLiteral(" (space)"));
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
            break;
        case 2:
            Note(name + QStringLiteral(" (enter)"));
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Return);
            break;
        default:
            Note(name + QStringLiteral(" (click)"));
            button->click();
            break;
        }
    }

    // Exactly the boxes expected, each the standard error box of this program.
    // The error boxes, every view's picture and the store, in that order; the
    // first mismatch found, or empty.
    QString CheckState(const QStringList& boxes)
    {
        if (QString wrong = CheckBoxes(boxes); !wrong.isEmpty())
            return wrong;
        if (QString wrong = CheckPictures(); !wrong.isEmpty())
            return wrong;
        return CheckStore();
    }

    QString CheckBoxes(const QStringList& expected) { return ErrorBoxMismatch(Boxes.Take(), expected, OwnTitle); }

    // Each view's picture, pixel by pixel, and whether it has one at all.
    QString CheckPictures() const
    {
        for (int share = 1; share <= FaxCount; ++share) {
            const QImage& picture = ShareView(*Form, share)->Picture();
            const ViewPicture& expected = Model.Window.Views[share];
            if (picture.isNull() == expected.Exists)
                return QStringLiteral("view %1 %2 a picture")
                    .arg(share)
                    .arg(expected.Exists ? QStringLiteral("lacks") : QStringLiteral("has"));
            if (!expected.Exists)
                continue;
            if (picture.size() != QSize(ViewPicture::Width, ViewPicture::Height))
                return QStringLiteral("view %1's picture is %2 x %3")
                    .arg(share)
                    .arg(picture.width())
                    .arg(picture.height());
            if (QString wrong = PictureMismatch(picture, 0, expected, share); !wrong.isEmpty())
                return wrong;
        }
        return {};
    }

    // The store and the reference choice against the model.
    QString CheckStore() const
    {
        const WindowModel& w = Model.Window;
        if (QString wrong = StoreMismatch(Form->Store(), w); !wrong.isEmpty())
            return wrong;
        if (Form->ReferenzItemIndex() != w.Ref - 1 || !ReferenzItem(*Form, w.Ref)->isChecked())
            return QStringLiteral("item %1 is selected, expected %2").arg(Form->ReferenzItemIndex() + 1).arg(w.Ref);
        if (!(Form->Store().FolieBlocks == Model.FolieBlocks) || !(Form->Store().FoliePixels == Model.FoliePixels))
            return QStringLiteral("the foil in the store differs");
        return {};
    }

    // The share folder, wherever it is now, holds the share files and one
    // file per foil written, each as last written: no foil lost or spoilt by a
    // failed write, and nothing left over from one.
    QString CheckFolder() const
    {
        const fs::path folder = FolderVisible ? Faxe() : HiddenFaxe();
        std::set<std::string> expected = ShareNames;
        for (const auto& [ref, foil] : Model.Foils)
            expected.insert(FoilName(ref));
        std::set<std::string> present;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            present.insert(entry.path().filename().string());
        for (const std::string& name : present)
            if (!expected.count(name))
                return QStringLiteral("the share folder holds %1").arg(QString::fromStdString(name));
        for (const std::string& name : expected)
            if (!present.count(name))
                return QStringLiteral("the share folder lacks %1").arg(QString::fromStdString(name));

        for (const auto& [ref, foil] : Model.Foils) {
            const std::string path = (folder / FoilName(ref)).string();
            FaxStore& read = *ReadBack;
            read = FaxStore{};
            try {
                ReadShareFile(read, path, 1);
            } catch (const EInOutError& error) {
                return QStringLiteral("foil %1 cannot be read: %2").arg(ref).arg(QString::fromUtf8(error.what()));
            }
            if (read.FaxWidth != foil.Width || read.FaxHeight != foil.Height)
                return QStringLiteral("foil %1 is %2 x %3, expected %4 x %5")
                    .arg(ref)
                    .arg(read.FaxWidth)
                    .arg(read.FaxHeight)
                    .arg(foil.Width)
                    .arg(foil.Height);
            for (int x = 0; x < foil.Width; ++x)
                for (int y = 0; y < foil.Height; ++y)
                    if (read.FaxPixels[1](x, y) != foil.Pixels(x, y))
                        return QStringLiteral("foil %1 differs at (%2, %3)").arg(ref).arg(x).arg(y);
        }
        return {};
    }

    // What the screen shows once the pending repaints are done: each view's
    // picture at its place, the window's background where it has none.
    QString CheckScreen() const
    {
        QString wrong;
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            QCoreApplication::processEvents();
            wrong = ScreenMismatch();
            if (wrong.isEmpty() || waited.elapsed() > WindowWaitMs)
                return wrong;
            QTest::qWait(5);
        }
    }

    QString ScreenMismatch() const
    {
        const QImage shot = Form->screen()->grabWindow(Form->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        if (shot.size() != Form->size())
            return QStringLiteral("the screen shows the window at %1 x %2").arg(shot.width()).arg(shot.height());
        const QRgb background = Form->palette().color(QPalette::Button).rgb();
        for (int share = 1; share <= FaxCount; ++share) {
            const QRect place = ShareView(*Form, share)->geometry();
            if (QString wrong = PictureMismatch(shot.copy(place), background, Model.Window.Views[share], share);
                !wrong.isEmpty())
                return QStringLiteral("screen, ") + wrong;
        }
        return {};
    }

    void Note(const QString& step)
    {
        History.push_back(step);
        if (History.size() > 12)
            History.pop_front();
    }

    QString Context(const QString& wrong) const
    {
        QStringList steps(History.begin(), History.end());
        return QStringLiteral("set \"%1\", seed %2, after action %3: %4\n  last steps: %5")
            .arg(QString::fromUtf8(Set.Name))
            .arg(Seed)
            .arg(ActionsRun)
            .arg(wrong, steps.join(QStringLiteral(", ")));
    }

    const ShareSetPlan& Set;
    const std::uint64_t Seed;
    Random Rng;
    ErrorBoxWatcher& Boxes;
    WorkFolders Folders{std::string(Set.Name) + "-" + std::to_string(Seed)};
    std::optional<WorkingDirectory> InWork;
    std::unique_ptr<TFaxForm> Form;
    SoakModel Model;
    std::set<std::string> ShareNames;
    bool FolderVisible = true;
    int ActionsRun = 0;
    std::deque<QString> History;
    // Scratch store for reading foils back; too big for the stack.
    std::unique_ptr<FaxStore> ReadBack = std::make_unique<FaxStore>();
};

long long KiB(std::int64_t bytes)
{
    return static_cast<long long>(bytes / 1024);
}

std::uint64_t SeedOf(std::size_t set, int round)
{
    return 0x50414B ^ (std::uint64_t(round) << 32) ^ (set * 7919);
}

} // namespace

class CommandOrderSoak : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void commandOrder_data();
    void commandOrder();
    void memoryStaysFlat();

private:
    std::unique_ptr<ErrorBoxWatcher> Boxes;
    std::int64_t ResidentAfterWarmUp = 0;
    std::int64_t HeapAfterWarmUp = 0;
    int MeasuredActions = 0;
    int MeasuredSessions = 0;
    QElapsedTimer Clock;
};

void CommandOrderSoak::initTestCase()
{
    UseTellingPalette();
    // A write over the file size limit is to fail, not to end the process.
    std::signal(SIGXFSZ, SIG_IGN);
    QtTestHandler = qInstallMessageHandler(DropOffscreenNotices);
    Boxes = std::make_unique<ErrorBoxWatcher>();

    // Every set once, so that what Qt and the C library keep for good (fonts,
    // caches, pools) is in place before the memory is measured.
    QElapsedTimer warmUp;
    warmUp.start();
    int actions = 0;
    for (std::size_t set = 0; set < ShareSets().size(); ++set) {
        Session session(ShareSets()[set], SeedOf(set, 99), *Boxes);
        const QString wrong = session.Run(WarmUpActions);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        actions += session.Actions();
    }
    DropCaches();
    ResidentAfterWarmUp = ResidentBytes();
    HeapAfterWarmUp = LiveHeapBytes();
    qInfo("warm-up: %d actions in %lld ms, resident %lld KiB, heap in use %lld KiB", actions, warmUp.elapsed(),
          KiB(ResidentAfterWarmUp), KiB(HeapAfterWarmUp));
    Clock.start();
}

void CommandOrderSoak::commandOrder_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("round");
    for (int round = 0; round < Rounds; ++round)
        for (std::size_t set = 0; set < ShareSets().size(); ++set)
            QTest::addRow("%s, round %d", ShareSets()[set].Name, round) << int(set) << round;
}

void CommandOrderSoak::commandOrder()
{
    QFETCH(int, set);
    QFETCH(int, round);
    Session session(ShareSets()[std::size_t(set)], SeedOf(std::size_t(set), round), *Boxes);
    const QString wrong = session.Run(ActionsPerSession);
    MeasuredActions += session.Actions();
    ++MeasuredSessions;
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void CommandOrderSoak::memoryStaysFlat()
{
    DropCaches();
    const std::int64_t resident = ResidentBytes();
    const std::int64_t heap = LiveHeapBytes();
    const std::int64_t residentGrowth = resident - ResidentAfterWarmUp;
    const std::int64_t heapGrowth = heap - HeapAfterWarmUp;
    qInfo("soak: %d actions in %d sessions, %lld ms", MeasuredActions, MeasuredSessions, Clock.elapsed());
    qInfo("resident after warm-up %lld KiB, at the end %lld KiB, growth %lld KiB", KiB(ResidentAfterWarmUp),
          KiB(resident), KiB(residentGrowth));
    qInfo("heap in use after warm-up %lld KiB, at the end %lld KiB, growth %lld KiB", KiB(HeapAfterWarmUp), KiB(heap),
          KiB(heapGrowth));
    // Only a whole soak says anything about growth.
    if (MeasuredSessions < Rounds * int(ShareSets().size()))
        QSKIP("the soak did not run every session");
    QVERIFY(ResidentAfterWarmUp > 0);
    QVERIFY2(heapGrowth < MaxGrowthBytes, qPrintable(QStringLiteral("the heap grew by %1 KiB").arg(heapGrowth / 1024)));
    if (ResidentSizeCountsFreedMemory) {
        qInfo("the resident size also holds the freed blocks the sanitizer keeps back; only the heap in use is "
              "held to the bound");
        return;
    }
    QVERIFY2(residentGrowth < MaxGrowthBytes,
             qPrintable(QStringLiteral("resident memory grew by %1 KiB").arg(residentGrowth / 1024)));
}

QTEST_MAIN(CommandOrderSoak)
#include "CommandOrderSoak.moc"
