#pragma once

// What the tests of the views' menus, the enlarged windows and the saved and
// printed files share: the window started as the program starts it on the
// sample set, menus opened and items chosen as the user does, dialogs and
// boxes answered, PDF pages rendered.

#include "FaxApplication.h"
#include "FaxUnit.h"
#include "SampleFaxes.h"
#include "ShareView.h"
#include "ViewMenus.h"
#include "WindowChecks.h"
#include "WorkFolders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

inline QMenu* OpenMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

inline QAction* Item(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

inline bool Black(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// Answers the next modal dialog of type Dialog as soon as it is up.
template <typename Dialog> void Answer(std::function<void(Dialog*)> answer)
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

// Types `name` into the file dialog's name field and presses Return, as a
// user does, in the dialog as a user meets it: active, the field focused.
// QFileDialog::selectFile is no stand-in: it leaves the field as it is while
// the field has the keyboard focus, which the field takes when the dialog is
// activated, so what was written would depend on which came first, the
// answer or the activation.
inline void TypeFileName(QFileDialog* dialog, const QString& name)
{
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!field) {
        dialog->reject();
        QFAIL("the file dialog has no name field");
    }
    QApplication::setActiveWindow(dialog);
    field->setFocus();
    QCoreApplication::processEvents();
    field->setText(name);
    QTest::keyClick(field, Qt::Key_Return);
}

// A page of a PDF file rendered at `dotsPerInch`, without smoothing.
inline QImage Render(const QString& pdf, int page, int dotsPerInch)
{
    const QString prefix = pdf + QStringLiteral("-page%1").arg(page);
    const int status =
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-r"), QString::number(dotsPerInch), QStringLiteral("-aa"),
                           QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                           QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                           QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, prefix});
    if (status != 0)
        return {};
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The smallest rectangle of black pixels of `image` within `area`.
inline QRect BlackBounds(const QImage& image, const QRect& area)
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

// A right-click as the platform hands it to the widget under the mouse: the
// offscreen platform turns no mouse button into a menu request itself.
inline void RequestMenuWithMouse(QWidget* widget, QPoint pos)
{
    QContextMenuEvent request(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &request);
}

// The window of one test: work folders of its own with the sample set in
// ../faxe, the window started on it as the program starts it.
class MenuFixture {
public:
    // Call from the test class's init and cleanup.
    void SetUp()
    {
        Folders.emplace(std::string(QTest::currentTestFunction()) + "." +
                        (QTest::currentDataTag() ? QTest::currentDataTag() : ""));
        std::filesystem::create_directories(Folders->Faxe());
        InWork.emplace(Folders->Work());
        WriteSampleSet(MakeSampleSet(), Folders->Faxe().string());
    }
    void TearDown()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        Form.reset();
        InWork.reset();
        Folders.reset();
    }

    // Starts the window on ../faxe, shown and active.
    void Start()
    {
        Form = CreateFaxForm();
        Show();
    }
    void Show()
    {
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get(), WindowWaitMs));
        QApplication::setActiveWindow(Form.get());
        QVERIFY(QTest::qWaitForWindowActive(Form.get(), WindowWaitMs));
    }

    // `name` in the root of the work folders.
    QString Path(const QString& name) const { return RootPath() + u'/' + name; }
    QString RootPath() const { return QFile::decodeName(Folders->Root().c_str()); }
    ViewMenus& Menus() const { return *Form->findChild<ViewMenus*>(); }
    const FaxStore& Store() const { return Form->Store(); }

    // Opens view `share`'s menu with a right-click on it.
    QMenu* RightClick(int share)
    {
        RequestMenuWithMouse(ShareView(*Form, share), QPoint(30, 40));
        return OpenMenu();
    }
    // Chooses the item `text` of view `share`'s menu.
    void Choose(int share, const QString& text)
    {
        QMenu* menu = RightClick(share);
        QVERIFY(menu);
        QAction* item = Item(menu, text);
        QVERIFY(item && item->isEnabled());
        menu->setActiveAction(item);
        QTest::keyClick(menu, Qt::Key_Return);
    }

    std::optional<WorkFolders> Folders;
    std::optional<WorkingDirectory> InWork;
    std::unique_ptr<TFaxForm> Form;
};
