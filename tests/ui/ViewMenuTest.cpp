// Drives the views' menus on Qt's offscreen platform: each item by mouse and
// by keyboard, the enlarged and overlay windows against the view and the
// files on disk, the PNG and PDF files read back, the printed page rendered.

#include "EInOutError.h"
#include "WindowChecks.h"
#include "FaxApplication.h"
#include "FaxUnit.h"
#include "Folie.h"
#include "PictureCommands.h"
#include "PictureFiles.h"
#include "RadioGroup.h"
#include "RememberNothing.h"
#include "ShareReader.h"
#include "SampleFaxes.h"
#include "ShareLoading.h"
#include "ShareView.h"
#include "ViewMenu.h"
#include "ZoomWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const QStringList ItemTexts{QStringLiteral("Vergrößern"), QStringLiteral("Folie auflegen"),
                            QStringLiteral("Bild speichern …"), QStringLiteral("Drucken …"),
                            QStringLiteral("Als PDF speichern …")};

QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

QAction* Item(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

bool Black(QRgb pixel) { return qGray(pixel) < 128; }

// Answers the next modal dialog of type Dialog as soon as it is up.
template <typename Dialog>
void Answer(std::function<void(Dialog*)> answer)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget()); dialog && dialog->isVisible()) {
            timer->stop();
            timer->deleteLater();
            answer(dialog);
        }
    });
    timer->start();
}

// A page of a PDF file rendered at `dotsPerInch`, without smoothing.
QImage Render(const QString& pdf, int page, int dotsPerInch)
{
    const QString prefix = pdf + QStringLiteral("-page%1").arg(page);
    const int status = QProcess::execute(QStringLiteral("pdftoppm"),
                                         {QStringLiteral("-r"), QString::number(dotsPerInch), QStringLiteral("-aa"),
                                          QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                                          QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), QStringLiteral("-singlefile"),
                                          QStringLiteral("-png"), pdf, prefix});
    if (status != 0)
        return {};
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// "Page size: W x H pts" as pdfinfo reports it.
QString PageSize(const QString& pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished();
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QStringLiteral("Page size:")))
            return line.mid(10).trimmed();
    return {};
}

// The smallest rectangle of black pixels of `image` within `area`.
QRect BlackBounds(const QImage& image, const QRect& area)
{
    QRect bounds;
    for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), image.height() - 1); ++y)
        for (int x = std::max(area.left(), 0); x <= std::min(area.right(), image.width() - 1); ++x)
            if (Black(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Answers every message box as soon as it is up, noting its text: Qt's
// "replace?" questions with Yes, error boxes with OK.
class BoxAnswers {
public:
    BoxAnswers()
    {
        Timer.setInterval(2);
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                if (!box || !box->isVisible() || box->property("answered").toBool())
                    continue;
                box->setProperty("answered", true);
                QAbstractButton* yes = box->button(QMessageBox::Yes);
                if (yes) {
                    Questions.append(box->text());
                    yes->click();
                } else {
                    Errors.append(box->text());
                    box->button(QMessageBox::Ok)->click();
                }
            }
        });
        Timer.start();
    }

    QStringList Questions;
    QStringList Errors;

private:
    QTimer Timer;
};

// Chooses "Print to File (PDF)" in the print dialog, names `path` and presses
// its print button as the user would.
void PrintToFile(QPrintDialog* dialog, const QString& path)
{
    auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(printers && file && buttons);
    printers->setCurrentIndex(printers->count() - 1);
    QVERIFY(file->isEnabled());
    file->setText(path);
    buttons->button(QDialogButtonBox::Ok)->click();
}

} // namespace

class ViewMenuTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keyboardOpensTheReferenceViewsMenu();
    void rightClickOpensTheMenuOfTheViewUnderTheMouse();
    void enlargedWindowShowsTheViewScaledAndFollowsIt();
    void zoomKeysAndWheel();
    void foilOverlayIsTheShareAndTheFoilFromDisk_data();
    void foilOverlayIsTheShareAndTheFoilFromDisk();
    void foilOverlayNeedsTheFoilFile();
    void savedPngReadsBackToTheSamePixels();
    void pdfPageHasTrueSize_data();
    void pdfPageHasTrueSize();
    void dialogsWriteWhatTheyWereGiven();
    void printDialogOffersTheSubpixelSize();
    void windowPageEqualsFaxkeyPage();
    void designedWindowGainsNoControl();
    void zoomFitsTheWholePictureIntoAnyShape_data();
    void zoomFitsTheWholePictureIntoAnyShape();
    void savesAndPrintsRefuseTheOpenFoldersShares_data();
    void savesAndPrintsRefuseTheOpenFoldersShares();
    void saveDialogsAddTheSuffix_data();
    void saveDialogsAddTheSuffix();
    void printingNeedsALoadedShare_data();
    void printingNeedsALoadedShare();
    void printingToAFileWritesThePdfPage();
    void printingToAFullDiskKeepsTheOldFile();
    void printingToAFifoDoesNotHangInQtsCheck();

private:
    void Start();
    QString Path(const QString& name) const { return Root->filePath(name); }
    // Opens view `share`'s menu with a right-click on it.
    QMenu* RightClick(int share);
    // Chooses the item `text` of view `share`'s menu.
    void Choose(int share, const QString& text);

    std::unique_ptr<QTemporaryDir> Root;
    QString PreviousDir;
    std::unique_ptr<TFaxForm> Form;
};

