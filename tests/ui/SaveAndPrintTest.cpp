// Saves and prints from the views' menus and the enlarged windows on Qt's
// offscreen platform: the PNG and PDF files read back, the printed page
// rendered and compared with faxkey's, the dialogs answered as a user
// does, and the shares of the open folder never written over.

#include "EInOutError.h"
#include "FolderMirror.h"
#include "MenuFixture.h"
#include "RememberNothing.h"
#include "OutputDialogs.h"
#include "PictureFiles.h"
#include "ZoomWindow.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QScopeGuard>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {

// "Page size: W x H pts" as pdfinfo reports it.
QString PageSize(const QString& pdf)
{
    // Runs pdfinfo and returns the rest of its "Page size:" line. Should the program not start, or
    // print no such line, the result is a null string, so the caller's comparison fails rather
    // than the helper.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished();
    // "Page size:" is ten characters long, so mid(10) starts behind the colon, and trimmed() drops
    // the padding pdfinfo lines its values up with.
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QStringLiteral("Page size:")))
            return line.mid(10).trimmed();
    return {};
}

// Chooses "Print to File (PDF)" in the print dialog, names `path` and presses
// its print button as the user would.
void PrintToFile(QPrintDialog* dialog, const QString& path)
{
    // The object names are those inside Qt's own Unix print dialog. The button box is looked for
    // among the direct children alone, so that one belonging to a nested widget is not pressed by
    // mistake.
    auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    // A failing QVERIFY returns from this helper, not from the test that called it: the failure is
    // recorded, but the dialog is left without an answer.
    QVERIFY(printers && file && buttons);
    // The PDF entry is taken to be the last in the list, behind whatever printers the machine has.
    // The check that the file field is enabled confirms it, since Qt enables that field for
    // printing to a file.
    printers->setCurrentIndex(printers->count() - 1);
    QVERIFY(file->isEnabled());
    file->setText(path);
    // Clicking Ok runs the dialog's own checks on the file name before it accepts, which calling
    // accept() from outside could pass by.
    buttons->button(QDialogButtonBox::Ok)->click();
}

} // namespace

// Qt Test runs each private slot as a test, in the order declared. A slot ending in _data fills
// the table for the test of the same name, which then runs once per row and reads its row with
// QFETCH. The tests share the fixture W, set up and torn down around each run, so a row must make
// the files and the window it needs itself.
class SaveAndPrintTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first init(), so it holds for the whole run.
    void initTestCase() { RememberNothing(); }
    // init() and cleanup() run around each row of a table too, not just around each test.
    // cleanup() also runs after a failed check has left the test early.
    void init() { W.SetUp(); }
    void cleanup() { W.TearDown(); }

    void savedPngReadsBackToTheSamePixels();
    void pdfPageHasTrueSize_data();
    void pdfPageHasTrueSize();
    void dialogsWriteWhatTheyWereGiven();
    void printDialogOffersTheSubpixelSize();
    void sizeFieldsTakeGermanNumbers();
    void windowPageEqualsFaxkeyPage();
    void pageCaptionNamesPictureReferenceSizeAndFolder();
    void savesAndPrintsRefuseTheOpenFoldersShares_data();
    void savesAndPrintsRefuseTheOpenFoldersShares();
    void everyShareOfTheOpenFolderIsRefused_data();
    void everyShareOfTheOpenFolderIsRefused();
    void sharesAreRefusedAsTheyWereRead_data();
    void sharesAreRefusedAsTheyWereRead();
    void saveDialogsAddTheSuffix_data();
    void saveDialogsAddTheSuffix();
    void printingToAFileWritesThePdfPage();
    void paperTooSmallIsSaidBeforePrinting_data();
    void paperTooSmallIsSaidBeforePrinting();
    void printingToAFullDiskKeepsTheOldFile();
    void printingToAFifoDoesNotHangInQtsCheck();
    void enlargedWindowsPutTheirPictureOnPaper_data();
    void enlargedWindowsPutTheirPictureOnPaper();

private:
    // Most tests open the window with Start(). Those that need another folder assign W.Form a
    // window of their own instead.
    MenuFixture W;
};

void SaveAndPrintTest::savedPngReadsBackToTheSamePixels()
{
    W.Start();
    QTest::mouseClick(W.Form->XorButton, Qt::LeftButton);
    ViewMenus* menus = &W.Menus();
    menus->SaveViewPng(3, W.Path(QStringLiteral("view.png")));
    // A PNG may be loaded in another pixel format than the one it was painted in, and QImage's
    // comparison calls images of different formats unequal. Both sides are therefore brought to
    // RGB32.
    QCOMPARE(QImage(W.Path(QStringLiteral("view.png"))).convertToFormat(QImage::Format_RGB32),
             ShareView(*W.Form, 3)->Picture());

    ZoomWindow* zoom = menus->Enlarge(3);
    zoom->show();
    // The flag chooses the size: false saves the picture at one pixel per subpixel, true saves it
    // enlarged by the window's scale.
    zoom->SavePng(W.Path(QStringLiteral("small.png")), false);
    zoom->SavePng(W.Path(QStringLiteral("large.png")), true);
    QCOMPARE(QImage(W.Path(QStringLiteral("small.png"))).convertToFormat(QImage::Format_RGB32),
             ShareView(*W.Form, 3)->Picture());
    const QImage large = QImage(W.Path(QStringLiteral("large.png"))).convertToFormat(QImage::Format_RGB32);
    // The scale is asked of the window, not assumed, so the test holds for whichever one the
    // window has chosen.
    const int scale = zoom->Scale();
    QCOMPARE(large.size(), QSize(152, 112) * scale);
    // Dividing by the scale maps each enlarged pixel back to its subpixel: at a scale of 4, pixel
    // (9, 5) must have the colour of subpixel (2, 1). This shows hard-edged blocks, with no
    // smoothing between them.
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x)
            if (large.pixel(x, y) != ShareView(*W.Form, 3)->Picture().pixel(x / scale, y / scale))
                QFAIL(qPrintable(QStringLiteral("enlarged pixel (%1, %2)").arg(x).arg(y)));
    // The proposed name tells the share, that differences are shown, the reference and the scale,
    // so saves of different views do not propose the same file.
    QCOMPARE(zoom->PngName(true), QStringLiteral("crypt3_fax-differenzen-ref1-%1fach.png").arg(scale));

    // A missing folder is the file layer's error, and leaves no file.
    QVERIFY_THROWS_EXCEPTION(EInOutError, menus->SaveViewPng(3, W.Path(QStringLiteral("nowhere/view.png"))));
}

