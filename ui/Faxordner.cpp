#include "Faxordner.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

QString FaxordnerOf(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isDir())
        return info.path();
    return path;
}

std::optional<QString> DroppedFaxordner(const QMimeData& data)
{
    std::optional<QString> folder;
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile() || url.toLocalFile().isEmpty())
            return std::nullopt;
        const QString dropped = FaxordnerOf(url.toLocalFile());
        if (folder && QFileInfo(*folder) != QFileInfo(dropped))
            return std::nullopt;
        folder = dropped;
    }
    return folder;
}

QString AskFaxordner(QWidget* parent, const QString& start)
{
    // Qt's own file dialog keeps its history and the last folder in the
    // user's settings. Pointed at a folder that is removed once the dialog is
    // gone, it remembers nothing from one run to the next; without such a
    // folder, at a path no file can be created under.
    const QTemporaryDir forgotten;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       forgotten.isValid() ? forgotten.path() : QStringLiteral("/dev/null"));
    QFileDialog dialog(parent, QStringLiteral("Faxordner öffnen"), start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}
