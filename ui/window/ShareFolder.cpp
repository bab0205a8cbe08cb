/*
 * Decides what a path or a drop stands for, a share folder or a picture, and asks the user for a
 * folder. The functions keep no state between calls and report "not this" as an empty result.
 * DroppedShareFolder does not look at file names, so a dropped picture yields its folder too;
 * telling the two apart takes DroppedPicture or NotAShareFile.
 */
#include "ShareFolder.h"

#include "FaxStore.h"
#include "FaxeFileNames.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

QString ShareFolderOf(const QString& path)
{
    const QFileInfo info(path);
    // path() drops the last part of the name; a bare file name without a folder gives ".".
    if (info.exists() && !info.isDir())
        return info.path();
    return path;
}

std::optional<QString> NotAShareFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return std::nullopt;
    for (int share = 1; share <= FaxCount; ++share)
        if (info.fileName() == QString::fromStdString(ShareName(share)))
            return std::nullopt;
    // The three values go in with one arg call, so a "%2" inside the file name is not taken for a
    // placeholder.
    return QStringLiteral("„%1“ ist keine der sechs Faxdateien.\n"
                          "Erwartet wird ein Faxordner oder eine Datei darin: %2 bis %3.")
        .arg(info.fileName(), QString::fromStdString(ShareName(1)), QString::fromStdString(ShareName(FaxCount)));
}

QString NoFolderOpenText()
{
    return QStringLiteral("Kein Faxordner geöffnet.");
}

QString NoFolderHint()
{
    return QStringLiteral("Kein Faxordner geöffnet.\nStrg+O öffnet einen,\noder einen Ordner\nhierher ziehen.");
}

std::optional<QString> DroppedShareFolder(const QMimeData& data)
{
    std::optional<QString> folder;
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile() || url.toLocalFile().isEmpty())
            return std::nullopt;
        const QString dropped = ShareFolderOf(url.toLocalFile());
        // Compared as files and not as text, so that two spellings of one existing folder agree.
        if (folder && QFileInfo(*folder) != QFileInfo(dropped))
            return std::nullopt;
        folder = dropped;
    }
    return folder;
}

std::optional<QString> DroppedPicture(const QMimeData& data)
{
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return std::nullopt;
    const QString path = urls.front().toLocalFile();
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix is what follows the last dot, so "page.1.TIF" counts as tif; isFile keeps out a
    // folder named like a picture.
    for (const char* picture : {"tif", "tiff", "png", "jpg", "jpeg"})
        if (suffix == QLatin1String(picture) && QFileInfo(path).isFile())
            return path;
    return std::nullopt;
}

QString AskShareFolder(QWidget* parent, const QString& start)
{
    // Qt's own dialog: what it would keep of the run goes nowhere
    // (RememberNothing), which a platform's dialog does not promise.
    QFileDialog dialog(parent, QStringLiteral("Faxordner öffnen"), start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The sample set that comes with the program, to try it on.
    if (const QString samples = QStringLiteral(FAXE_SAMPLE_FOLDER); QFileInfo(samples).isDir()) {
        // setSidebarUrls replaces the whole list, hence the existing places are fetched first.
        QList<QUrl> places = dialog.sidebarUrls();
        places.append(QUrl::fromLocalFile(samples));
        dialog.setSidebarUrls(places);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}
