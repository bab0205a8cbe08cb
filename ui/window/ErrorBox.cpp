#include "ErrorBox.h"

#include "EInOutError.h"
#include "ErrorText.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QString>

#include <exception>

QString ErrorBoxText(const QString& message)
{
    // The last two UTF-16 units hold the last character whole, also one
    // beyond the basic plane.
    return TakesFullStop(message.right(2).toStdString()) ? message + u'.' : message;
}

QString ApplicationTitle(const QString& executableFileName)
{
    const QString name = executableFileName.section(u'.', 0, 0);
    if (name.isEmpty())
        return name;
    const qsizetype firstLength = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(firstLength) + name.mid(firstLength).toLower();
}

void RunHandler(const std::function<void()>& handler)
{
    // Caught here, where Qt hands control to our code: Qt Widgets is built
    // without exception support, so an error must never unwind through its
    // frames up to the event loop.
    try {
        handler();
    } catch (const std::exception& error) {
        ShowErrorBox(QString::fromUtf8(error.what()));
    }
}

namespace {

void ShowBox(const QString& text)
{
    const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(executable), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // A message is text, never markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void ShowErrorBox(const QString& message)
{
    ShowBox(ErrorBoxText(message));
}

void ShowFileErrorBox(const EInOutError& error)
{
    const QString text = ErrorBoxText(QString::fromUtf8(error.what()));
    if (error.Path().empty()) {
        ShowBox(text);
        return;
    }
    const QString file = QFileInfo(QFile::decodeName(error.Path().c_str())).absoluteFilePath();
    ShowBox(text + u'\n' + QDir::toNativeSeparators(QDir::cleanPath(file)));
}

void RunHandlerNamingFile(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const EInOutError& error) {
        ShowFileErrorBox(error);
    } catch (const std::exception& error) {
        ShowErrorBox(QString::fromUtf8(error.what()));
    }
}
