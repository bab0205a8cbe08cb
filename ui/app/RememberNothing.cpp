#include "RememberNothing.h"

#include <QCoreApplication>
#include <QSettings>

namespace {

// A device, never a folder: creating "/dev/null/QtProject.conf" or its lock
// file fails at once, for root too, and leaves no trace.
QString Nowhere()
{
    return QStringLiteral("/dev/null");
}

} // namespace

void RememberNothing()
{
    // Both formats: the file dialog asks for the native one, which on Unix
    // is the ini file.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Nowhere());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Nowhere());
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}