void SaveAndPrintTest::pdfPageHasTrueSize_data()
{
    // The second size is no multiple of the first and puts the picture's left edge at 44.2 mm
    // instead of 67 mm, so a position fixed for the default would show.
    QTest::addColumn<double>("subpixelMm");
    QTest::newRow("0.5 mm, the default") << 0.5;
    QTest::newRow("0.8 mm") << 0.8;
}

void SaveAndPrintTest::pdfPageHasTrueSize()
{
    QFETCH(double, subpixelMm);
    W.Start();
    const QString pdf = W.Path(QStringLiteral("share2.pdf"));
    // Share 2 is saved without XorButton having been clicked, so the page is compared with the
    // share's own subpixels below.
    W.Menus().SaveViewPdf(2, pdf, subpixelMm);
    // A4, 210 x 297 mm, in the whole points a PDF page is given in.
    QCOMPARE(PageSize(pdf), QStringLiteral("595 x 842 pts (A4)"));

    // At 254 dots per inch a millimetre is 10 device pixels.
    constexpr double dotsPerMm = 10;
    const QImage page = Render(pdf, 1, 254);
    // 595 x 842 points, within a device pixel of 210 x 297 mm.
    QVERIFY(std::abs(page.width() - 2100) <= 1 && std::abs(page.height() - 2970) <= 1);
    // The picture is centred across the paper: at 0.5 mm it is 76 mm wide and begins at (210 - 76)
    // / 2 = 67 mm, at 0.8 mm it is 121.6 mm wide and begins at 44.2 mm. Its top stays at 25 mm for
    // either size.
    const double left = (210 - 152 * subpixelMm) / 2;
    const double top = 25;
    // FaxPixels is indexed by the share's number, counted from 1, and a grid by column first, then
    // row.
    const PixelGrid& share = W.Store().FaxPixels[2];
    // The black subpixels' bounds, from the share, and where they must be.
    int minX = MaxPixelCols, minY = MaxPixelRows, maxX = -1, maxY = -1;
    // The minima start beyond the grid and the maxima before it, so the first black subpixel sets
    // all four.
    for (int x = 0; x < MaxPixelCols; ++x)
        for (int y = 0; y < MaxPixelRows; ++y)
            if (share(x, y)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    // In device pixels. The + 1 takes in the whole of the last black subpixel: if columns 0 to 151
    // hold black at 0.5 mm, the rectangle begins at 670 and is 152 * 5 = 760 wide.
    const QRectF expected((left + minX * subpixelMm) * dotsPerMm, (top + minY * subpixelMm) * dotsPerMm,
                          (maxX + 1 - minX) * subpixelMm * dotsPerMm, (maxY + 1 - minY) * subpixelMm * dotsPerMm);
    // Searched a millimetre beyond the picture: the marks begin 2 mm away.
    const QRect found = BlackBounds(page, expected.toAlignedRect().adjusted(-10, -10, 10, 10));
    // One device pixel, 0.1 mm, is allowed on each side for rounding, both of the page size to
    // whole points and in the rendering.
    QVERIFY(std::abs(found.left() - expected.left()) <= 1);
    QVERIFY(std::abs(found.top() - expected.top()) <= 1);
    // QRect::right() is the last column inside the rectangle, while QRectF::right() is the edge
    // behind it, hence the + 1 here and for the bottom.
    QVERIFY(std::abs(found.right() + 1 - expected.right()) <= 1);
    QVERIFY(std::abs(found.bottom() + 1 - expected.bottom()) <= 1);
    // Every subpixel at its place, read at its centre.
    for (int x = 0; x < MaxPixelCols; ++x)
        for (int y = 0; y < MaxPixelRows; ++y) {
            // At 0.5 mm a subpixel is 5 device pixels wide and column 0 is read at (67 + 0.25) *
            // 10, cut to 672. That is two pixels inside its edges, so the rounding allowed above
            // cannot reach a neighbour.
            const int px = int((left + (x + 0.5) * subpixelMm) * dotsPerMm);
            const int py = int((top + (y + 0.5) * subpixelMm) * dotsPerMm);
            if (Black(page.pixel(px, py)) != share(x, y))
                QFAIL(qPrintable(QStringLiteral("subpixel (%1, %2)").arg(x).arg(y)));
        }
    // A mark continues each edge outward, beyond a gap.
    // The line is 0.1 mm, a device pixel, wide, centred on the edge's line.
    const QRect markArea(int((left - 8) * dotsPerMm), int(top * dotsPerMm) - 2, int(8 * dotsPerMm), 4);
    // The search takes four rows around the picture's top edge and the 8 mm to its left: at 0.5 mm
    // columns 590 to 669 and rows 248 to 251.
    const QRect mark = BlackBounds(page, markArea);
    // The mark runs from 7 mm to 2 mm left of the picture. With the picture at 67 mm that is from
    // column 600 to column 650.
    QVERIFY(std::abs(mark.left() - (left - 7) * dotsPerMm) <= 1);
    QVERIFY(std::abs(mark.right() + 1 - (left - 2) * dotsPerMm) <= 1);
    // A line one pixel wide whose centre lies on the border of two pixel rows may be drawn into
    // both, so two rows are accepted.
    QVERIFY(mark.height() <= 2);
    // The caption under the picture.
    const double bottom = top + 112 * subpixelMm;
    // A strip 60 mm wide and 6 mm high, beginning 8 mm under the picture: at 0.5 mm the picture
    // ends at 81 mm and the strip begins at row 890. Some black in it is enough here;
    // pageCaptionNamesPictureReferenceSizeAndFolder() reads the words.
    QVERIFY(!BlackBounds(page, QRect(int(left * dotsPerMm), int((bottom + 8) * dotsPerMm), 600, 60)).isNull());
}

void SaveAndPrintTest::dialogsWriteWhatTheyWereGiven()
{
    W.Start();
    const QString png = W.Path(QStringLiteral("chosen.png"));
    // The answer is arranged before the menu is used, because a modal dialog runs its own event
    // loop and the code behind the key press does not go on until it is closed.
    Answer<QFileDialog>([png](QFileDialog* dialog) { TypeFileName(dialog, png); });
    QMenu* menu = W.RightClick(5);
    // The item is made current and then chosen with Return, so the choice goes through the menu's
    // own key handling rather than a direct trigger().
    menu->setActiveAction(Item(menu, QStringLiteral("Bild speichern …")));
    QTest::keyClick(menu, Qt::Key_Return);
    // Waits for the file to appear, up to the limit, before it is read.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(png), WindowWaitMs);
    QCOMPARE(QImage(png).convertToFormat(QImage::Format_RGB32), ShareView(*W.Form, 5)->Picture());

    // PDF: the subpixel size asked first, then the file.
    const QString pdf = W.Path(QStringLiteral("chosen.pdf"));
    // The two dialogs follow one another, so the answer for the file dialog is arranged inside the
    // answer for the size dialog, before accept() lets the next one open.
    Answer<QInputDialog>([pdf](QInputDialog* sizeDialog) {
        QCOMPARE(sizeDialog->doubleValue(), 0.5);
        // Twice the default, so that a page laid out with the proposed size instead of the chosen
        // one can be told from the right one below.
        sizeDialog->setDoubleValue(1.0);
        Answer<QFileDialog>([pdf](QFileDialog* dialog) { TypeFileName(dialog, pdf); });
        sizeDialog->accept();
    });
    menu = W.RightClick(5);
    menu->setActiveAction(Item(menu, QStringLiteral("Als PDF speichern …")));
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf), WindowWaitMs);
    // 152 subpixels of 1 mm: the picture spans 152 mm, centred.
    const QImage page = Render(pdf, 1, 254);
    // Between the rows of the marks, which continue the top and bottom edges.
    const QRect found = BlackBounds(page, QRect(0, 260, 2100, 1100));
    // (210 - 152) / 2 = 29 mm on either side puts the picture between columns 290 and 1810, with
    // two pixels allowed for rounding.
    QVERIFY(found.left() >= 290 - 2 && found.right() <= 1810 + 2);
    // At the default of 0.5 mm the picture would be 760 pixels wide and lie within the same
    // columns; the least width rules that out.
    QVERIFY(found.width() > 1400);

    // Cancelled, nothing is written.
    const QStringList before = QDir(W.RootPath()).entryList();
    // The same item as above, but the file dialog is dismissed, so the folder must list the same
    // names afterwards.
    Answer<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    menu = W.RightClick(5);
    menu->setActiveAction(Item(menu, QStringLiteral("Bild speichern …")));
    QTest::keyClick(menu, Qt::Key_Return);
    QCOMPARE(QDir(W.RootPath()).entryList(), before);
}

