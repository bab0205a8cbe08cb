#include "ShareGuard.h"

#include "EInOutError.h"
#include "FaxStore.h"
#include "FaxeFileNames.h"
#include "SameFile.h"

#include <QFile>
#include <QFileInfo>

void RefuseShareOf(const std::string& folder, const QString& path)
{
    const std::string file = QFile::encodeName(path).toStdString();
    for (int share = 1; share <= FaxCount; ++share) {
        if (!SameFile(file, ShareFileName(share, folder)))
            continue;
        const QString message = QStringLiteral("„%1“ ist Fax %2 des geöffneten Ordners und wird nicht überschrieben")
                                    .arg(QFileInfo(path).fileName())
                                    .arg(share);
        throw EInOutError(InOutCode::OutputIsInput, message.toStdString());
    }
}