void ViewMenuTest::initTestCase()
{
    // As the program does before its first dialog.
    RememberNothing();
}

void ViewMenuTest::init()
{
    Root = std::make_unique<QTemporaryDir>();
    QVERIFY(Root->isValid());
    QVERIFY(QDir(Root->path()).mkpath(QStringLiteral("work")));
    QVERIFY(QDir(Root->path()).mkpath(QStringLiteral("faxe")));
    PreviousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(Root->filePath(QStringLiteral("work"))));
    WriteSampleSet(MakeSampleSet(), Root->filePath(QStringLiteral("faxe")).toStdString());
    Store = FaxStore{};
    FaxForm = nullptr;
}

void ViewMenuTest::cleanup()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    Form.reset();
    FaxForm = nullptr;
    QDir::setCurrent(PreviousDir);
    Root.reset();
}

void ViewMenuTest::Start()
{
    Form = CreateFaxForm();
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
    QApplication::setActiveWindow(Form.get());
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
}

// A right-click as the platform hands it to the widget under the mouse: the
// offscreen platform turns no mouse button into a menu request itself.
static void RequestMenuWithMouse(QWidget* widget, QPoint pos)
{
    QContextMenuEvent request(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &request);
}

QMenu* ViewMenuTest::RightClick(int share)
{
    RequestMenuWithMouse(ShareView(*Form, share), QPoint(30, 40));
    return OpenMenu();
}

void ViewMenuTest::Choose(int share, const QString& text)
{
    QMenu* menu = RightClick(share);
    QVERIFY(menu);
    QAction* item = Item(menu, text);
    QVERIFY(item && item->isEnabled());
    menu->setActiveAction(item);
    QTest::keyClick(menu, Qt::Key_Return);
}

void ViewMenuTest::keyboardOpensTheReferenceViewsMenu()
{
    Start();
    // Shift+F10 wherever the focus is in the window: the reference's view.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = OpenMenu();
    QVERIFY(menu);
    QStringList texts;
    for (QAction* action : menu->actions())
        texts.append(action->text());
    QCOMPARE(texts, ItemTexts);
    QVERIFY(ShareView(*Form, 1)->rect().contains(ShareView(*Form, 1)->mapFromGlobal(menu->pos())));
    QCOMPARE(menu->accessibleName(), QStringLiteral("Menü von Fax 1"));
    // Every item has its text as accessible name.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(menu);
    QVERIFY(accessible);
    QCOMPARE(accessible->childCount(), ItemTexts.size());
    for (int item = 0; item < ItemTexts.size(); ++item)
        QCOMPARE(accessible->child(item)->text(QAccessible::Name), ItemTexts[item]);
    // No foil yet, so nothing to lay on the share.
    QVERIFY(!Item(menu, QStringLiteral("Folie auflegen"))->isEnabled());
    QCOMPARE(menu->activeAction(), Item(menu, QStringLiteral("Vergrößern")));
    QTest::keyClick(menu, Qt::Key_Escape);
    QVERIFY(!OpenMenu());

    // The menu key, as the platform delivers it, on another reference.
    QTest::mouseClick(Form->ReferenzRadioGroup->findChildren<QRadioButton*>().at(3), Qt::LeftButton);
    QCOMPARE(Store.RefFax, 4);
    Form->XorButton->setFocus();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5), Form->XorButton->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(Form->XorButton, &menuKey);
    menu = OpenMenu();
    QVERIFY(menu);
    QCOMPARE(menu->accessibleName(), QStringLiteral("Menü von Fax 4"));
    // A second request while it is open stacks no second menu.
    QTest::keyClick(Form->XorButton, Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(OpenMenu(), menu);

    // Down and Enter choose "Folie auflegen" only once it is enabled; here
    // Enter on the first item enlarges view 4, all from the keyboard.
    QTest::keyClick(menu, Qt::Key_Return);
    QVERIFY(!OpenMenu());
    const auto windows = Form->findChildren<TZoomWindow*>();
    QCOMPARE(windows.size(), 1);
    QVERIFY(windows.front()->isVisible());
    QCOMPARE(windows.front()->windowTitle(), QStringLiteral("Fax 4 vergrößert"));
}

void ViewMenuTest::rightClickOpensTheMenuOfTheViewUnderTheMouse()
{
    Start();
    for (int share = 1; share <= FaxCount; ++share) {
        QMenu* menu = RightClick(share);
        QVERIFY(menu);
        QCOMPARE(menu->accessibleName(), QStringLiteral("Menü von Fax %1").arg(share));
        menu->close();
    }
    // Elsewhere in the window there is no menu.
    RequestMenuWithMouse(Form.get(), QPoint(5, 305));
    QVERIFY(!OpenMenu());
    RequestMenuWithMouse(Form->XorButton, QPoint(5, 5));
    QVERIFY(!OpenMenu());
    RequestMenuWithMouse(Form->ReferenzRadioGroup, QPoint(100, 5));
    QVERIFY(!OpenMenu());
    // Nothing was pressed: the views still show the shares.
    QCOMPARE(Store.DiffBlocks[2], BlockGrid{});
}