// Whatever the system's locale, the fields show "0,50" and take a typed
// comma: "1,0" is one millimetre, not ten and not one tenth.
void SaveAndPrintTest::sizeFieldsTakeGermanNumbers()
{
    // A default-constructed QLocale is a copy of the current default, kept so that it can be put
    // back.
    const QLocale before;
    // The C locale writes a decimal point, so a field that followed the default would show "0.50"
    // and fail.
    QLocale::setDefault(QLocale::c());
    // A guard rather than a last line: a failing check returns early, and the C locale would
    // otherwise stay in force for the tests that follow.
    const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
    W.Start();
    // Notes what the field shows, then types over it. selectAll() makes the keys replace the old
    // text instead of adding to it, and interpretText() makes value() follow the typed text
    // without Return or a change of focus.
    const auto type = [](QDoubleSpinBox* field, QString& shown) {
        shown = field->text();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("1,0"));
        field->interpretText();
    };

    QString pdfShown;
    const QString pdf = W.Path(QStringLiteral("german.pdf"));
    // Capturing by reference is sound here, since the dialog is answered while the menu's key
    // press is still being handled and the variables outlive it.
    Answer<QInputDialog>([&](QInputDialog* sizeDialog) {
        type(sizeDialog->findChild<QDoubleSpinBox*>(), pdfShown);
        Answer<QFileDialog>([pdf](QFileDialog* dialog) { TypeFileName(dialog, pdf); });
        sizeDialog->accept();
    });
    QMenu* menu = W.RightClick(5);
    menu->setActiveAction(Item(menu, QStringLiteral("Als PDF speichern …")));
    QTest::keyClick(menu, Qt::Key_Return);
    // Compared out here rather than in the handler, where a failure would return before accept()
    // and leave the dialog open.
    QCOMPARE(pdfShown, QStringLiteral("0,50"));
    // 152 subpixels of 1 mm: the picture spans 152 mm at 254 dots per inch.
    const QRect found = BlackBounds(Render(pdf, 1, 254), QRect(0, 260, 2100, 1100));
    // The picture is 1520 pixels wide at 1 mm. The bounds are those of the black pixels, so white
    // columns at its edges would make them a little narrower. One tenth of a millimetre would give
    // about 152, and the default 760.
    QVERIFY2(found.width() > 1500 && found.width() < 1530, qPrintable(QString::number(found.width())));

    QString printShown;
    double printTyped = 0;
    // The print dialog has its own size field, found by its object name, and gets the same typing.
    // It is rejected afterwards, so nothing is printed.
    Answer<QPrintDialog>([&](QPrintDialog* dialog) {
        auto* size = dialog->findChild<QDoubleSpinBox*>(QString::fromLatin1(SubpixelSizeFieldName));
        type(size, printShown);
        printTyped = size->value();
        dialog->reject();
    });
    menu = W.RightClick(1);
    menu->setActiveAction(Item(menu, QStringLiteral("Drucken …")));
    QTest::keyClick(menu, Qt::Key_Return);
    QCOMPARE(printShown, QStringLiteral("0,50"));
    QCOMPARE(printTyped, 1.0);
}

