#include "ViewContent.h"

ViewContent ContentDrawn(int share, int scale, int refFax)
{
    if (scale == 1)
        return ViewContent::Share;
    return share == refFax ? ViewContent::And : ViewContent::Differences;
}

QString ViewPictureName(int share, ViewContent content)
{
    const QString name = QStringLiteral("crypt%1_fax").arg(share);
    switch (content) {
    case ViewContent::Share: return name;
    case ViewContent::Differences: return name + QStringLiteral("-differenzen");
    case ViewContent::And: return name + QStringLiteral("-und");
    }
    return name;
}
