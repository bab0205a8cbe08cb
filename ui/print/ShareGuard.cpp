#include "ShareGuard.h"

#include "CrossedFiles.h"
#include "EInOutError.h"
#include "ShareSet.h"

#include <QFile>
#include <QFileInfo>

#include <optional>
#include <string>
#include <vector>

void RefuseShareOf(const ShareSet& shares, const QString& path)
{
    // The rule faxkey follows too: the six shares are the inputs, the file
    // chosen the output; a share's role is its number.
    std::vector<RunFile> files;
    for (int share = 1; share <= FaxCount; ++share)
        files.push_back({shares.ShareFile(share), std::to_string(share), FileUse::Read});
    MarkSharesAsRead(shares, files);
    files.push_back({QFile::encodeName(path).toStdString(), "", FileUse::Write});
    const std::optional<Crossing> crossing = FindCrossing(files);
    if (!crossing)
        return;
    const QString message = QStringLiteral("„%1“ ist Fax %2 des geöffneten Ordners und wird nicht überschrieben")
                                .arg(QFileInfo(path).fileName(), QString::fromStdString(crossing->Other->Role));
    throw EInOutError(InOutCode::OutputIsInput, message.toStdString());
}