void SaveAndPrintTest::printDialogOffersTheSubpixelSize()
{
    W.Start();
    // The handler notes what it finds and the test judges it later, so the dialog is dismissed
    // whatever was found.
    bool seen = false;
    QString proposed;
    Answer<QPrintDialog>([&seen, &proposed](QPrintDialog* dialog) {
        auto* size = dialog->findChild<QDoubleSpinBox*>(QString::fromLatin1(SubpixelSizeFieldName));
        // The pointer is tested first: a missing field leaves seen false and fails the test
        // instead of crashing it. The accessible name counts as part of the field, because a
        // screen reader has nothing else to announce for it.
        seen = size && size->value() == 0.5 && !size->accessibleName().isEmpty();
        // Printed to a file, the page would go beside the shares, not into
        // the home or working folder.
        if (auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
            proposed = file->text();
        dialog->reject();
    });
    QMenu* menu = W.RightClick(1);
    menu->setActiveAction(Item(menu, QStringLiteral("Drucken …")));
    QTest::keyClick(menu, Qt::Key_Return);
    QVERIFY(seen);
    // The window was opened on a relative folder, so the proposal must be that folder made
    // absolute and free of "..", with the share's name and the suffix .pdf.
    QCOMPARE(proposed, QDir::cleanPath(W.Path(QStringLiteral("faxe/crypt1_fax.pdf"))));

    // What the dialog prints, here into a PDF printer: the same page.
    QPrinter printer(QPrinter::HighResolution);
    // With the format and the file name set on the printer no dialog is needed, and the page takes
    // the same path through QPrinter as a real print.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(W.Path(QStringLiteral("printed.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    // Layout and printing are called directly with the 152 x 112 grid of share 1 at 0.5 mm, the
    // same picture and size that SaveViewPdf() is given below.
    PrintOnPrinter(printer,
                   LayOutPrintPage(W.Store().FaxPixels[1], 152, 112, 0.5, ShareCaption(1, 1, W.Form->ShareFolder())));
    W.Menus().SaveViewPdf(1, W.Path(QStringLiteral("saved.pdf")), 0.5);
    // 100 dots per inch are enough to compare bounds; an A4 page is then 827 pixels wide.
    const QImage printed = Render(W.Path(QStringLiteral("printed.pdf")), 1, 100);
    const QImage saved = Render(W.Path(QStringLiteral("saved.pdf")), 1, 100);
    QCOMPARE(printed.size(), saved.size());
    // The top 400 rows are about 101 mm: the picture ends at 81 mm and its caption begins near 89
    // mm, so marks, picture and the start of the caption all count towards the bounds.
    QCOMPARE(BlackBounds(printed, QRect(0, 0, 827, 400)), BlackBounds(saved, QRect(0, 0, 827, 400)));
}

void SaveAndPrintTest::windowPageEqualsFaxkeyPage()
{
    W.Start();
    const QString window = W.Path(QStringLiteral("window.pdf"));
    const QString faxkey = W.Path(QStringLiteral("faxkey.pdf"));
    W.Menus().SaveViewPdf(4, window, 0.5);
    // execute() waits for the program and returns its exit code, or a negative number if it could
    // not start or crashed. No folder is named, so faxkey has to find the same shares by its own
    // default.
    QCOMPARE(
        QProcess::execute(QStringLiteral(FAXKEY_PATH), {QStringLiteral("analyse"), QStringLiteral("--pdf"), faxkey}),
        0);
    // faxkey's pages: shares 1 to 6 first, so share 4 is page 4.
    const QImage a = Render(window, 1, 150);
    const QImage b = Render(faxkey, 4, 150);
    QCOMPARE(a.size(), b.size());
    // Picture and marks: every pixel alike, up to one device pixel of
    // rounding at an edge. The caption's font differs between the two PDF
    // writers; its place does not.
    const double dotsPerMm = 150 / 25.4;
    // The picture's top at 25 mm, its height of 112 * 0.5 = 56 mm and 8 mm of space make 89 mm,
    // which is row 525 at 150 dots per inch. Above it the pages are compared pixel by pixel, below
    // it by the caption's place.
    const int captionTop = int((25 + 56 + 8) * dotsPerMm);
    // True if the pixel or one of its eight neighbours has the wanted colour. Neighbours outside
    // the image are passed over, so the page's edges need no special case.
    const auto near = [](const QImage& image, int x, int y, bool black) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.rect().contains(x + dx, y + dy) && Black(image.pixel(x + dx, y + dy)) == black)
                    return true;
        return false;
    };
    // Two blank pages would match everywhere, so the black pixels are counted and a minimum is
    // asked for after the loop.
    int blackPixels = 0;
    for (int y = 0; y < captionTop; ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool black = Black(a.pixel(x, y));
            blackPixels += black ? 1 : 0;
            // Both directions are needed. Looking from a to b alone, a line one pixel wide that
            // exists only in b would go unnoticed, since each white pixel of a still finds white
            // beside the line.
            if (!near(b, x, y, black) || !near(a, x, y, Black(b.pixel(x, y))))
                QFAIL(qPrintable(QStringLiteral("pages differ at (%1, %2)").arg(x).arg(y)));
        }
    QVERIFY(blackPixels > 1000);
    const QRect captionArea(0, captionTop, a.width(), int(10 * dotsPerMm));
    const QRect captionA = BlackBounds(a, captionArea);
    const QRect captionB = BlackBounds(b, captionArea);
    // The bounds are null where the strip holds no black. Two missing captions would otherwise
    // agree with each other.
    QVERIFY(!captionA.isNull() && !captionB.isNull());
    // The left and bottom edges are compared but not the width, which depends on the font. At 150
    // dots per inch two pixels are about 0.34 mm and three about 0.5 mm.
    QVERIFY(std::abs(captionA.left() - captionB.left()) <= 2);
    QVERIFY(std::abs(captionA.bottom() - captionB.bottom()) <= 3);
}

void SaveAndPrintTest::pageCaptionNamesPictureReferenceSizeAndFolder()
{
    W.Start();
    // The second button of the group makes fax 2 the reference, as the caption's second line must
    // then say. The index relies on the buttons having been created in the order of the faxes.
    QTest::mouseClick(W.Form->ReferenzRadioGroup->findChildren<QRadioButton*>().at(1), Qt::LeftButton);
    QTest::mouseClick(W.Form->XorButton, Qt::LeftButton);
    const QString pdf = W.Path(QStringLiteral("seite.pdf"));
    // 0.75 has two decimals and must appear as "0,75" in the caption, with a comma and not rounded
    // to one place.
    W.Menus().SaveViewPdf(5, pdf, 0.75);
    QProcess text;
    // The "-" makes pdftotext write to its standard output, and the encoding is fixed so that
    // fromUtf8() below is right whatever the locale.
    text.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished());
    // Qt's writer sets "ff" as one ligature; compatibility form splits it.
    const QStringList lines =
        QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC).split(u'\n');
    // Checked before lines[0] to lines[2] are read, since an index behind the end of the list is
    // an assertion failure or undefined behaviour.
    QVERIFY(lines.size() >= 3);
    QCOMPARE(lines[0], QStringLiteral("crypt5_fax.pbm, Differenzen zu crypt2_fax.pbm"));
    QCOMPARE(lines[1], QStringLiteral("Referenz-Fax 2 - 0,75 mm je Subpixel"));
    // The open folder, ../faxe, made absolute; shortened in its middle
    // should it be too long for the paper.
    const QString folder = QStringLiteral("Ordner: ") + QDir::cleanPath(W.Path(QStringLiteral("faxe")));
    // left(12) is "Ordner: " with the first four characters of the path, so a shortened line must
    // keep its beginning and its last folder. The normalization above turns the ellipsis U+2026
    // into three full stops, hence the second form.
    QVERIFY2(lines[2] == folder ||
                 (lines[2].startsWith(folder.left(12)) && lines[2].endsWith(QStringLiteral("/faxe")) &&
                  (lines[2].contains(QChar(0x2026)) || lines[2].contains(QStringLiteral("...")))),
             qPrintable(lines[2]));
}

