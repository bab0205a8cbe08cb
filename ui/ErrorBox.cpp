#include "ErrorBox.h"

#include "ErrorText.h"

#include <QApplication>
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

void ShowErrorBox(const QString& message)
{
    const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(executable), ErrorBoxText(message),
                    QMessageBox::Ok, QApplication::activeWindow());
    // A message is text, never markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
