// Drives the enlarged windows on Qt's offscreen platform: a view's picture
// enlarged and followed, zoomed by keys, wheel and menu, fitted into any
// shape, and the foil laid on a share against the files on disk.

#include "MenuFixture.h"
#include "RememberNothing.h"
#include "ShareReader.h"
#include "ZoomWindow.h"
#include "ZoomedOverlay.h"

#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

#include <array>
#include <cstring>

class ZoomWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RememberNothing(); }
    void init() { W.SetUp(); }
    void cleanup() { W.TearDown(); }

    void enlargedWindowShowsTheViewScaledAndFollowsIt();
    void zoomKeysAndWheel();
    void foilOverlayIsTheShareAndTheFoilFromDisk_data();
    void foilOverlayIsTheShareAndTheFoilFromDisk();
    void zoomFitsTheWholePictureIntoAnyShape_data();
    void zoomFitsTheWholePictureIntoAnyShape();

private:
    MenuFixture W;
};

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
    QVERIFY(QTest::qWaitForWindowExposed(zoom));

    const auto expectScaledView = [&] {
        const QImage view = ShareView(*W.Form, 2)->Picture();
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
    QCOMPARE(zoom->Picture().pixel(0, 0), ShareView(*W.Form, 2)->Picture().pixel(0, 0));

    // "Differenzen" redraws view 2 as its difference map; the window follows.
    const QImage before = zoom->Picture();
    QTest::mouseClick(W.Form->XorButton, Qt::LeftButton);
    QVERIFY(zoom->Picture() != before);
    expectScaledView();
    QCOMPARE(zoom->PngName(false), QStringLiteral("crypt2_fax-differenzen.png"));
    QTest::mouseClick(W.Form->ResetButton, Qt::LeftButton);
    QCOMPARE(zoom->Picture(), before);
    QCOMPARE(zoom->PngName(false), QStringLiteral("crypt2_fax.png"));
}

void ZoomWindowTest::zoomKeysAndWheel()
{
    W.Start();
    ZoomWindow* zoom = W.Menus().Enlarge(1);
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

void ZoomWindowTest::foilOverlayIsTheShareAndTheFoilFromDisk_data()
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

QTEST_MAIN(ZoomWindowTest)
#include "ZoomWindowTest.moc"