void SaveAndPrintTest::savesAndPrintsRefuseTheOpenFoldersShares_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("chosen"); // "share", or a name in the temporary root that links to share 2
    QTest::addColumn<QString>("message");

    // The message names the file as it was chosen and the fax it turned out to be. The rows for
    // the links therefore expect the link's own name, but still "Fax 2".
    const QString fax2 =
        QStringLiteral("„crypt2_fax.pbm“ ist Fax 2 des geöffneten Ordners und wird nicht überschrieben.");
    QTest::newRow("picture onto the share") << "Bild speichern …"
                                            << "share" << fax2;
    QTest::newRow("picture onto a symbolic link to it")
        << "Bild speichern …"
        << "symlink.png"
        << "„symlink.png“ ist Fax 2 des geöffneten Ordners und wird nicht überschrieben.";
    // Unlike a symbolic link, a hard link leads to no other path, so resolving names cannot unmask
    // it. It takes the identity of the file itself, its device and inode number.
    QTest::newRow("PDF onto a hard link to it")
        << "Als PDF speichern …"
        << "hardlink.pdf"
        << "„hardlink.pdf“ ist Fax 2 des geöffneten Ordners und wird nicht überschrieben.";
    QTest::newRow("print to file onto the share") << "Drucken …"
                                                  << "share" << fax2;
    // The enlarged window's own menu.
    QTest::newRow("enlarged picture onto the share") << "Vergrößert speichern …"
                                                     << "share" << fax2;
}

void SaveAndPrintTest::savesAndPrintsRefuseTheOpenFoldersShares()
{
    QFETCH(QString, item);
    QFETCH(QString, chosen);
    QFETCH(QString, message);
    // Another folder than ../faxe is open: its shares are the ones at stake.
    const QString folder = W.Path(QStringLiteral("andere Faxe"));
    QVERIFY(QDir().mkpath(folder));
    // The name goes over in the file system's encoding, which the std::string interface needs; the
    // folder's name has a space in it as well.
    WriteSampleSet(MakeSampleSet(), QFile::encodeName(folder).toStdString());
    const QString share = folder + QStringLiteral("/crypt2_fax.pbm");
    // The share is named by a detour through "work/..", so that comparing the path with the
    // folder's as text would not recognise it.
    QString path = W.Path(QStringLiteral("work/../andere Faxe/crypt2_fax.pbm"));
    if (chosen == QStringLiteral("symlink.png")) {
        path = W.Path(chosen);
        QVERIFY(QFile::link(share, path));
    } else if (chosen == QStringLiteral("hardlink.pdf")) {
        path = W.Path(chosen);
        // The POSIX call makes a hard link; QFile::link() above makes a symbolic one on Unix.
        QCOMPARE(::link(QFile::encodeName(share).constData(), QFile::encodeName(path).constData()), 0);
    }
    QFile file(share);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The share's bytes are kept so that the test can prove the file untouched, beyond the message
    // having been shown.
    const QByteArray before = file.readAll();
    file.close();

    // Takes the place of W.Start(), which would open the default folder.
    W.Form = CreateFaxForm(folder);
    W.Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(W.Form.get(), WindowWaitMs));
    // Holds its own copy of the path, because it is handed on into a nested answer when the PDF
    // item asks for the size first.
    const auto selectFile = [path](QFileDialog* dialog) { TypeFileName(dialog, path); };
    if (item == QStringLiteral("Drucken …"))
        Answer<QPrintDialog>([path](QPrintDialog* dialog) { PrintToFile(dialog, path); });
    else if (item == QStringLiteral("Als PDF speichern …"))
        Answer<QInputDialog>([selectFile](QInputDialog* dialog) {
            Answer<QFileDialog>(selectFile);
            dialog->accept();
        });
    else
        Answer<QFileDialog>(selectFile);
    // Collects the error boxes' texts, and has to exist before the item is chosen, as the box
    // comes up during that call.
    BoxAnswers boxes;
    // From view 5: every share of the folder is refused, not only the view's.
    // The enlarged window's item is in its own menu.
    if (item == QStringLiteral("Vergrößert speichern …")) {
        // This item is an action of the enlarged window, so it is looked up there by its text and
        // triggered directly.
        ZoomWindow* zoom = W.Menus().Enlarge(5);
        zoom->show();
        for (QAction* action : zoom->actions())
            if (action->text() == item)
                action->trigger();
    } else {
        W.Choose(5, item);
    }
    // Compared as a whole list, so a missing box fails the test and so does a second one.
    QCOMPARE(boxes.Errors, QStringList{message});
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // A save that writes a new file and renames it into place would replace the link and leave the
    // share's bytes alone, which the comparison above would not notice. The link must still be
    // one.
    if (chosen == QStringLiteral("symlink.png"))
        QVERIFY(QFileInfo(path).isSymLink());
    // Nothing else was written beside the share.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), FaxCount);
}

void SaveAndPrintTest::everyShareOfTheOpenFolderIsRefused_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("share"); // the share file chosen, from view 3
    // Each share is chosen once while the view stays at 3, so both the view's own share and the
    // others are covered.
    for (int share = 1; share <= FaxCount; ++share)
        QTest::addRow("picture onto share %d", share) << "Bild speichern …" << share;
    // One row for printing, which reaches the file by way of the print dialog instead of the file
    // dialog.
    QTest::newRow("print to file onto share 6") << "Drucken …" << 6;
}

