#include "ErrorBox.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QString>

QString ErrorBoxText(const QString& message)
{
    if (message.isEmpty())
        return message;
    // Judged by the last character, not its last UTF-16 unit: the code of a
    // character beyond the basic plane is its whole code point.
    const QList<uint> characters = message.right(2).toUcs4();
    return characters.last() > u'.' ? message + u'.' : message;
}

QString ApplicationTitle(const QString& executableFileName)
{
    const QString name = executableFileName.section(u'.', 0, 0);
    if (name.isEmpty())
        return name;
    const qsizetype firstLength = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(firstLength) + name.mid(firstLength).toLower();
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
