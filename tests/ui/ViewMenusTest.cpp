// Drives the views' menus on Qt's offscreen platform: each item by mouse and
// by keyboard, which items a view offers, and what an item that cannot do
// its work shows.

#include "MenuFixture.h"
#include "ErrorBox.h"
#include "RememberNothing.h"
#include "ZoomWindow.h"

#include "FaxeFileNames.h"
#include "ZoomedOverlay.h"

#include <QAccessible>
#include <QDir>
#include <QMimeData>
#include <QRadioButton>
#include <QUrl>

namespace {

const QStringList ItemTexts{QStringLiteral("Vergrößern"),
                            QStringLiteral("Folie auflegen"),
                            QStringLiteral("Schlüssel aus allen sechs auflegen"),
                            QStringLiteral("Bild speichern …"),
                            QStringLiteral("Drucken …"),
                            QStringLiteral("Als PDF speichern …"),
                            QStringLiteral("Fax aus Bild einlesen …"),
                            QStringLiteral("Faxe aus Bild einlesen …")};

// Share `share` of the sample set as a bare print, three pixels a subpixel,
// in a grey map at `path`.
void WritePrintedShare(const QString& path, int share)
{
    constexpr int Scale = 3, Margin = 40;
    const int width = 152 * Scale + 2 * Margin, height = 112 * Scale + 2 * Margin;
    const SampleSet set = MakeSampleSet();
    QByteArray grey(width * height, '\xf0');
    for (int y = 0; y < 112 * Scale; ++y)
        for (int x = 0; x < 152 * Scale; ++x)
            if (set.Shares[share](x / Scale, y / Scale))
                grey[(y + Margin) * width + x + Margin] = '\x20';
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("P5\n" + QByteArray::number(width) + " " + QByteArray::number(height) + "\n255\n" + grey);
}

} // namespace

class ViewMenusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RememberNothing(); }
    void init() { W.SetUp(); }
    void cleanup() { W.TearDown(); }

    void keyboardOpensTheReferenceViewsMenu();
    void keyboardReachesEveryViewsMenuAndCloses();
    void screenReadersHearNamesNotMarkup();
    void rightClickOpensTheMenuOfTheViewUnderTheMouse();
    void foilOverlayNeedsTheFoilFile();
    void designedWindowGainsNoControl();
    void printingNeedsALoadedShare_data();
    void printingNeedsALoadedShare();
    void aShareIsReadFromAPictureOfItsPage();
    void aPictureDroppedOnAViewIsReadIntoItsShare();

private:
    MenuFixture W;
};

void ViewMenusTest::keyboardOpensTheReferenceViewsMenu()
{
    W.Start();
    // Shift+F10 wherever the focus is in the window: the reference's view.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = OpenMenu();
    QVERIFY(menu);
    QStringList texts;
    for (QAction* action : menu->actions())
        texts.append(action->text());
    QCOMPARE(texts, ItemTexts);
    QVERIFY(ShareView(*W.Form, 1)->rect().contains(ShareView(*W.Form, 1)->mapFromGlobal(menu->pos())));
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
    QTest::mouseClick(W.Form->ReferenzRadioGroup->findChildren<QRadioButton*>().at(3), Qt::LeftButton);
    QCOMPARE(W.Store().RefFax, 4);
    W.Form->XorButton->setFocus();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5), W.Form->XorButton->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(W.Form->XorButton, &menuKey);
    menu = OpenMenu();
    QVERIFY(menu);
    QCOMPARE(menu->accessibleName(), QStringLiteral("Menü von Fax 4"));
    // A second request while it is open stacks no second menu.
    QTest::keyClick(W.Form->XorButton, Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(OpenMenu(), menu);

    // Down and Enter choose "Folie auflegen" only once it is enabled; here
    // Enter on the first item enlarges view 4, all from the keyboard.
    QTest::keyClick(menu, Qt::Key_Return);
    QVERIFY(!OpenMenu());
    const auto windows = W.Form->findChildren<ZoomWindow*>();
    QCOMPARE(windows.size(), 1);
    QVERIFY(windows.front()->isVisible());
    QCOMPARE(windows.front()->windowTitle(), QStringLiteral("Fax 4 – %1fach").arg(windows.front()->Scale()));
}

