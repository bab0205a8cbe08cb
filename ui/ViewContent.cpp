/*
 * Classifies a share view by its last drawing and names its picture: share 3 with reference 1 at
 * scale 2 is Differences, "crypt3_fax-differenzen"; share 1 itself would be And.
 */
#include "ViewContent.h"

#include "FaxeFileNames.h"

ViewContent ContentDrawn(int share, int scale, int reference)
{
    if (scale == 1)
        return ViewContent::Share;
    return share == reference ? ViewContent::And : ViewContent::Differences;
}

QString ViewPictureName(int share, ViewContent content)
{
    const QString name = QString::fromStdString(ShareStem(share));
    switch (content) {
    case ViewContent::Share: return name;
    case ViewContent::Differences: return name + QStringLiteral("-differenzen");
    case ViewContent::And: return name + QStringLiteral("-und");
    }
    return name;
}
