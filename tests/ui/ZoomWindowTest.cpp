// Drives the enlarged windows on Qt's offscreen platform: a view's picture
// enlarged and followed, zoomed by keys, wheel and menu about the right
// point, fitted into any shape in device pixels, closed by key, the foil
// and the key from all six shares laid on a share, and every window after
// another folder was opened. Some run again on screens scaled by 1.25, 1.5,
// 1.75 and 2.

#include "ErrorBoxWatcher.h"
#include "GeneratedSets.h"
#include "MenuFixture.h"
#include "RememberNothing.h"
#include "KeyRecovery.h"
#include "ShareReader.h"
#include "ZoomCanvas.h"
#include "ZoomWindow.h"
#include "ZoomedOverlay.h"

#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>

#include <array>
#include <cmath>
#include <cstring>

namespace {

ZoomCanvas* CanvasOf(ZoomWindow* zoom)
{
    return zoom->findChild<ZoomCanvas*>();
}

// What the canvas shows, in device pixels.
QImage Shown(ZoomWindow* zoom)
{
    return CanvasOf(zoom)->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The whole of `picture` shows on the canvas, each of its pixels a square of
// Scale() x Scale() device pixels of its colour.
void ExpectWholePictureCrisp(ZoomWindow* zoom, const QImage& picture)
{
    const QImage shown = Shown(zoom);
    const int scale = zoom->Scale();
    const QPoint origin = CanvasOf(zoom)->Origin();
    QVERIFY2(origin.x() >= 0 && origin.y() >= 0 && origin.x() + picture.width() * scale <= shown.width() &&
                 origin.y() + picture.height() * scale <= shown.height(),
             qPrintable(QStringLiteral("picture at (%1, %2) at scale %3 in %4 x %5")
                            .arg(origin.x())
                            .arg(origin.y())
                            .arg(scale)
                            .arg(shown.width())
                            .arg(shown.height())));
    for (int y = 0; y < picture.height() * scale; ++y)
        for (int x = 0; x < picture.width() * scale; ++x)
            if (shown.pixel(origin.x() + x, origin.y() + y) != picture.pixel(x / scale, y / scale))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) at scale %3").arg(x).arg(y).arg(scale)));
}

// Every device pixel of the canvas's room shows the picture pixel under it,
// the picture starting at Origin() with squares of Scale() device pixels, and
// the window's colour wherever no picture pixel is.
QString ShownMismatch(ZoomWindow* zoom)
{
    const ZoomCanvas* canvas = CanvasOf(zoom);
    const QImage shown = Shown(zoom);
    const QImage& picture = zoom->Picture();
    const QSize room = canvas->DeviceViewport();
    if (shown.width() < room.width() || shown.height() < room.height())
        return QStringLiteral("%1 x %2 shown in a room of %3 x %4")
            .arg(shown.width())
            .arg(shown.height())
            .arg(room.width())
            .arg(room.height());
    const QRgb background = canvas->palette().color(QPalette::Window).rgb();
    const QPoint origin = canvas->Origin();
    const int scale = zoom->Scale();
    for (int y = 0; y < room.height(); ++y)
        for (int x = 0; x < room.width(); ++x) {
            const int dx = x - origin.x();
            const int dy = y - origin.y();
            const bool inside = dx >= 0 && dy >= 0 && dx < picture.width() * scale && dy < picture.height() * scale;
            const QRgb want = inside ? picture.pixel(dx / scale, dy / scale) : background;
            if (shown.pixel(x, y) != want)
                return QStringLiteral("device pixel (%1, %2), picture at (%3, %4) at scale %5: %6, expected %7")
                    .arg(x)
                    .arg(y)
                    .arg(origin.x())
                    .arg(origin.y())
                    .arg(scale)
                    .arg(QColor(shown.pixel(x, y)).name(), QColor(want).name());
        }
    return {};
}

// One step larger, the picture would not fit the room in device pixels.
void ExpectLargestFit(ZoomWindow* zoom)
{
    const QSize room = CanvasOf(zoom)->DeviceViewport();
    const int scale = zoom->Scale();
    QVERIFY2(152 * scale <= room.width() && 112 * scale <= room.height(),
             qPrintable(QStringLiteral("scale %1 in %2 x %3").arg(scale).arg(room.width()).arg(room.height())));
    QVERIFY(152 * (scale + 1) > room.width() || 112 * (scale + 1) > room.height());
}

// The key the window works out from the store's shares, drawn as a foil is.
std::unique_ptr<PixelGrid> KeyPixels(const FaxStore& store, KeyEstimate* estimate = nullptr)
{
    const KeyEstimate key = EstimateKey(store);
    auto pixels = std::make_unique<PixelGrid>();
    for (int c = 0; c < MaxBlockCols; ++c)
        for (int r = 0; r < MaxBlockRows; ++r)
            DrawBlock(*pixels, c, r, key.Key(c, r));
    if (estimate)
        *estimate = key;
    return pixels;
}

// What laying `laid` on `share` shows in `mode`, black where true.
bool Laid(const PixelGrid& share, const PixelGrid& laid, OverlayMode mode, int x, int y)
{
    switch (mode) {
    case OverlayMode::Paper:
        return share(x, y) || laid(x, y);
    // Block bits are true where the top-left subpixel is white.
    case OverlayMode::Clean:
        return !share(x - x % 2, y - y % 2) != !laid(x - x % 2, y - y % 2);
    case OverlayMode::Foil:
        return laid(x, y);
    }
    return false;
}

QRadioButton* ButtonOf(ZoomWindow* zoom, const QString& text)
{
    for (QRadioButton* button : zoom->findChildren<QRadioButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

} // namespace

class ZoomWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RememberNothing(); }
    void init() { W.SetUp(); }
    void cleanup() { W.TearDown(); }