// Alt+1 to Alt+6 open the menu of that view, whichever is the reference,
// and its items are chosen by key; Ctrl+Q closes the window.
void ViewMenusTest::keyboardReachesEveryViewsMenuAndCloses()
{
    W.Start();
    QTest::mouseClick(W.Form->FolieButton, Qt::LeftButton);
    for (int share = 1; share <= FaxCount; ++share) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(Qt::Key_0 + share), Qt::AltModifier);
        QMenu* menu = OpenMenu();
        QVERIFY2(menu, qPrintable(QStringLiteral("Alt+%1").arg(share)));
        QCOMPARE(menu->accessibleName(), QStringLiteral("Menü von Fax %1").arg(share));
        QTest::keyClick(menu, Qt::Key_Escape);
        QVERIFY(!OpenMenu());
    }
    // "Folie 1 auf Fax 3" without the mouse: the second item of view 3's menu.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_3, Qt::AltModifier);
    QMenu* menu = OpenMenu();
    QVERIFY(menu);
    QTest::keyClick(menu, Qt::Key_Down);
    QCOMPARE(menu->activeAction()->text(), QStringLiteral("Folie auflegen"));
    QTest::keyClick(menu, Qt::Key_Return);
    const auto windows = W.Form->findChildren<ZoomWindow*>();
    QCOMPARE(windows.size(), 1);
    QVERIFY(windows.front()->windowTitle().startsWith(QStringLiteral("Folie 1 auf Fax 3 – Wie auf Papier")));
    windows.front()->close();

    QApplication::setActiveWindow(W.Form.get());
    QVERIFY(QTest::qWaitForWindowActive(W.Form.get(), WindowWaitMs));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!W.Form->isVisible(), WindowWaitMs);
}

// What a screen reader is told: the window a frame, each view a picture
// named after its share and described by the file it shows, in plain text;
// the foil window's rows of choices groups with names.
void ViewMenusTest::screenReadersHearNamesNotMarkup()
{
    W.Start();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(W.Form.get());
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    for (int share = 1; share <= FaxCount; ++share) {
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(ShareView(*W.Form, share));
        QVERIFY(view);
        QCOMPARE(view->role(), QAccessible::Graphic);
        QCOMPARE(view->text(QAccessible::Name), QStringLiteral("Fax %1").arg(share));
        QCOMPARE(view->text(QAccessible::Description),
                 QDir::cleanPath(QDir::current().absoluteFilePath(QString::fromStdString(ShareFileName(share)))));
    }

    QTest::mouseClick(W.Form->FolieButton, Qt::LeftButton);
    ZoomWindow* foil = W.Menus().LayFoilOn(3);
    foil->show();
    QStringList groups;
    for (QWidget* child : foil->findChildren<QWidget*>()) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(child);
        if (!accessible || accessible->role() != QAccessible::Grouping)
            continue;
        QStringList items;
        for (int i = 0; i < accessible->childCount(); ++i)
            items.append(accessible->child(i)->text(QAccessible::Name));
        groups.append(accessible->text(QAccessible::Name) + QStringLiteral(": ") + items.join(QStringLiteral(", ")));
    }
    QCOMPARE(groups, (QStringList{QStringLiteral("Aufgelegt: folie1.pbm, Schlüssel aus allen sechs"),
                                  QStringLiteral("Ansicht: Wie auf Papier, Sauber, Nur Folie")}));
}