void ViewMenuTest::enlargedWindowShowsTheViewScaledAndFollowsIt()
{
    Start();
    QMenu* menu = RightClick(2);
    QVERIFY(menu);
    menu->setActiveAction(Item(menu, QStringLiteral("Vergrößern")));
    QTest::keyClick(menu, Qt::Key_Return);
    const auto windows = Form->findChildren<TZoomWindow*>();
    QCOMPARE(windows.size(), 1);
    TZoomWindow* zoom = windows.front();
    QVERIFY(QTest::qWaitForWindowExposed(zoom));

    const auto expectScaledView = [&] {
        const QImage view = ShareView(*Form, 2)->Picture();
        const int scale = zoom->Scale();
        QVERIFY(scale >= 2);
        QCOMPARE(zoom->Picture(), view.convertToFormat(QImage::Format_RGB32));
        const QImage shown = zoom->findChild<QLabel*>()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), view.size() * scale);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != view.pixel(x / scale, y / scale))
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) at scale %3").arg(x).arg(y).arg(scale)));
    };
    expectScaledView();
    QCOMPARE(zoom->Picture().pixel(0, 0), ShareView(*Form, 2)->Picture().pixel(0, 0));

    // "Differenzen" redraws view 2 as its difference map; the window follows.
    const QImage before = zoom->Picture();
    QTest::mouseClick(Form->XorButton, Qt::LeftButton);
    QVERIFY(zoom->Picture() != before);
    expectScaledView();
    QCOMPARE(zoom->PngName(false), QStringLiteral("crypt2_fax-differenzen.png"));
    QTest::mouseClick(Form->ResetButton, Qt::LeftButton);
    QCOMPARE(zoom->Picture(), before);
    QCOMPARE(zoom->PngName(false), QStringLiteral("crypt2_fax.png"));
}