    void enlargedWindowShowsTheViewScaledAndFollowsIt();
    void zoomKeysAndWheel();
    void zoomKeepsThePointUnderTheMouseOrTheCentre_data();
    void zoomKeepsThePointUnderTheMouseOrTheCentre();
    void escapeAndCtrlWClose_data();
    void escapeAndCtrlWClose();
    void foilOverlayIsTheShareAndTheFoilFromDisk_data();
    void foilOverlayIsTheShareAndTheFoilFromDisk();
    void keyFromAllSixIsLaidOnWithoutAFile();
    void windowsFollowAnotherFolder_data();
    void windowsFollowAnotherFolder();
    void windowsKeepTheirSetWhenAFolderFails();
    void zoomFitsTheWholePictureIntoAnyShape_data();
    void zoomFitsTheWholePictureIntoAnyShape();
    void enlargedPictureHasOnlyBackgroundAroundIt_data();
    void enlargedPictureHasOnlyBackgroundAroundIt();

private:
    // Share 2 enlarged, the foil and the key laid on share 3, each shown,
    // in the window started with the foil of reference 1 built.
    struct ThreeWindows {
        QPointer<ZoomWindow> View, Foil, Key;
    };
    ThreeWindows StartWithThreeWindows();
    // A sample set under another key in the folder "andere"; its path.
    QString WriteOtherSet();

    MenuFixture W;
};

ZoomWindowTest::ThreeWindows ZoomWindowTest::StartWithThreeWindows()
{
    W.Start();
    QTest::mouseClick(W.Form->FolieButton, Qt::LeftButton);
    const ThreeWindows windows{W.Menus().Enlarge(2), W.Menus().LayFoilOn(3), W.Menus().LayKeyOn(3)};
    for (ZoomWindow* zoom : {windows.View.data(), windows.Foil.data(), windows.Key.data()})
        zoom->show();
    return windows;
}

QString ZoomWindowTest::WriteOtherSet()
{
    const QString other = W.Path(QStringLiteral("andere"));
    if (!QDir().mkpath(other))
        return {};
    WriteSampleSet(MakeSampleSet(7), QFile::encodeName(other).toStdString());
    return other;
}

