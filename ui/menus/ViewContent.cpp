/*
 * Turns the way a view was last drawn into a description of its content, from which the file name,
 * window title and page caption are derived. Those three functions branch on the same kinds, so a
 * new kind needs a case in each.
 */
#include "ViewContent.h"

#include "PictureNames.h"

ViewContent ContentDrawn(int share, int scale, int reference)
{
    // Scale 1 is the full view, even for the reference. At another scale the share decides: share
    // 3 with reference 1 gives Differences, share 1 with reference 1 gives And.
    if (scale == 1)
        return {ViewContent::Share, reference};
    return {share == reference ? ViewContent::And : ViewContent::Differences, reference};
}

QString ViewPictureName(int share, ViewContent content)
{
    switch (content.What) {
    case ViewContent::Share:
        return QString::fromStdString(SharePictureStem(share));
    case ViewContent::Differences:
        return QString::fromStdString(DifferencesPictureStem(share, content.Reference));
    case ViewContent::And:
        return QString::fromStdString(AndPictureStem(content.Reference));
    }
    // Reached only when What holds a value outside the enum, which is then named like a share.
    return QString::fromStdString(SharePictureStem(share));
}

QString ViewTitle(int share, ViewContent content)
{
    const QString fax = QStringLiteral("Fax %1").arg(share);
    switch (content.What) {
    case ViewContent::Share:
        return fax;
    case ViewContent::Differences:
        return fax + QStringLiteral(": Differenzen zu Fax %1").arg(content.Reference);
    case ViewContent::And:
        return fax + QStringLiteral(": Und Vkn (alle)");
    }
    return fax;
}

PageCaption ViewCaption(int share, ViewContent content, const std::string& folder)
{
    switch (content.What) {
    case ViewContent::Share:
        return ShareCaption(share, content.Reference, folder);
    case ViewContent::Differences:
        return DifferencesCaption(share, content.Reference, folder);
    case ViewContent::And:
        return AndCaption(content.Reference, folder);
    }
    return ShareCaption(share, content.Reference, folder);
}