void ViewMenuTest::zoomKeysAndWheel()
{
    Start();
    TZoomWindow* zoom = Form->findChild<TViewMenus*>()->Enlarge(1);
    zoom->resize(700, 560);
    zoom->show();
    QVERIFY(QTest::qWaitForWindowExposed(zoom));
    const int fit = zoom->Scale();
    QVERIFY(fit >= 2);
    QVERIFY(zoom->findChild<QScrollArea*>()->viewport()->width() >= 152 * fit);

    QTest::keyClick(zoom, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(zoom->Scale(), fit + 1);
    QTest::keyClick(zoom, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(zoom, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(zoom->Scale(), fit - 1);
    QTest::keyClick(zoom, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(zoom->Scale(), fit);

    QWidget* viewport = zoom->findChild<QScrollArea*>()->viewport();
    const QPointF middle(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent up(middle, viewport->mapToGlobal(middle), {}, QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &up);
    QCOMPARE(zoom->Scale(), fit + 1);
    // Without Ctrl the wheel scrolls and leaves the scale.
    QWheelEvent plain(middle, viewport->mapToGlobal(middle), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &plain);
    QCOMPARE(zoom->Scale(), fit + 1);

    // The window's own menu, from the keyboard: zoom, save, print.
    QTest::keyClick(zoom, Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = OpenMenu();
    QVERIFY(menu);
    QStringList texts;
    for (QAction* action : menu->actions())
        texts.append(action->text());
    QCOMPARE(texts, (QStringList{QStringLiteral("Größer"), QStringLiteral("Kleiner"), QStringLiteral("Einpassen"),
                                 QStringLiteral("Bild speichern …"), QStringLiteral("Vergrößert speichern …"),
                                 QStringLiteral("Drucken …"), QStringLiteral("Als PDF speichern …")}));
    QCOMPARE(menu->activeAction(), menu->actions().front());
    QTest::keyClick(menu, Qt::Key_Return);
    QCOMPARE(zoom->Scale(), fit + 2);

    // Never below one picture pixel per pixel.
    for (int step = 0; step < fit + 3; ++step)
        zoom->ZoomOut();
    QCOMPARE(zoom->Scale(), 1);
    // Fitted again, the scale follows the window's size.
    zoom->ZoomToFit();
    zoom->resize(400, 400);
    QTRY_VERIFY(zoom->Scale() < fit);
}

void ViewMenuTest::foilOverlayIsTheShareAndTheFoilFromDisk_data()
{
    QTest::addColumn<int>("reference");
    QTest::addColumn<int>("share");
    // The names the save dialog proposes in the modes Paper, Clean and Foil.
    QTest::addColumn<QStringList>("names");
    QTest::newRow("foil 1 on share 3")
        << 1 << 3
        << QStringList{"crypt3_fax-folie1-papier.png", "crypt3_fax-folie1-sauber.png", "folie1.png"};
    QTest::newRow("foil 5 on share 2")
        << 5 << 2
        << QStringList{"crypt2_fax-folie5-papier.png", "crypt2_fax-folie5-sauber.png", "folie5.png"};
    QTest::newRow("foil 2 on its own share")
        << 2 << 2
        << QStringList{"crypt2_fax-folie2-papier.png", "crypt2_fax-folie2-sauber.png", "folie2.png"};
}

void ViewMenuTest::foilOverlayIsTheShareAndTheFoilFromDisk()
{
    QFETCH(int, reference);
    QFETCH(int, share);
    QFETCH(QStringList, names);
    Start();
    QTest::mouseClick(Form->ReferenzRadioGroup->findChildren<QRadioButton*>().at(reference - 1), Qt::LeftButton);
    QTest::mouseClick(Form->XorButton, Qt::LeftButton);
    QTest::mouseClick(Form->AndButton, Qt::LeftButton);
    QTest::mouseClick(Form->FolieButton, Qt::LeftButton);

    // What the window holds and shows before the overlay.
    auto storeBefore = std::make_unique<FaxStore>(Store);
    std::array<QImage, FaxCount> viewsBefore;
    for (int view = 1; view <= FaxCount; ++view)
        viewsBefore[std::size_t(view - 1)] = ShareView(*Form, view)->Picture().copy();

    QMenu* menu = RightClick(share);
    QAction* lay = Item(menu, QStringLiteral("Folie auflegen"));
    QVERIFY(lay->isEnabled());
    menu->setActiveAction(lay);
    QTest::keyClick(menu, Qt::Key_Return);
    const auto windows = Form->findChildren<TZoomWindow*>();
    QCOMPARE(windows.size(), 1);
    TZoomWindow* overlay = windows.front();
    QVERIFY(overlay->IsOverlay());

    // The share file and the foil file, as read back from disk.
    auto files = std::make_unique<FaxStore>();
    ReadShareFile(*files, ShareFileName(share), 1);
    ReadShareFile(*files, FolieFileName(reference), 2);
    const PixelGrid& sharePixels = files->FaxPixels[1];
    const PixelGrid& foil = files->FaxPixels[2];

    const std::array<std::pair<OverlayMode, QRadioButton*>, 3> modes{
        {{OverlayMode::Paper, overlay->ModeButton(OverlayMode::Paper)},
         {OverlayMode::Clean, overlay->ModeButton(OverlayMode::Clean)},
         {OverlayMode::Foil, overlay->ModeButton(OverlayMode::Foil)}}};
    QCOMPARE(overlay->Mode(), OverlayMode::Paper);
    for (std::size_t index = 0; index < modes.size(); ++index) {
        const auto& [mode, button] = modes[index];
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(overlay->Mode(), mode);
        QCOMPARE(overlay->PngName(false), names.at(qsizetype(index)));
        const QImage picture = overlay->Picture();
        QCOMPARE(picture.size(), QSize(MaxPixelCols, MaxPixelRows));
        int black = 0;
        for (int y = 0; y < MaxPixelRows; ++y)
            for (int x = 0; x < MaxPixelCols; ++x) {
                bool want = foil(x, y);
                if (mode == OverlayMode::Paper)
                    want = sharePixels(x, y) || foil(x, y);
                // Block bits are true where the top-left subpixel is white.
                if (mode == OverlayMode::Clean)
                    want = !sharePixels(x - x % 2, y - y % 2) != !foil(x - x % 2, y - y % 2);
                black += want ? 1 : 0;
                if (Black(picture.pixel(x, y)) != want)
                    QFAIL(qPrintable(QStringLiteral("mode %1, (%2, %3)").arg(int(mode)).arg(x).arg(y)));
            }
        // Not a trivially empty or full picture.
        QVERIFY(black > 0 && black < MaxPixelCols * MaxPixelRows);
    }
    QVERIFY(std::memcmp(storeBefore.get(), &Store, sizeof(FaxStore)) == 0);
    for (int view = 1; view <= FaxCount; ++view)
        QCOMPARE(ShareView(*Form, view)->Picture(), viewsBefore[std::size_t(view - 1)]);
}

void ViewMenuTest::foilOverlayNeedsTheFoilFile()
{
    ErrorBoxWatcher boxes;
    Start();
    QTest::mouseClick(Form->FolieButton, Qt::LeftButton);
    QVERIFY(Item(RightClick(1), QStringLiteral("Folie auflegen"))->isEnabled());
    OpenMenu()->close();
    // The foil of another reference does not count.
    QTest::mouseClick(Form->ReferenzRadioGroup->findChildren<QRadioButton*>().at(1), Qt::LeftButton);
    QVERIFY(!Item(RightClick(1), QStringLiteral("Folie auflegen"))->isEnabled());
    OpenMenu()->close();

    // A foil file that cannot be read shows the reader's error box and opens
    // no window.
    QTest::mouseClick(Form->ReferenzRadioGroup->findChildren<QRadioButton*>().at(0), Qt::LeftButton);
    QFile::resize(QString::fromStdString(FolieFileName(1)), 40);
    QMenu* menu = RightClick(3);
    menu->setActiveAction(Item(menu, QStringLiteral("Folie auflegen")));
    QTest::keyClick(menu, Qt::Key_Return);
    // The box was up and answered while the item ran.
    const QList<SeenBox> seen = boxes.Take();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.front().Text, QStringLiteral("Versuch hinter dem Dateiende zu lesen."));
    QVERIFY(Form->findChildren<TZoomWindow*>().isEmpty());
}

void ViewMenuTest::savedPngReadsBackToTheSamePixels()
{
    Start();
    QTest::mouseClick(Form->XorButton, Qt::LeftButton);
    auto* menus = Form->findChild<TViewMenus*>();
    menus->SaveViewPng(3, Path(QStringLiteral("view.png")));
    QCOMPARE(QImage(Path(QStringLiteral("view.png"))).convertToFormat(QImage::Format_RGB32),
             ShareView(*Form, 3)->Picture());

    TZoomWindow* zoom = menus->Enlarge(3);
    zoom->show();
    zoom->SavePng(Path(QStringLiteral("small.png")), false);
    zoom->SavePng(Path(QStringLiteral("large.png")), true);
    QCOMPARE(QImage(Path(QStringLiteral("small.png"))).convertToFormat(QImage::Format_RGB32),
             ShareView(*Form, 3)->Picture());
    const QImage large = QImage(Path(QStringLiteral("large.png"))).convertToFormat(QImage::Format_RGB32);
    const int scale = zoom->Scale();
    QCOMPARE(large.size(), QSize(152, 112) * scale);
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x)
            if (large.pixel(x, y) != ShareView(*Form, 3)->Picture().pixel(x / scale, y / scale))
                QFAIL(qPrintable(QStringLiteral("enlarged pixel (%1, %2)").arg(x).arg(y)));
    QCOMPARE(zoom->PngName(true), QStringLiteral("crypt3_fax-differenzen-%1fach.png").arg(scale));

    // A missing folder is the file layer's error, and leaves no file.
    QVERIFY_THROWS_EXCEPTION(EInOutError, menus->SaveViewPng(3, Path(QStringLiteral("nowhere/view.png"))));
}

void ViewMenuTest::pdfPageHasTrueSize_data()
{
    QTest::addColumn<double>("subpixelMm");
    QTest::newRow("0.5 mm, the default") << 0.5;
    QTest::newRow("0.8 mm") << 0.8;
}

void ViewMenuTest::pdfPageHasTrueSize()
{
    QFETCH(double, subpixelMm);
    Start();
    const QString pdf = Path(QStringLiteral("share2.pdf"));
    Form->findChild<TViewMenus*>()->SaveSharePdf(2, pdf, subpixelMm);
    // A4, 210 x 297 mm, in the whole points a PDF page is given in.
    QCOMPARE(PageSize(pdf), QStringLiteral("595 x 842 pts (A4)"));

    // At 254 dots per inch a millimetre is 10 device pixels.
    constexpr double dotsPerMm = 10;
    const QImage page = Render(pdf, 1, 254);
    // 595 x 842 points, within a device pixel of 210 x 297 mm.
    QVERIFY(std::abs(page.width() - 2100) <= 1 && std::abs(page.height() - 2970) <= 1);
    const double left = (210 - 152 * subpixelMm) / 2;
    const double top = 25;
    const PixelGrid& share = Store.FaxPixels[2];
    // The black subpixels' bounds, from the share, and where they must be.
    int minX = MaxPixelCols, minY = MaxPixelRows, maxX = -1, maxY = -1;
    for (int x = 0; x < MaxPixelCols; ++x)
        for (int y = 0; y < MaxPixelRows; ++y)
            if (share(x, y)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    const QRectF expected((left + minX * subpixelMm) * dotsPerMm, (top + minY * subpixelMm) * dotsPerMm,
                          (maxX + 1 - minX) * subpixelMm * dotsPerMm, (maxY + 1 - minY) * subpixelMm * dotsPerMm);
    // Searched a millimetre beyond the picture: the marks begin 2 mm away.
    const QRect found = BlackBounds(page, expected.toAlignedRect().adjusted(-10, -10, 10, 10));
    QVERIFY(std::abs(found.left() - expected.left()) <= 1);
    QVERIFY(std::abs(found.top() - expected.top()) <= 1);
    QVERIFY(std::abs(found.right() + 1 - expected.right()) <= 1);
    QVERIFY(std::abs(found.bottom() + 1 - expected.bottom()) <= 1);
    // Every subpixel at its place, read at its centre.
    for (int x = 0; x < MaxPixelCols; ++x)
        for (int y = 0; y < MaxPixelRows; ++y) {
            const int px = int((left + (x + 0.5) * subpixelMm) * dotsPerMm);
            const int py = int((top + (y + 0.5) * subpixelMm) * dotsPerMm);
            if (Black(page.pixel(px, py)) != share(x, y))
                QFAIL(qPrintable(QStringLiteral("subpixel (%1, %2)").arg(x).arg(y)));
        }
    // A mark continues each edge outward, beyond a gap.
    // The line is 0.1 mm, a device pixel, wide, centred on the edge's line.
    const QRect markArea(int((left - 8) * dotsPerMm), int(top * dotsPerMm) - 2, int(8 * dotsPerMm), 4);
    const QRect mark = BlackBounds(page, markArea);
    QVERIFY(std::abs(mark.left() - (left - 7) * dotsPerMm) <= 1);
    QVERIFY(std::abs(mark.right() + 1 - (left - 2) * dotsPerMm) <= 1);
    QVERIFY(mark.height() <= 2);
    // The caption under the picture.
    const double bottom = top + 112 * subpixelMm;
    QVERIFY(!BlackBounds(page, QRect(int(left * dotsPerMm), int((bottom + 8) * dotsPerMm), 600, 60)).isNull());
}

void ViewMenuTest::dialogsWriteWhatTheyWereGiven()
{
    Start();
    const QString png = Path(QStringLiteral("chosen.png"));
    Answer<QFileDialog>([png](QFileDialog* dialog) {
        dialog->selectFile(png);
        static_cast<QDialog*>(dialog)->accept();
    });
    QMenu* menu = RightClick(5);
    menu->setActiveAction(Item(menu, QStringLiteral("Bild speichern …")));
    QTest::keyClick(menu, Qt::Key_Return);
    QCOMPARE(QImage(png).convertToFormat(QImage::Format_RGB32), ShareView(*Form, 5)->Picture());

    // PDF: the subpixel size asked first, then the file.
    const QString pdf = Path(QStringLiteral("chosen.pdf"));
    Answer<QInputDialog>([pdf](QInputDialog* sizeDialog) {
        QCOMPARE(sizeDialog->doubleValue(), 0.5);
        sizeDialog->setDoubleValue(1.0);
        Answer<QFileDialog>([pdf](QFileDialog* dialog) {
            dialog->selectFile(pdf);
            static_cast<QDialog*>(dialog)->accept();
        });
        sizeDialog->accept();
    });
    menu = RightClick(5);
    menu->setActiveAction(Item(menu, QStringLiteral("Als PDF speichern …")));
    QTest::keyClick(menu, Qt::Key_Return);
    QVERIFY(QFile::exists(pdf));
    // 152 subpixels of 1 mm: the picture spans 152 mm, centred.
    const QImage page = Render(pdf, 1, 254);
    // Between the rows of the marks, which continue the top and bottom edges.
    const QRect found = BlackBounds(page, QRect(0, 260, 2100, 1100));
    QVERIFY(found.left() >= 290 - 2 && found.right() <= 1810 + 2);
    QVERIFY(found.width() > 1400);

    // Cancelled, nothing is written.
    const QStringList before = QDir(Root->path()).entryList();
    Answer<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    menu = RightClick(5);
    menu->setActiveAction(Item(menu, QStringLiteral("Bild speichern …")));
    QTest::keyClick(menu, Qt::Key_Return);
    QCOMPARE(QDir(Root->path()).entryList(), before);
}

void ViewMenuTest::printDialogOffersTheSubpixelSize()
{
    Start();
    bool seen = false;
    Answer<QPrintDialog>([&seen](QPrintDialog* dialog) {
        auto* size = dialog->findChild<QDoubleSpinBox*>(QString::fromLatin1(SubpixelSizeFieldName));
        seen = size && size->value() == 0.5 && !size->accessibleName().isEmpty();
        dialog->reject();
    });
    QMenu* menu = RightClick(1);
    menu->setActiveAction(Item(menu, QStringLiteral("Drucken …")));
    QTest::keyClick(menu, Qt::Key_Return);
    QVERIFY(seen);

    // What the dialog prints, here into a PDF printer: the same page.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Path(QStringLiteral("printed.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    PrintOnPrinter(printer, LayOutPrintPage(Store.FaxPixels[1], 152, 112, 0.5, "crypt1_fax.pbm - Referenz-Fax 1"));
    Form->findChild<TViewMenus*>()->SaveSharePdf(1, Path(QStringLiteral("saved.pdf")), 0.5);
    const QImage printed = Render(Path(QStringLiteral("printed.pdf")), 1, 100);
    const QImage saved = Render(Path(QStringLiteral("saved.pdf")), 1, 100);
    QCOMPARE(printed.size(), saved.size());
    QCOMPARE(BlackBounds(printed, QRect(0, 0, 827, 400)), BlackBounds(saved, QRect(0, 0, 827, 400)));
}

void ViewMenuTest::windowPageEqualsFaxkeyPage()
{
    Start();
    const QString window = Path(QStringLiteral("window.pdf"));
    const QString faxkey = Path(QStringLiteral("faxkey.pdf"));
    Form->findChild<TViewMenus*>()->SaveSharePdf(4, window, 0.5);
    QCOMPARE(QProcess::execute(QStringLiteral(FAXKEY_PATH), {QStringLiteral("analyse"), QStringLiteral("--pdf"), faxkey}),
             0);
    // faxkey's pages: shares 1 to 6 first, so share 4 is page 4.
    const QImage a = Render(window, 1, 150);
    const QImage b = Render(faxkey, 4, 150);
    QCOMPARE(a.size(), b.size());
    // Picture and marks: every pixel alike, up to one device pixel of
    // rounding at an edge. The caption's font differs between the two PDF
    // writers; its place does not.
    const double dotsPerMm = 150 / 25.4;
    const int captionTop = int((25 + 56 + 8) * dotsPerMm);
    const auto near = [](const QImage& image, int x, int y, bool black) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.rect().contains(x + dx, y + dy) && Black(image.pixel(x + dx, y + dy)) == black)
                    return true;
        return false;
    };
    int blackPixels = 0;
    for (int y = 0; y < captionTop; ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool black = Black(a.pixel(x, y));
            blackPixels += black ? 1 : 0;
            if (!near(b, x, y, black) || !near(a, x, y, Black(b.pixel(x, y))))
                QFAIL(qPrintable(QStringLiteral("pages differ at (%1, %2)").arg(x).arg(y)));
        }
    QVERIFY(blackPixels > 1000);
    const QRect captionArea(0, captionTop, a.width(), int(10 * dotsPerMm));
    const QRect captionA = BlackBounds(a, captionArea);
    const QRect captionB = BlackBounds(b, captionArea);
    QVERIFY(!captionA.isNull() && !captionB.isNull());
    QVERIFY(std::abs(captionA.left() - captionB.left()) <= 2);
    QVERIFY(std::abs(captionA.bottom() - captionB.bottom()) <= 3);
}

void ViewMenuTest::designedWindowGainsNoControl()
{
    Start();
    QTest::mouseClick(Form->FolieButton, Qt::LeftButton);
    TViewMenus* menus = Form->findChild<TViewMenus*>();
    menus->Enlarge(1)->show();
    menus->LayFoilOn(2)->show();
    // Inside the window: the eleven designed controls and the six items.
    int inside = 0;
    for (QWidget* child : Form->findChildren<QWidget*>()) {
        if (child->window() != Form.get())
            continue;
        QVERIFY2(child->parentWidget() == Form.get() || child->parentWidget() == Form->ReferenzRadioGroup,
                 qPrintable(child->metaObject()->className()));
        ++inside;
    }
    QCOMPARE(inside, 11 + 6);
}

void ViewMenuTest::zoomFitsTheWholePictureIntoAnyShape_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("wide") << QSize(1100, 330);
    QTest::newRow("tall") << QSize(330, 900);
    QTest::newRow("square") << QSize(600, 600);
}

void ViewMenuTest::zoomFitsTheWholePictureIntoAnyShape()
{
    QFETCH(QSize, window);
    Start();
    TZoomWindow* zoom = Form->findChild<TViewMenus*>()->Enlarge(4);
    zoom->resize(window);
    zoom->show();
    QVERIFY(QTest::qWaitForWindowExposed(zoom));
    auto* scroller = zoom->findChild<QScrollArea*>();
    const QSize room = scroller->maximumViewportSize();
    const int scale = zoom->Scale();
    // The whole picture shows, without a scroll bar, and one step larger it
    // would not fit.
    QCOMPARE(zoom->findChild<QLabel*>()->size(), QSize(152, 112) * scale);
    QVERIFY2(152 * scale <= room.width() && 112 * scale <= room.height(),
             qPrintable(QStringLiteral("scale %1 in %2 x %3").arg(scale).arg(room.width()).arg(room.height())));
    QVERIFY(!scroller->horizontalScrollBar()->isVisible() && !scroller->verticalScrollBar()->isVisible());
    QVERIFY(152 * (scale + 1) > room.width() || 112 * (scale + 1) > room.height());
}

void ViewMenuTest::savesAndPrintsRefuseTheOpenFoldersShares_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("chosen");  // "share", or a name in the temporary root that links to share 2
    QTest::addColumn<QString>("message");

    const QString fax2 = QStringLiteral("„crypt2_fax.pbm“ ist Fax 2 des geöffneten Ordners und wird nicht überschrieben.");
    QTest::newRow("picture onto the share") << "Bild speichern …" << "share" << fax2;
    QTest::newRow("picture onto a symbolic link to it")
        << "Bild speichern …" << "symlink.png"
        << "„symlink.png“ ist Fax 2 des geöffneten Ordners und wird nicht überschrieben.";
    QTest::newRow("PDF onto a hard link to it")
        << "Als PDF speichern …" << "hardlink.pdf"
        << "„hardlink.pdf“ ist Fax 2 des geöffneten Ordners und wird nicht überschrieben.";
    QTest::newRow("print to file onto the share") << "Drucken …" << "share" << fax2;
    // The enlarged window's own menu.
    QTest::newRow("enlarged picture onto the share") << "Vergrößert speichern …" << "share" << fax2;
}

void ViewMenuTest::savesAndPrintsRefuseTheOpenFoldersShares()
{
    QFETCH(QString, item);
    QFETCH(QString, chosen);
    QFETCH(QString, message);
    // Another folder than ../faxe is open: its shares are the ones at stake.
    const QString folder = Path(QStringLiteral("andere Faxe"));
    QVERIFY(QDir().mkpath(folder));
    WriteSampleSet(MakeSampleSet(), QFile::encodeName(folder).toStdString());
    const QString share = folder + QStringLiteral("/crypt2_fax.pbm");
    QString path = Path(QStringLiteral("work/../andere Faxe/crypt2_fax.pbm"));
    if (chosen == QStringLiteral("symlink.png")) {
        path = Path(chosen);
        QVERIFY(QFile::link(share, path));
    } else if (chosen == QStringLiteral("hardlink.pdf")) {
        path = Path(chosen);
        QCOMPARE(::link(QFile::encodeName(share).constData(), QFile::encodeName(path).constData()), 0);
    }
    QFile file(share);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    Form = CreateFaxForm(folder);
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
    const auto selectFile = [path](QFileDialog* dialog) {
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    };
    if (item == QStringLiteral("Drucken …"))
        Answer<QPrintDialog>([path](QPrintDialog* dialog) { PrintToFile(dialog, path); });
    else if (item == QStringLiteral("Als PDF speichern …"))
        Answer<QInputDialog>([selectFile](QInputDialog* dialog) {
            Answer<QFileDialog>(selectFile);
            dialog->accept();
        });
    else
        Answer<QFileDialog>(selectFile);
    BoxAnswers boxes;
    // From view 5: every share of the folder is refused, not only the view's.
    // The enlarged window's item is in its own menu.
    if (item == QStringLiteral("Vergrößert speichern …")) {
        TZoomWindow* zoom = Form->findChild<TViewMenus*>()->Enlarge(5);
        zoom->show();
        for (QAction* action : zoom->actions())
            if (action->text() == item)
                action->trigger();
    } else {
        Choose(5, item);
    }
    QCOMPARE(boxes.Errors, QStringList{message});
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    if (chosen == QStringLiteral("symlink.png"))
        QVERIFY(QFileInfo(path).isSymLink());
    // Nothing else was written beside the share.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), FaxCount);
}

void ViewMenuTest::saveDialogsAddTheSuffix_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("picture without a suffix") << "Bild speichern …" << "bild" << "bild.png";
    QTest::newRow("picture with another suffix") << "Bild speichern …" << "bild.v2" << "bild.v2";
    QTest::newRow("PDF without a suffix") << "Als PDF speichern …" << "seite" << "seite.pdf";
}