void ZoomWindowTest::enlargedWindowShowsTheViewScaledAndFollowsIt()
{
    W.Start();
    QMenu* menu = W.RightClick(2);
    QVERIFY(menu);
    menu->setActiveAction(Item(menu, QStringLiteral("Vergrößern")));
    QTest::keyClick(menu, Qt::Key_Return);
    const auto windows = W.Form->findChildren<ZoomWindow*>();
    QCOMPARE(windows.size(), 1);
    ZoomWindow* zoom = windows.front();
    QVERIFY(QTest::qWaitForWindowExposed(zoom, WindowWaitMs));

    const auto expectScaledView = [&] {
        const QImage view = ShareView(*W.Form, 2)->Picture().convertToFormat(QImage::Format_RGB32);
        QVERIFY(zoom->Scale() >= 2);
        QCOMPARE(zoom->Picture(), view);
        ExpectWholePictureCrisp(zoom, view);
        ExpectLargestFit(zoom);
    };
    expectScaledView();
    QCOMPARE(zoom->windowTitle(), QStringLiteral("Fax 2 – %1fach").arg(zoom->Scale()));

    // "Differenzen" redraws view 2 as its difference map; the window follows.
    const QImage before = zoom->Picture();
    QTest::mouseClick(W.Form->XorButton, Qt::LeftButton);
    QVERIFY(zoom->Picture() != before);
    expectScaledView();
    QCOMPARE(zoom->PngName(false), QStringLiteral("crypt2_fax-differenzen-ref1.png"));
    QCOMPARE(zoom->windowTitle(), QStringLiteral("Fax 2: Differenzen zu Fax 1 – %1fach").arg(zoom->Scale()));
    // The AND map of the reference's view is named after it as well.
    QTest::mouseClick(W.Form->ResetButton, Qt::LeftButton);
    QCOMPARE(zoom->Picture(), before);
    QCOMPARE(zoom->PngName(false), QStringLiteral("crypt2_fax.png"));
    QCOMPARE(zoom->windowTitle(), QStringLiteral("Fax 2 – %1fach").arg(zoom->Scale()));
}