void ViewMenusTest::rightClickOpensTheMenuOfTheViewUnderTheMouse()
{
    W.Start();
    for (int share = 1; share <= FaxCount; ++share) {
        QMenu* menu = W.RightClick(share);
        QVERIFY(menu);
        QCOMPARE(menu->accessibleName(), QStringLiteral("Menü von Fax %1").arg(share));
        menu->close();
    }
    // Elsewhere in the window there is no menu.
    RequestMenuWithMouse(W.Form.get(), QPoint(5, 305));
    QVERIFY(!OpenMenu());
    RequestMenuWithMouse(W.Form->XorButton, QPoint(5, 5));
    QVERIFY(!OpenMenu());
    RequestMenuWithMouse(W.Form->ReferenzRadioGroup, QPoint(100, 5));
    QVERIFY(!OpenMenu());
    // Nothing was pressed: the views still show the shares.
    QCOMPARE(W.Store().DiffBlocks[2], BlockGrid{});
}

void ViewMenusTest::foilOverlayNeedsTheFoilFile()
{
    ErrorBoxWatcher boxes;
    W.Start();
    QTest::mouseClick(W.Form->FolieButton, Qt::LeftButton);
    QVERIFY(Item(W.RightClick(1), QStringLiteral("Folie auflegen"))->isEnabled());
    OpenMenu()->close();
    // The foil of another reference does not count.
    QTest::mouseClick(W.Form->ReferenzRadioGroup->findChildren<QRadioButton*>().at(1), Qt::LeftButton);
    QVERIFY(!Item(W.RightClick(1), QStringLiteral("Folie auflegen"))->isEnabled());
    OpenMenu()->close();

    // A foil file that cannot be read shows the reader's error box and opens
    // no window.
    QTest::mouseClick(W.Form->ReferenzRadioGroup->findChildren<QRadioButton*>().at(0), Qt::LeftButton);
    QFile::resize(QString::fromStdString(FoilFileName(1)), 40);
    QMenu* menu = W.RightClick(3);
    menu->setActiveAction(Item(menu, QStringLiteral("Folie auflegen")));
    QTest::keyClick(menu, Qt::Key_Return);
    // The box was up and answered while the item ran.
    const QList<SeenBox> seen = boxes.Take();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.front().Text, QStringLiteral("Versuch hinter dem Dateiende zu lesen."));
    QVERIFY(W.Form->findChildren<ZoomWindow*>().isEmpty());
}

void ViewMenusTest::designedWindowGainsNoControl()
{
    W.Start();
    QTest::mouseClick(W.Form->FolieButton, Qt::LeftButton);
    ViewMenus* menus = &W.Menus();
    menus->Enlarge(1)->show();
    menus->LayFoilOn(2)->show();
    // Inside the window: the eleven designed controls and the six items.
    int inside = 0;
    for (QWidget* child : W.Form->findChildren<QWidget*>()) {
        if (child->window() != W.Form.get())
            continue;
        QVERIFY2(child->parentWidget() == W.Form.get() || child->parentWidget() == W.Form->ReferenzRadioGroup,
                 qPrintable(child->metaObject()->className()));
        ++inside;
    }
    QCOMPARE(inside, 11 + 6);
}

void ViewMenusTest::printingNeedsALoadedShare_data()
{
    QTest::addColumn<int>("missing");
    QTest::addColumn<int>("loaded"); // shares 1 to `loaded` were read
    QTest::newRow("all six read") << 0 << 6;
    QTest::newRow("share 3 missing") << 3 << 2;
    QTest::newRow("share 1 missing") << 1 << 0;
}