void SaveAndPrintTest::everyShareOfTheOpenFolderIsRefused()
{
    QFETCH(QString, item);
    QFETCH(int, share);
    // The folder the window opens when started without arguments.
    W.Start();
    const QString name = QStringLiteral("crypt%1_fax.pbm").arg(share);
    const QString path = W.Path(QStringLiteral("faxe/") + name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    if (item == QStringLiteral("Drucken …")) {
        Answer<QPrintDialog>([path](QPrintDialog* dialog) { PrintToFile(dialog, path); });
    } else {
        // "fileNameEdit" is the object name of the name field in Qt's own file dialog, and Return
        // in it accepts the dialog.
        Answer<QFileDialog>([path](QFileDialog* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(edit);
            edit->setText(path);
            QTest::keyClick(edit, Qt::Key_Return);
        });
    }
    BoxAnswers boxes;
    W.Choose(3, item);
    // One message exactly, naming the file and its number. For share 6 it reads „crypt6_fax.pbm“
    // ist Fax 6 and so on.
    QCOMPARE(boxes.Errors, QStringList{QStringLiteral("„%1“ ist Fax %2 des geöffneten Ordners und wird nicht "
                                                      "überschrieben.")
                                           .arg(name)
                                           .arg(share)});
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // As many files as there are shares: no temporary file and no copy was left beside them.
    QCOMPARE(QDir(W.Path(QStringLiteral("faxe"))).entryList(QDir::Files).size(), FaxCount);
}

void SaveAndPrintTest::sharesAreRefusedAsTheyWereRead_data()
{
    QTest::addColumn<QString>("item");
    // "copy" or "other set": the folder was opened through the link offen,
    // which then was pointed at a copy of it or at another set. "mirror": a
    // second view of the folder, the same inode numbers on another device.
    QTest::addColumn<QString>("since");
    QTest::newRow("picture onto share 2 read, the link pointed at a copy since") << "Bild speichern …"
                                                                                 << "copy";
    QTest::newRow("PDF onto share 2 read, the link pointed at another set since") << "Als PDF speichern …"
                                                                                  << "other set";
    QTest::newRow("picture onto share 2 in a mirror of the folder") << "Bild speichern …"
                                                                    << "mirror";
    QTest::newRow("PDF onto share 2 in a mirror of the folder") << "Als PDF speichern …"
                                                                << "mirror";
}

// The window opens the folder through a link or has it mirrored, and what it must go by is the
// files it read. After the link is pointed elsewhere, looking the folder up again would find other
// files under the same names and let the share that was read be written over.
void SaveAndPrintTest::sharesAreRefusedAsTheyWereRead()
{
    QFETCH(QString, item);
    QFETCH(QString, since);
    const QString read = W.Path(QStringLiteral("gelesen"));
    QVERIFY(QDir().mkpath(read));
    WriteSampleSet(MakeSampleSet(), QFile::encodeName(read).toStdString());
    const QString share = read + QStringLiteral("/crypt2_fax.pbm");
    const QByteArray link = QFile::encodeName(W.Path(QStringLiteral("offen")));
    // The target is relative, so it is resolved from the directory the link stands in, beside the
    // folder "gelesen".
    QCOMPARE(::symlink("gelesen", link.constData()), 0);
    // Filled for the mirror rows alone. As a local it is gone when the test returns, before
    // cleanup() takes the fixture down.
    std::optional<FolderMirror> mirror;
    QString path = share;
    if (since == QStringLiteral("mirror")) {
        mirror.emplace(QFile::encodeName(read).toStdString(),
                       QFile::encodeName(W.Path(QStringLiteral("spiegel"))).toStdString());
        // Missing() tells why the mirror could not be made. The row is then skipped with that
        // reason rather than failed.
        if (!mirror->Missing().empty())
            QSKIP(mirror->Missing().c_str());
        // The same share by way of the mirror: the inode number agrees but the device does not, so
        // comparing the pair would take it for another file.
        path = W.Path(QStringLiteral("spiegel/crypt2_fax.pbm"));
    }
    QFile file(share);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    W.Form = CreateFaxForm(QFile::decodeName(link));
    W.Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(W.Form.get(), WindowWaitMs));
    // The shares must have been read through the link before it is pointed elsewhere, or the row
    // would test an ordinary opening of the second folder.
    QVERIFY(W.Form->ShareLoaded(FaxCount));
    if (since != QStringLiteral("mirror")) {
        const QString elsewhere =
            W.Path(since == QStringLiteral("copy") ? QStringLiteral("kopie") : QStringLiteral("andere"));
        QVERIFY(QDir().mkpath(elsewhere));
        // The copy has the same bytes in different files, the other set different bytes. So
        // neither equal contents nor the link's present target tells which share was read.
        WriteSampleSet(since == QStringLiteral("copy") ? MakeSampleSet() : MakeSampleSet(7),
                       QFile::encodeName(elsewhere).toStdString());
        // symlink() does not replace an existing name, so the old link is removed first. The new
        // target is again the bare folder name, relative to the link.
        QCOMPARE(::unlink(link.constData()), 0);
        QCOMPARE(::symlink(QFile::encodeName(QFileInfo(elsewhere).fileName()).constData(), link.constData()), 0);
    }

    const auto selectFile = [path](QFileDialog* dialog) { TypeFileName(dialog, path); };
    if (item == QStringLiteral("Als PDF speichern …"))
        Answer<QInputDialog>([selectFile](QInputDialog* dialog) {
            Answer<QFileDialog>(selectFile);
            dialog->accept();
        });
    else
        Answer<QFileDialog>(selectFile);
    BoxAnswers boxes;
    W.Choose(5, item);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Checked before the message, so that a share written over is reported as that and not as a
    // wrong text.
    QVERIFY2(file.readAll() == before, "the share was written over");
    QCOMPARE(boxes.Errors, QStringList{QStringLiteral(
                               "„crypt2_fax.pbm“ ist Fax 2 des geöffneten Ordners und wird nicht überschrieben.")});
    QCOMPARE(QDir(read).entryList(QDir::Files).size(), FaxCount);
}

void SaveAndPrintTest::saveDialogsAddTheSuffix_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("picture without a suffix") << "Bild speichern …"
                                              << "bild"
                                              << "bild.png";
    // A name that already has a suffix, even an unusual one, is kept as typed: "bild.v2" does not
    // become "bild.v2.png".
    QTest::newRow("picture with another suffix") << "Bild speichern …"
                                                 << "bild.v2"
                                                 << "bild.v2";
    QTest::newRow("PDF without a suffix") << "Als PDF speichern …"
                                          << "seite"
                                          << "seite.pdf";
}

void SaveAndPrintTest::saveDialogsAddTheSuffix()
{
    QFETCH(QString, item);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    W.Start();
    // A bare name without a folder is typed, so where the file lands shows which folder the dialog
    // started in.
    const auto type = [typed](QFileDialog* dialog) { TypeFileName(dialog, typed); };
    if (item == QStringLiteral("Als PDF speichern …"))
        Answer<QInputDialog>([type](QInputDialog* dialog) {
            Answer<QFileDialog>(type);
            dialog->accept();
        });
    else
        Answer<QFileDialog>(type);
    W.Choose(3, item);
    // The dialog starts in the open share folder, not the working folder.
    QCOMPARE(QDir(W.Path(QStringLiteral("work"))).entryList(QDir::Files), QStringList{});
    // The shares are taken out of the listing one by one, each of them having to be there. What is
    // left must be the one new file, under the name expected.
    QStringList beside = QDir(W.Path(QStringLiteral("faxe"))).entryList(QDir::Files);
    for (int share = 1; share <= FaxCount; ++share)
        QVERIFY(beside.removeOne(QString::fromStdString(ShareName(share))));
    QCOMPARE(beside, QStringList{written});
}