void ZoomWindowTest::zoomKeysAndWheel()
{
    W.Start();
    ZoomWindow* zoom = W.Menus().Enlarge(1);
    zoom->resize(700, 560);
    zoom->show();
    QVERIFY(QTest::qWaitForWindowExposed(zoom, WindowWaitMs));
    const int fit = zoom->Scale();
    QVERIFY(fit >= 2);
    QCOMPARE(zoom->windowTitle(), QStringLiteral("Fax 1 – %1fach").arg(fit));

    QTest::keyClick(zoom, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(zoom->Scale(), fit + 1);
    // The title follows the factor.
    QCOMPARE(zoom->windowTitle(), QStringLiteral("Fax 1 – %1fach").arg(fit + 1));
    QTest::keyClick(zoom, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(zoom, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(zoom->Scale(), fit - 1);
    QTest::keyClick(zoom, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(zoom->Scale(), fit);

    QWidget* viewport = CanvasOf(zoom)->viewport();
    const QPointF middle(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent up(middle, viewport->mapToGlobal(middle), {}, QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &up);
    QCOMPARE(zoom->Scale(), fit + 1);
    // A fine-grained wheel zooms once its parts make a whole notch.
    for (int part = 0; part < 3; ++part) {
        QWheelEvent fine(middle, viewport->mapToGlobal(middle), {}, QPoint(0, 40), Qt::NoButton, Qt::ControlModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &fine);
        QCOMPARE(zoom->Scale(), fit + 1 + (part == 2 ? 1 : 0));
    }
    zoom->ZoomOut();
    // Without Ctrl the wheel scrolls and leaves the scale.
    QWheelEvent plain(middle, viewport->mapToGlobal(middle), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &plain);
    QCOMPARE(zoom->Scale(), fit + 1);

    // The window's own menu, from the keyboard: zoom, save, print, close.
    QTest::keyClick(zoom, Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = OpenMenu();
    QVERIFY(menu);
    QStringList texts;
    for (QAction* action : menu->actions())
        texts.append(action->text());
    QCOMPARE(texts, (QStringList{QStringLiteral("Größer"), QStringLiteral("Kleiner"), QStringLiteral("Einpassen"),
                                 QStringLiteral("Bild speichern …"), QStringLiteral("Vergrößert speichern …"),
                                 QStringLiteral("Drucken …"), QStringLiteral("Als PDF speichern …"),
                                 QStringLiteral("Schließen")}));
    QCOMPARE(menu->activeAction(), menu->actions().front());
    QTest::keyClick(menu, Qt::Key_Return);
    QCOMPARE(zoom->Scale(), fit + 2);

    // Never below one picture pixel per device pixel, nor above the largest.
    for (int step = 0; step < fit + 3; ++step)
        zoom->ZoomOut();
    QCOMPARE(zoom->Scale(), 1);
    for (int step = 0; step < ZoomWindow::MaxScale + 2; ++step)
        zoom->ZoomIn();
    QCOMPARE(zoom->Scale(), ZoomWindow::MaxScale);
    // Fitted again, the scale follows the window's size.
    zoom->ZoomToFit();
    QCOMPARE(zoom->Scale(), fit);
    zoom->resize(400, 400);
    QTRY_VERIFY_WITH_TIMEOUT(zoom->Scale() < fit, WindowWaitMs);
}

void ZoomWindowTest::zoomKeepsThePointUnderTheMouseOrTheCentre_data()
{
    QTest::addColumn<QString>("how"); // "wheel" or "keys"
    QTest::addColumn<QPointF>("at"); // the mouse, as a part of the viewport's width and height
    QTest::addColumn<int>("steps");
    QTest::newRow("wheel up near the top-left corner") << "wheel" << QPointF(0.15, 0.2) << 1;
    QTest::newRow("wheel up near the bottom-right corner") << "wheel" << QPointF(0.9, 0.85) << 2;
    QTest::newRow("wheel down off the centre") << "wheel" << QPointF(0.3, 0.7) << -1;
    QTest::newRow("keys up") << "keys" << QPointF(0.5, 0.5) << 1;
    QTest::newRow("keys down") << "keys" << QPointF(0.5, 0.5) << -1;
}

void ZoomWindowTest::zoomKeepsThePointUnderTheMouseOrTheCentre()
{
    QFETCH(QString, how);
    QFETCH(QPointF, at);
    QFETCH(int, steps);
    W.Start();
    ZoomWindow* zoom = W.Menus().Enlarge(3);
    zoom->resize(600, 500);
    zoom->show();
    QVERIFY(QTest::qWaitForWindowExposed(zoom, WindowWaitMs));
    // Large enough to scroll both ways, scrolled to the middle.
    while (zoom->Scale() < 12)
        zoom->ZoomIn();
    ZoomCanvas* canvas = CanvasOf(zoom);
    for (QScrollBar* bar : {canvas->horizontalScrollBar(), canvas->verticalScrollBar()}) {
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum() / 2);
    }
    QWidget* viewport = canvas->viewport();
    const QPointF mouse(viewport->width() * at.x(), viewport->height() * at.y());
    // The point of the picture under the mouse, in picture pixels.
    const auto pictureAt = [&] {
        const QPointF device = mouse * viewport->devicePixelRatioF();
        return (device - QPointF(canvas->Origin())) / zoom->Scale();
    };
    const QPointF before = pictureAt();
    const int scale = zoom->Scale();
    if (how == QStringLiteral("wheel")) {
        QWheelEvent wheel(mouse, viewport->mapToGlobal(mouse), {}, QPoint(0, 120 * steps), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    } else {
        for (int step = 0; step < std::abs(steps); ++step)
            QTest::keyClick(zoom, steps > 0 ? Qt::Key_Plus : Qt::Key_Minus, Qt::ControlModifier);
    }
    QCOMPARE(zoom->Scale(), scale + steps);
    // Still under the mouse, within a device pixel of rounding.
    const QPointF moved = (pictureAt() - before) * zoom->Scale();
    QVERIFY2(std::abs(moved.x()) <= 1 && std::abs(moved.y()) <= 1,
             qPrintable(QStringLiteral("moved by %1, %2 device pixels").arg(moved.x()).arg(moved.y())));
}

void ZoomWindowTest::escapeAndCtrlWClose_data()
{
    QTest::addColumn<bool>("foil"); // the foil laid on, or an enlarged view
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("Escape, enlarged view") << false << QKeySequence(Qt::Key_Escape);
    QTest::newRow("Ctrl+W, enlarged view") << false << QKeySequence(Qt::CTRL | Qt::Key_W);
    QTest::newRow("Escape, foil laid on") << true << QKeySequence(Qt::Key_Escape);
    QTest::newRow("Ctrl+W, foil laid on") << true << QKeySequence(Qt::CTRL | Qt::Key_W);
}

void ZoomWindowTest::escapeAndCtrlWClose()
{
    QFETCH(bool, foil);
    QFETCH(QKeySequence, keys);
    W.Start();
    QTest::mouseClick(W.Form->FolieButton, Qt::LeftButton);
    QPointer<ZoomWindow> zoom = foil ? W.Menus().LayFoilOn(2) : W.Menus().Enlarge(2);
    zoom->show();
    QApplication::setActiveWindow(zoom);
    QVERIFY(QTest::qWaitForWindowActive(zoom, WindowWaitMs));
    // Whatever has the focus inside, a radio button of the foil window too.
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus && focus->window() == zoom);
    QTest::keySequence(focus, keys);
    QTRY_VERIFY_WITH_TIMEOUT(zoom.isNull(), WindowWaitMs);
    // The main window stays.
    QVERIFY(W.Form->isVisible());
}

void ZoomWindowTest::foilOverlayIsTheShareAndTheFoilFromDisk_data()
{
    QTest::addColumn<int>("reference");
    QTest::addColumn<int>("share");
    // The names the save dialog proposes in the modes Paper, Clean and Foil.
    QTest::addColumn<QStringList>("names");
    QTest::newRow("foil 1 on share 3") << 1 << 3
                                       << QStringList{"crypt3_fax-folie1-papier.png", "crypt3_fax-folie1-sauber.png",
                                                      "folie1.png"};
    QTest::newRow("foil 5 on share 2") << 5 << 2
                                       << QStringList{"crypt2_fax-folie5-papier.png", "crypt2_fax-folie5-sauber.png",
                                                      "folie5.png"};
    QTest::newRow("foil 2 on its own share")
        << 2 << 2 << QStringList{"crypt2_fax-folie2-papier.png", "crypt2_fax-folie2-sauber.png", "folie2.png"};
}

void ZoomWindowTest::foilOverlayIsTheShareAndTheFoilFromDisk()
{
    QFETCH(int, reference);
    QFETCH(int, share);
    QFETCH(QStringList, names);
    W.Start();
    QTest::mouseClick(W.Form->ReferenzRadioGroup->findChildren<QRadioButton*>().at(reference - 1), Qt::LeftButton);
    QTest::mouseClick(W.Form->XorButton, Qt::LeftButton);
    QTest::mouseClick(W.Form->AndButton, Qt::LeftButton);
    QTest::mouseClick(W.Form->FolieButton, Qt::LeftButton);

    // What the window holds and shows before the overlay.
    auto storeBefore = std::make_unique<FaxStore>(W.Store());
    std::array<QImage, FaxCount> viewsBefore;
    for (int view = 1; view <= FaxCount; ++view)
        viewsBefore[std::size_t(view - 1)] = ShareView(*W.Form, view)->Picture().copy();

    QMenu* menu = W.RightClick(share);
    QAction* lay = Item(menu, QStringLiteral("Folie auflegen"));
    QVERIFY(lay->isEnabled());
    menu->setActiveAction(lay);
    QTest::keyClick(menu, Qt::Key_Return);
    const auto windows = W.Form->findChildren<ZoomWindow*>();
    QCOMPARE(windows.size(), 1);
    ZoomWindow* overlay = windows.front();
    const auto* laid = qobject_cast<const ZoomedOverlay*>(&overlay->Source());
    QVERIFY(laid);

    // The share file and the foil file, as read back from disk.
    auto files = std::make_unique<FaxStore>();
    ReadShareFile(*files, ShareFileName(share), 1);
    ReadShareFile(*files, FoilFileName(reference), 2);
    const PixelGrid& sharePixels = files->FaxPixels[1];
    const PixelGrid& foil = files->FaxPixels[2];

    const std::array<std::pair<OverlayMode, QRadioButton*>, 3> modes{
        {{OverlayMode::Paper, laid->ModeButton(OverlayMode::Paper)},
         {OverlayMode::Clean, laid->ModeButton(OverlayMode::Clean)},
         {OverlayMode::Foil, laid->ModeButton(OverlayMode::Foil)}}};
    QCOMPARE(laid->Mode(), OverlayMode::Paper);
    for (std::size_t index = 0; index < modes.size(); ++index) {
        const auto& [mode, button] = modes[index];
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(laid->Mode(), mode);
        QCOMPARE(overlay->PngName(false), names.at(qsizetype(index)));
        static const char* const modeTexts[] = {"Wie auf Papier", "Sauber", "Nur Folie"};
        QCOMPARE(overlay->windowTitle(), QStringLiteral("Folie %1 auf Fax %2 – %3 – %4fach")
                                             .arg(reference)
                                             .arg(share)
                                             .arg(QString::fromUtf8(modeTexts[index]))
                                             .arg(overlay->Scale()));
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
    QVERIFY(std::memcmp(storeBefore.get(), &W.Store(), sizeof(FaxStore)) == 0);
    for (int view = 1; view <= FaxCount; ++view)
        QCOMPARE(ShareView(*W.Form, view)->Picture(), viewsBefore[std::size_t(view - 1)]);
}

void ZoomWindowTest::keyFromAllSixIsLaidOnWithoutAFile()
{
    // Messages that fill their part of the page: the estimate is unsure of
    // some blocks.
    const GeneratedSet set = MakeGeneratedSet(SetKind::DenseTexts, 1);
    WriteSampleSet(EncryptMessages(set.Key, set.Messages), W.Folders->Faxe().string());
    W.Start();
    const QStringList filesBefore = QDir(W.Path(QStringLiteral("faxe"))).entryList(QDir::Files);
    W.Choose(3, QStringLiteral("Schlüssel aus allen sechs auflegen"));
    const auto windows = W.Form->findChildren<ZoomWindow*>();
    QCOMPARE(windows.size(), 1);
    ZoomWindow* zoom = windows.front();
    QVERIFY(QTest::qWaitForWindowExposed(zoom, WindowWaitMs));
    const auto* laid = qobject_cast<const ZoomedOverlay*>(&zoom->Source());
    QVERIFY(laid);
    QCOMPARE(laid->Source(), FoilSource::Key);
    // No foil file yet: the designed foil cannot be chosen, the key is.
    QVERIFY(!laid->SourceButton(FoilSource::File)->isEnabled());
    QVERIFY(laid->SourceButton(FoilSource::Key)->isChecked());

    KeyEstimate estimate;
    const auto key = KeyPixels(W.Store(), &estimate);
    auto files = std::make_unique<FaxStore>();
    ReadShareFile(*files, ShareFileName(3), 1);
    const PixelGrid& share = files->FaxPixels[1];
    int unsure = 0, blank = 0;
    for (int c = 0; c < 76; ++c) {
        for (int r = 0; r < 56; ++r) {
            unsure += estimate.Confidence(c, r) < SureConfidence ? 1 : 0;
            bool white = true;
            for (int message = 1; message <= FaxCount; ++message)
                white = white && W.Store().FaxBlocks[message](c, r) == estimate.Key(c, r);
            blank += white ? 1 : 0;
        }
    }
    QCOMPARE(laid->UnsureBlocks(), unsure);
    QVERIFY(blank > 0);
    QCOMPARE(laid->BlankBlocks(), blank);
    // The note says both: where the estimate is unsure, and where it is
    // blind to ink all six share.
    QCOMPARE(laid->KeyNote(), QStringLiteral("Unsicher bei %1 von 4256 Blöcken; „Nur Schlüssel“ zeigt sie rot.\n"
                                             "In allen sechs leer: %2 Blöcke; was alle sechs gleich tragen, zeigt "
                                             "sich dort nicht.")
                                  .arg(unsure)
                                  .arg(blank));

    struct Step {
        OverlayMode Mode;
        QString Button;
        QString Title;
        QString File;
    };
    const Step modes[] = {
        {OverlayMode::Paper, "Wie auf Papier", "Schlüssel aus allen sechs auf Fax 3 – Wie auf Papier",
         "crypt3_fax-schluessel-papier.png"},
        {OverlayMode::Clean, "Sauber", "Schlüssel aus allen sechs auf Fax 3 – Sauber",
         "crypt3_fax-schluessel-sauber.png"},
        {OverlayMode::Foil, "Nur Schlüssel", "Schlüssel aus allen sechs auf Fax 3 – Nur Schlüssel", "schluessel.png"},
    };
    for (const Step& mode : modes) {
        QRadioButton* button = ButtonOf(zoom, mode.Button);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(laid->Mode(), mode.Mode);
        QCOMPARE(zoom->windowTitle(), mode.Title + QStringLiteral(" – %1fach").arg(zoom->Scale()));
        QCOMPARE(zoom->PngName(false), mode.File);
        const QImage picture = zoom->Picture();
        QCOMPARE(picture.size(), QSize(MaxPixelCols, MaxPixelRows));
        int black = 0;
        for (int y = 0; y < MaxPixelRows; ++y)
            for (int x = 0; x < MaxPixelCols; ++x) {
                const bool want = Laid(share, *key, mode.Mode, x, y);
                const QRgb pixel = picture.pixel(x, y);
                black += want ? 1 : 0;
                // Alone, the key shows its unsure blocks red, darker where black.
                if (mode.Mode == OverlayMode::Foil && estimate.Confidence(x / 2, y / 2) < SureConfidence) {
                    if (!(qRed(pixel) > qGreen(pixel) + 60 && Black(pixel) == want))
                        QFAIL(qPrintable(QStringLiteral("unsure block at (%1, %2) not marked").arg(x).arg(y)));
                } else if (pixel != (want ? qRgb(0, 0, 0) : qRgb(255, 255, 255))) {
                    QFAIL(qPrintable(QStringLiteral("%1, (%2, %3)").arg(mode.Button).arg(x).arg(y)));
                }
            }
        QVERIFY(black > 0 && black < MaxPixelCols * MaxPixelRows);
    }
    // The marking above was seen at work.
    QVERIFY(unsure > 0);
    // Nothing was written for it.
    QCOMPARE(QDir(W.Path(QStringLiteral("faxe"))).entryList(QDir::Files), filesBefore);

    // Once the foil exists, the same window switches between the two: it
    // can be chosen as soon as the window comes to the front again.
    QApplication::setActiveWindow(W.Form.get());
    QVERIFY(QTest::qWaitForWindowActive(W.Form.get(), WindowWaitMs));
    QTest::mouseClick(W.Form->FolieButton, Qt::LeftButton);
    QApplication::setActiveWindow(zoom);
    QVERIFY(QTest::qWaitForWindowActive(zoom, WindowWaitMs));
    QVERIFY(laid->SourceButton(FoilSource::File)->isEnabled());
    QTest::mouseClick(ButtonOf(zoom, QStringLiteral("Wie auf Papier")), Qt::LeftButton);
    const QImage keyPicture = zoom->Picture();
    QTest::mouseClick(laid->SourceButton(FoilSource::File), Qt::LeftButton);
    QCOMPARE(laid->Source(), FoilSource::File);
    QCOMPARE(zoom->windowTitle(), QStringLiteral("Folie 1 auf Fax 3 – Wie auf Papier – %1fach").arg(zoom->Scale()));
    QCOMPARE(zoom->PngName(false), QStringLiteral("crypt3_fax-folie1-papier.png"));
    QVERIFY(zoom->Picture() != keyPicture);
    QVERIFY(ButtonOf(zoom, QStringLiteral("Nur Folie")));
    QTest::mouseClick(laid->SourceButton(FoilSource::Key), Qt::LeftButton);
    QCOMPARE(zoom->Picture(), keyPicture);
}

void ZoomWindowTest::windowsFollowAnotherFolder_data()
{
    QTest::addColumn<bool>("withFoil"); // whether the other folder has a foil of reference 1
    QTest::newRow("the other folder has foil 1") << true;
    QTest::newRow("the other folder has no foil") << false;
}

void ZoomWindowTest::windowsFollowAnotherFolder()
{
    QFETCH(bool, withFoil);
    const auto [view, foil, key] = StartWithThreeWindows();
    const QImage viewBefore = view->Picture();
    const QImage foilBefore = foil->Picture();
    const QImage keyBefore = key->Picture();
    const QString foilTitle = foil->windowTitle();

    // Another set under another key; its foil, where there is one, is any
    // picture of the right size.
    const QString other = WriteOtherSet();
    QVERIFY(!other.isEmpty());
    if (withFoil)
        QVERIFY(QFile::copy(other + QStringLiteral("/crypt5_fax.pbm"), other + QStringLiteral("/folie1.pbm")));
    W.Form->OpenShareFolder(other);
    const std::string folder = QFile::encodeName(other).toStdString();

    // The view's window shows the other folder's share.
    QTRY_COMPARE_WITH_TIMEOUT(view->Picture(), ShareView(*W.Form, 2)->Picture().convertToFormat(QImage::Format_RGB32),
                              WindowWaitMs);
    QVERIFY(view->Picture() != viewBefore);

    // The key's window the key of the other shares.
    auto files = std::make_unique<FaxStore>();
    ReadShareFile(*files, ShareFileName(3, folder), 1);
    if (withFoil)
        ReadShareFile(*files, FoilFileName(1, folder), 2);
    const auto otherKey = KeyPixels(W.Store());
    const auto expectLaid = [&](ZoomWindow* zoom, const PixelGrid& laid) {
        const QImage picture = zoom->Picture();
        QCOMPARE(picture.size(), QSize(MaxPixelCols, MaxPixelRows));
        for (int y = 0; y < MaxPixelRows; ++y)
            for (int x = 0; x < MaxPixelCols; ++x)
                if (Black(picture.pixel(x, y)) != Laid(files->FaxPixels[1], laid, OverlayMode::Paper, x, y))
                    QFAIL(qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
    };
    QTRY_VERIFY_WITH_TIMEOUT(key->Picture() != keyBefore, WindowWaitMs);
    expectLaid(key, *otherKey);

    // The foil's window the other folder's foil, or it closes: the old
    // foil on the other shares would be noise.
    if (withFoil) {
        QTRY_VERIFY_WITH_TIMEOUT(foil->Picture() != foilBefore, WindowWaitMs);
        expectLaid(foil, files->FaxPixels[2]);
        QCOMPARE(foil->windowTitle(), foilTitle);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(foil.isNull(), WindowWaitMs);
    }
}

// A folder that cannot be read whole takes nothing away: the open set, and
// with it every enlarged window, stays as it was.
void ZoomWindowTest::windowsKeepTheirSetWhenAFolderFails()
{
    ErrorBoxWatcher boxes;
    const auto [view, foil, key] = StartWithThreeWindows();
    const std::array<QImage, 3> before{view->Picture(), foil->Picture(), key->Picture()};
    auto storeBefore = std::make_unique<FaxStore>(W.Store());

    // Five shares of another set, the sixth missing.
    const QString other = WriteOtherSet();
    QVERIFY(!other.isEmpty());
    QVERIFY(QFile::remove(other + QStringLiteral("/crypt6_fax.pbm")));
    W.Form->OpenShareFolder(other);
    QCOMPARE(boxes.Take().size(), 1);

    QCOMPARE(W.Form->ShareFolder(), std::string(DefaultShareFolder));
    QVERIFY(std::memcmp(storeBefore.get(), &W.Store(), sizeof(FaxStore)) == 0);
    // Events that a followed folder would have sent have had their turn.
    QCoreApplication::processEvents();
    QVERIFY(view && foil && key);
    QCOMPARE(view->Picture(), before[0]);
    QCOMPARE(foil->Picture(), before[1]);
    QCOMPARE(key->Picture(), before[2]);
    // The foil window still finds the open folder's foil.
    QVERIFY(qobject_cast<const ZoomedOverlay*>(&foil->Source())->SourceButton(FoilSource::File)->isEnabled());
}

void ZoomWindowTest::zoomFitsTheWholePictureIntoAnyShape_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("wide") << QSize(1100, 330);
    QTest::newRow("tall") << QSize(330, 900);
    QTest::newRow("square") << QSize(600, 600);
}

void ZoomWindowTest::zoomFitsTheWholePictureIntoAnyShape()
{
    QFETCH(QSize, window);
    W.Start();
    ZoomWindow* zoom = W.Menus().Enlarge(4);
    zoom->resize(window);
    zoom->show();
    QVERIFY(QTest::qWaitForWindowExposed(zoom, WindowWaitMs));
    // The whole picture shows, crisp, without a scroll bar, and one step
    // larger it would not fit, counted in device pixels.
    ExpectLargestFit(zoom);
    ExpectWholePictureCrisp(zoom, zoom->Picture());
    ZoomCanvas* canvas = CanvasOf(zoom);
    QVERIFY(!canvas->horizontalScrollBar()->isVisible() && !canvas->verticalScrollBar()->isVisible());
}

void ZoomWindowTest::enlargedPictureHasOnlyBackgroundAroundIt_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("scale"); // 0 for the fitted one
    QTest::addColumn<int>("scroll"); // device pixels scrolled right and down
    QTest::newRow("fitted, centred") << QSize(600, 600) << 0 << 0;
    QTest::newRow("fitted into a wide window") << QSize(1100, 330) << 0 << 0;
    QTest::newRow("one device pixel each, centred") << QSize(500, 400) << 1 << 0;
    // The picture's first row and column cut in the middle of their squares.
    QTest::newRow("scrolled by part of a square") << QSize(500, 400) << 12 << 17;
}

void ZoomWindowTest::enlargedPictureHasOnlyBackgroundAroundIt()
{
    // Also run on scaled screens. The picture's squares stop at its edges:
    // the device row above it and the column left of it are the window's
    // colour, as is all the room around it.
    QFETCH(QSize, window);
    QFETCH(int, scale);
    QFETCH(int, scroll);
    W.Start();
    ZoomWindow* zoom = W.Menus().Enlarge(3);
    zoom->resize(window);
    zoom->show();
    QVERIFY(QTest::qWaitForWindowExposed(zoom, WindowWaitMs));
    ZoomCanvas* canvas = CanvasOf(zoom);
    while (scale > 0 && zoom->Scale() != scale)
        zoom->Scale() < scale ? zoom->ZoomIn() : zoom->ZoomOut();
    for (QScrollBar* bar : {canvas->horizontalScrollBar(), canvas->verticalScrollBar()})
        bar->setValue(scroll);
    const QPoint origin = canvas->Origin();
    if (scroll == 0)
        QVERIFY2(origin.x() > 0 && origin.y() > 0,
                 qPrintable(QStringLiteral("picture at (%1, %2)").arg(origin.x()).arg(origin.y())));
    else
        QCOMPARE(origin, QPoint(-scroll, -scroll));
    QCOMPARE(ShownMismatch(zoom), QString());
}

QTEST_MAIN(ZoomWindowTest)
#include "ZoomWindowTest.moc"