void ViewMenuTest::saveDialogsAddTheSuffix()
{
    QFETCH(QString, item);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    Start();
    // Typed into the name field and confirmed with Enter, as a user does.
    const auto type = [typed](QFileDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(typed);
        QTest::keyClick(name, Qt::Key_Return);
    };
    if (item == QStringLiteral("Als PDF speichern …"))
        Answer<QInputDialog>([type](QInputDialog* dialog) {
            Answer<QFileDialog>(type);
            dialog->accept();
        });
    else
        Answer<QFileDialog>(type);
    Choose(3, item);
    // The dialog starts in the working folder.
    QCOMPARE(QDir(Path(QStringLiteral("work"))).entryList(QDir::Files), QStringList{written});
}

void ViewMenuTest::printingNeedsALoadedShare_data()
{
    QTest::addColumn<int>("missing");
    QTest::addColumn<int>("loaded");  // shares 1 to `loaded` were read
    QTest::newRow("all six read") << 0 << 6;
    QTest::newRow("share 3 missing") << 3 << 2;
    QTest::newRow("share 1 missing") << 1 << 0;
}

void ViewMenuTest::printingNeedsALoadedShare()
{
    QFETCH(int, missing);
    QFETCH(int, loaded);
    if (missing)
        QVERIFY(QFile::remove(QString::fromStdString(ShareFileName(missing))));
    ErrorBoxWatcher boxes;
    Start();
    QCOMPARE(boxes.Take().size(), missing ? 1 : 0);
    for (int share = 1; share <= FaxCount; ++share) {
        QMenu* menu = RightClick(share);
        QVERIFY(menu);
        const bool expected = share <= loaded;
        QCOMPARE(Item(menu, QStringLiteral("Drucken …"))->isEnabled(), expected);
        QCOMPARE(Item(menu, QStringLiteral("Als PDF speichern …"))->isEnabled(), expected);
        // A view with a picture can still be saved and enlarged as it shows.
        const bool drawn = !ShareView(*Form, share)->Picture().isNull();
        QCOMPARE(Item(menu, QStringLiteral("Bild speichern …"))->isEnabled(), drawn);
        menu->close();
    }
}