void SaveAndPrintTest::printingToAFileWritesThePdfPage()
{
    W.Start();
    // The view shows its difference map: that goes on paper, as it is saved.
    QTest::mouseClick(W.Form->XorButton, Qt::LeftButton);
    // Taken before printing, as the picture the paper is compared with.
    const QImage view = ShareView(*W.Form, 6)->Picture();
    const QString pdf = W.Path(QStringLiteral("gedruckt.pdf"));
    Answer<QPrintDialog>([pdf](QPrintDialog* dialog) {
        // The size is set before PrintToFile(), whose click on Ok ends the dialog.
        dialog->findChild<QDoubleSpinBox*>(QString::fromLatin1(SubpixelSizeFieldName))->setValue(0.8);
        PrintToFile(dialog, pdf);
    });
    BoxAnswers boxes;
    W.Choose(6, QStringLiteral("Drucken …"));
    QCOMPARE(boxes.Errors, QStringList{});
    // The share at 0.8 mm a subpixel, centred across the paper the dialog
    // chose, 25 mm from its top: every subpixel read at its centre.
    const QImage page = Render(pdf, 1, 254);
    // A missing or unreadable PDF is caught here, before the loop reads pixels from an empty
    // image.
    QVERIFY(!page.isNull());
    constexpr double dotsPerMm = 10;
    // The width comes from the rendered page, because the dialog chooses the paper. On A4 the
    // picture begins at (210 - 121.6) / 2 = 44.2 mm.
    const double left = (page.width() / dotsPerMm - 152 * 0.8) / 2;
    bool differsFromTheShare = false;
    for (int x = 0; x < MaxPixelCols; ++x)
        for (int y = 0; y < MaxPixelRows; ++y) {
            const int px = int((left + (x + 0.5) * 0.8) * dotsPerMm);
            const int py = int((25 + (y + 0.5) * 0.8) * dotsPerMm);
            // Notes whether the map differs from the share anywhere. If the two were alike, the
            // comparison below could not tell which of them was printed.
            differsFromTheShare |= Black(view.pixel(x, y)) != W.Store().FaxPixels[6](x, y);
            if (Black(page.pixel(px, py)) != Black(view.pixel(x, y)))
                QFAIL(qPrintable(QStringLiteral("subpixel (%1, %2)").arg(x).arg(y)));
        }
    QVERIFY(differsFromTheShare);
}

void SaveAndPrintTest::paperTooSmallIsSaidBeforePrinting_data()
{
    QTest::addColumn<int>("paper"); // QPageSize::PageSizeId
    QTest::addColumn<double>("subpixelMm");
    QTest::addColumn<QString>("message"); // empty: printed
    // The width needed is the picture's 152 * 0.5 = 76 mm and 7 mm for the marks on either side,
    // 90 mm in all. The height needed, 105 mm, is just what A7 has, so it is the width of 74 mm
    // that fails.
    QTest::newRow("A7 at 0.5 mm") << int(QPageSize::A7) << 0.5
                                  << QStringLiteral("Das Papier (74 × 105 mm) ist zu klein für das Bild mit 0,5 mm je "
                                                    "Subpixel: es braucht mindestens 90 × 105 mm. Bitte größeres "
                                                    "Papier oder kleinere Subpixel wählen");
    QTest::newRow("A6 at 0.5 mm") << int(QPageSize::A6) << 0.5 << QString();
    // At 0.8 mm the picture is 121.6 mm wide, 135.6 mm with its marks, rounded up to 136. The 139
    // mm of height would fit on A6, but not the width. At 0.5 mm the same paper is large enough.
    QTest::newRow("A6 at 0.8 mm") << int(QPageSize::A6) << 0.8
                                  << QStringLiteral("Das Papier (105 × 148 mm) ist zu klein für das Bild mit 0,8 mm je "
                                                    "Subpixel: es braucht mindestens 136 × 139 mm. Bitte größeres "
                                                    "Papier oder kleinere Subpixel wählen");
}

void SaveAndPrintTest::paperTooSmallIsSaidBeforePrinting()
{
    QFETCH(int, paper);
    QFETCH(double, subpixelMm);
    QFETCH(QString, message);
    W.Start();
    const QString pdf = W.Path(QStringLiteral("klein.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::PageSizeId(paper)));
    QString said;
    // PrintView() is called without the menus, so the refusal arrives as an exception whose text
    // can be compared. An empty text stands for a page that was printed.
    try {
        W.Menus().PrintView(2, printer, subpixelMm);
    } catch (const EInOutError& error) {
        said = QString::fromUtf8(error.what());
    }
    QCOMPARE(said, message);
    // Refused, nothing went to the printer; printed, the whole page did.
    QCOMPARE(QFile::exists(pdf), message.isEmpty());
}

void SaveAndPrintTest::printingToAFullDiskKeepsTheOldFile()
{
    // A full file system for real: a small tmpfs of the test's own, in a
    // mount namespace of its own so that the mount never outlives the test.
    if (::geteuid() != 0)
        QSKIP("mounting a tmpfs needs root");
    // unshare() gives the process its own copy of the mount table, but mounts may still spread to
    // the original where they are shared. Making the whole tree private stops that, and has to
    // come before the tmpfs is mounted.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        QSKIP("no mount namespace of our own");
    const QString disk = W.Path(QStringLiteral("voll"));
    QVERIFY(QDir().mkpath(disk));
    const QByteArray diskName = QFile::encodeName(disk);
    QCOMPARE(::mount("tmpfs", diskName.constData(), "tmpfs", 0, "size=128k"), 0);
    // Runs on an early return as well. MNT_DETACH takes the mount out of the tree at once, even if
    // a file on it is still open.
    const auto unmount = qScopeGuard([&diskName] { ::umount2(diskName.constData(), MNT_DETACH); });

    const QString pdf = disk + QStringLiteral("/seite.pdf");
    // 33 bytes a hundred times, 3300 in all, which fit into one block of 4096. It is written while
    // there is still room, and its braces close the file before the disk is filled.
    const QByteArray old = QByteArray("%PDF-1.4 the page printed before\n").repeated(100);
    {
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), old.size());
    }
    {
        QFile filler(disk + QStringLiteral("/filler"));
        // Without buffering, each write() goes to the file system at once and reports the full
        // disk itself. With it, the loop could end before the last blocks were really stored.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        // Stops at the first block that is refused or cut short. The 128k hold 32 blocks of this
        // size, so it ends quickly.
        while (filler.write(block) == block.size()) { }
    }

    W.Start();
    Answer<QPrintDialog>([pdf](QPrintDialog* dialog) { PrintToFile(dialog, pdf); });
    BoxAnswers boxes;
    W.Choose(2, QStringLiteral("Drucken …"));
    // One error is expected, whatever its wording, and the old page must still be there in full.
    // Emptying the file before writing the new page would already have lost it.
    QCOMPARE(boxes.Errors.size(), 1);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    // Hidden files are listed too, so a temporary file left behind under a name with a dot would
    // show.
    QCOMPARE(QDir(disk).entryList(QDir::Files | QDir::Hidden), (QStringList{"filler", "seite.pdf"}));
}