void ViewMenusTest::printingNeedsALoadedShare()
{
    QFETCH(int, missing);
    QFETCH(int, loaded);
    if (missing)
        QVERIFY(QFile::remove(QString::fromStdString(ShareFileName(missing))));
    ErrorBoxWatcher boxes;
    W.Start();
    QCOMPARE(boxes.Take().size(), missing ? 1 : 0);
    for (int share = 1; share <= FaxCount; ++share) {
        QMenu* menu = W.RightClick(share);
        QVERIFY(menu);
        const bool expected = share <= loaded;
        QCOMPARE(Item(menu, QStringLiteral("Drucken …"))->isEnabled(), expected);
        QCOMPARE(Item(menu, QStringLiteral("Als PDF speichern …"))->isEnabled(), expected);
        // The key is worked out from all six shares.
        QCOMPARE(Item(menu, QStringLiteral("Schlüssel aus allen sechs auflegen"))->isEnabled(), missing == 0);
        // A view with a picture can still be saved and enlarged as it shows.
        const bool drawn = !ShareView(*W.Form, share)->Picture().isNull();
        QCOMPARE(Item(menu, QStringLiteral("Bild speichern …"))->isEnabled(), drawn);
        menu->close();
    }
}

QTEST_MAIN(ViewMenusTest)
#include "ViewMenusTest.moc"

// "Fax aus Bild einlesen": the picture's share takes the view's slot in
// memory, shown as a share read from a file, nothing written; a picture
// without a share is refused in the error box, naming the file and page,
// and changes nothing.
void ViewMenusTest::aShareIsReadFromAPictureOfItsPage()
{
    W.Start();
    W.Form->ImageModule = FAXE_IMAGE_MODULE;
    const QString picture = W.Path(QStringLiteral("fax5.pgm"));
    WritePrintedShare(picture, 5);
    const auto before = std::filesystem::directory_iterator(W.Folders->Faxe());
    const std::size_t files = std::size_t(std::distance(before, std::filesystem::directory_iterator()));

    RunHandler([&] { W.Form->FaxeAusBildEinlesen(picture, 3); });
    const SampleSet set = MakeSampleSet();
    QVERIFY(W.Store().FaxPixels[3] == set.Shares[5]);
    QVERIFY(W.Store().FaxPixels[5] == set.Shares[5]);
    QVERIFY(W.Form->ShareLoaded(3));
    const QImage shown = ShareView(*W.Form, 3)->Picture();
    QCOMPARE(Black(shown.pixel(0, 0)), set.Shares[5](0, 0));
    QCOMPARE(Black(shown.pixel(1, 0)), set.Shares[5](1, 0));
    QCOMPARE(std::size_t(std::distance(std::filesystem::directory_iterator(W.Folders->Faxe()),
                                       std::filesystem::directory_iterator())),
             files);

    const QString blank = W.Path(QStringLiteral("blank.pgm"));
    QFile file(blank);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("P5\n300 200\n255\n" + QByteArray(300 * 200, '\xf0'));
    file.close();
    BoxAnswers boxes;
    RunHandler([&] { W.Form->FaxeAusBildEinlesen(blank, 4); });
    QCOMPARE(boxes.Errors.size(), 1);
    QCOMPARE(boxes.Errors[0], blank + QStringLiteral(", Seite 1: kein Faxmuster gefunden."));
    QVERIFY(W.Store().FaxPixels[4] == set.Shares[4]);
}

// A PNG dropped on view 4 is read into share 4, once the drop is over.
void ViewMenusTest::aPictureDroppedOnAViewIsReadIntoItsShare()
{
    W.Start();
    W.Form->ImageModule = FAXE_IMAGE_MODULE;
    const QString pgm = W.Path(QStringLiteral("fax2.pgm"));
    WritePrintedShare(pgm, 2);
    const QString png = W.Path(QStringLiteral("fax2.png"));
    QVERIFY(QImage(pgm).save(png));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(png)});
    const QPoint at = ShareView(*W.Form, 4)->geometry().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(W.Form.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(W.Form.get(), &drop);
    QVERIFY(drop.isAccepted());
    const SampleSet set = MakeSampleSet();
    QTRY_VERIFY_WITH_TIMEOUT(W.Store().FaxPixels[4] == set.Shares[2], WindowWaitMs);
    QVERIFY(W.Store().FaxPixels[1] == set.Shares[1]);
}