void ViewMenuTest::printingToAFileWritesThePdfPage()
{
    Start();
    const QString pdf = Path(QStringLiteral("gedruckt.pdf"));
    Answer<QPrintDialog>([pdf](QPrintDialog* dialog) {
        dialog->findChild<QDoubleSpinBox*>(QString::fromLatin1(SubpixelSizeFieldName))->setValue(0.8);
        PrintToFile(dialog, pdf);
    });
    BoxAnswers boxes;
    Choose(6, QStringLiteral("Drucken …"));
    QCOMPARE(boxes.Errors, QStringList{});
    // The share at 0.8 mm a subpixel, centred across the paper the dialog
    // chose, 25 mm from its top: every subpixel read at its centre.
    const QImage page = Render(pdf, 1, 254);
    QVERIFY(!page.isNull());
    constexpr double dotsPerMm = 10;
    const double left = (page.width() / dotsPerMm - 152 * 0.8) / 2;
    const PixelGrid& share = Store.FaxPixels[6];
    for (int x = 0; x < MaxPixelCols; ++x)
        for (int y = 0; y < MaxPixelRows; ++y) {
            const int px = int((left + (x + 0.5) * 0.8) * dotsPerMm);
            const int py = int((25 + (y + 0.5) * 0.8) * dotsPerMm);
            if (Black(page.pixel(px, py)) != share(x, y))
                QFAIL(qPrintable(QStringLiteral("subpixel (%1, %2)").arg(x).arg(y)));
        }
}