void SaveAndPrintTest::printingToAFifoDoesNotHangInQtsCheck()
{
    const QString fifo = W.Path(QStringLiteral("rohr.pdf"));
    // Opening a FIFO for writing blocks until some process opens it for reading, and here nobody
    // does. A check that simply opens the chosen file to see if it can be written would hang.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Should the dialog block on the FIFO, a reader comes 30 seconds after
    // the dialog was answered to let it go on, and the test fails. The time
    // counts from the answer, so that a slow start on a loaded machine is
    // not taken for the hang.
    std::atomic<bool> answered{false};
    // These flags are written by one thread and read by the other, so they are atomic.
    std::atomic<bool> finished{false};
    std::atomic<bool> rescued{false};
    // The thread waits for the dialog to be answered, then up to 30 seconds for the test to
    // finish, and steps in if it does not. The code from here to join() must not return early, as
    // a check that fails would: destroying a thread that is still joinable ends the process.
    std::thread rescuer([&] {
        while (!answered && !finished)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!finished && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (finished)
            return;
        rescued = true;
        // Opening for reading with O_NONBLOCK succeeds at once, writer or not, and releases a
        // writer blocked in open(). The end is held for a second to let that writer get through.
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (fd >= 0)
            ::close(fd);
    });
    W.Start();
    Answer<QPrintDialog>([fifo, &answered](QPrintDialog* dialog) {
        // Set before the dialog is operated, since the click on Ok inside PrintToFile() is where
        // it could block.
        answered = true;
        PrintToFile(dialog, fifo);
    });
    BoxAnswers boxes;
    W.Choose(1, QStringLiteral("Drucken …"));
    // Set before join(), or the thread would sit out its 30 seconds and report a rescue that was
    // not needed.
    finished = true;
    rescuer.join();
    QVERIFY2(!rescued, "the print dialog waited for a reader of the FIFO");
}

void SaveAndPrintTest::enlargedWindowsPutTheirPictureOnPaper_data()
{
    QTest::addColumn<QString>("shows"); // "view" after "Differenzen", or the foil laid on in a mode
    QTest::addColumn<QString>("how"); // "pdf" as "Als PDF speichern" saves it, "print" printed to a file
    QTest::newRow("enlarged view, saved") << "view"
                                          << "pdf";
    QTest::newRow("enlarged view, printed") << "view"
                                            << "print";
    QTest::newRow("foil laid on cleanly, saved") << "Sauber"
                                                 << "pdf";
    QTest::newRow("foil alone, printed") << "Nur Folie"
                                         << "print";
}

void SaveAndPrintTest::enlargedWindowsPutTheirPictureOnPaper()
{
    QFETCH(QString, shows);
    QFETCH(QString, how);
    W.Start();
    QTest::mouseClick(W.Form->XorButton, Qt::LeftButton);
    QTest::mouseClick(W.Form->AndButton, Qt::LeftButton);
    QTest::mouseClick(W.Form->FolieButton, Qt::LeftButton);
    constexpr int share = 3;
    // Both calls give a ZoomWindow, so the rest of the test treats an enlarged view and a foil
    // laid on a share alike.
    ZoomWindow* zoom = shows == QStringLiteral("view") ? W.Menus().Enlarge(share) : W.Menus().LayFoilOn(share);
    zoom->show();
    // What must be on paper, black where true: the picture shown, for a
    // view its difference map rather than the share.
    if (shows != QStringLiteral("view")) {
        // The mode is found by the text on its button. Should no button carry that text, the
        // pointer stays null and the check below fails before it is used.
        QRadioButton* mode = nullptr;
        for (QRadioButton* button : zoom->findChildren<QRadioButton*>())
            if (button->text() == shows)
                mode = button;
        QVERIFY(mode);
        QTest::mouseClick(mode, Qt::LeftButton);
    }
    // Read after the mode was clicked, so it is the picture the window shows at the time of saving
    // or printing.
    const QImage shown = zoom->Picture();
    // The loops below index the picture by the grid's size, so another size must fail first.
    QCOMPARE(shown.size(), QSize(MaxPixelCols, MaxPixelRows));
    std::vector<std::vector<bool>> expected(MaxPixelCols, std::vector<bool>(MaxPixelRows));
    bool differsFromTheShare = false;
    for (int x = 0; x < MaxPixelCols; ++x)
        for (int y = 0; y < MaxPixelRows; ++y) {
            expected[x][y] = Black(shown.pixel(x, y));
            differsFromTheShare |= expected[x][y] != W.Store().FaxPixels[share](x, y);
        }
    // Without a difference from the share, a window that printed the share instead of its own
    // picture would pass.
    QVERIFY(differsFromTheShare);

    const QString pdf = W.Path(QStringLiteral("vergrößert.pdf"));
    if (how == QStringLiteral("pdf")) {
        // Saved by a direct call with the size given. The other way goes through the print dialog,
        // where the size is left at the one it proposes and the page must still come out at 0.5
        // mm.
        zoom->SavePdf(pdf, 0.5);
    } else {
        Answer<QPrintDialog>([pdf](QPrintDialog* dialog) { PrintToFile(dialog, pdf); });
        BoxAnswers boxes;
        for (QAction* action : zoom->actions())
            if (action->text() == QStringLiteral("Drucken …"))
                action->trigger();
        QCOMPARE(boxes.Errors, QStringList{});
    }
    // Each subpixel read at its centre, 0.5 mm a subpixel, centred across
    // the paper, 25 mm from its top.
    const QImage page = Render(pdf, 1, 254);
    QVERIFY(!page.isNull());
    constexpr double dotsPerMm = 10;
    // On A4 this is (210 - 76) / 2 = 67 mm. The last column, 151, is then read at (67 + 75.75) *
    // 10, cut to 1427.
    const double left = (page.width() / dotsPerMm - 152 * 0.5) / 2;
    int black = 0;
    for (int x = 0; x < MaxPixelCols; ++x)
        for (int y = 0; y < MaxPixelRows; ++y) {
            const int px = int((left + (x + 0.5) * 0.5) * dotsPerMm);
            const int py = int((25 + (y + 0.5) * 0.5) * dotsPerMm);
            black += expected[x][y] ? 1 : 0;
            if (Black(page.pixel(px, py)) != expected[x][y])
                QFAIL(qPrintable(QStringLiteral("subpixel (%1, %2)").arg(x).arg(y)));
        }
    // A picture all white or all black would match a blank or a solid page without proving that
    // the subpixels are in their places.
    QVERIFY(black > 0 && black < MaxPixelCols * MaxPixelRows);
}

// Makes the main() that creates the application and runs the slots. As the class is declared in a
// source file, the moc file has to be included below it for its slots to be found.
QTEST_MAIN(SaveAndPrintTest)
#include "SaveAndPrintTest.moc"