void ViewMenuTest::printingToAFullDiskKeepsTheOldFile()
{
    // A full file system for real: a small tmpfs of the test's own, in a
    // mount namespace of its own so that the mount never outlives the test.
    if (::geteuid() != 0)
        QSKIP("mounting a tmpfs needs root");
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        QSKIP("no mount namespace of our own");
    const QString disk = Path(QStringLiteral("voll"));
    QVERIFY(QDir().mkpath(disk));
    const QByteArray diskName = QFile::encodeName(disk);
    QCOMPARE(::mount("tmpfs", diskName.constData(), "tmpfs", 0, "size=128k"), 0);
    const auto unmount = qScopeGuard([&diskName] { ::umount2(diskName.constData(), MNT_DETACH); });

    const QString pdf = disk + QStringLiteral("/seite.pdf");
    const QByteArray old = QByteArray("%PDF-1.4 the page printed before\n").repeated(100);
    {
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), old.size());
    }
    {
        QFile filler(disk + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
    }

    Start();
    Answer<QPrintDialog>([pdf](QPrintDialog* dialog) { PrintToFile(dialog, pdf); });
    BoxAnswers boxes;
    Choose(2, QStringLiteral("Drucken …"));
    QCOMPARE(boxes.Errors.size(), 1);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    QCOMPARE(QDir(disk).entryList(QDir::Files | QDir::Hidden), (QStringList{"filler", "seite.pdf"}));
}

void ViewMenuTest::printingToAFifoDoesNotHangInQtsCheck()
{
    const QString fifo = Path(QStringLiteral("rohr.pdf"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Should the dialog block on the FIFO, a reader comes after five seconds
    // to let it go on, and the test fails.
    std::atomic<bool> finished{false};
    std::atomic<bool> rescued{false};
    std::thread rescuer([&] {
        for (int step = 0; step < 100 && !finished; ++step)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (finished)
            return;
        rescued = true;
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (fd >= 0)
            ::close(fd);
    });
    Start();
    Answer<QPrintDialog>([fifo](QPrintDialog* dialog) { PrintToFile(dialog, fifo); });
    BoxAnswers boxes;
    Choose(1, QStringLiteral("Drucken …"));
    finished = true;
    rescuer.join();
    QVERIFY2(!rescued, "the print dialog waited for a reader of the FIFO");
}

QTEST_MAIN(ViewMenuTest)
#include "ViewMenuTest.moc"
