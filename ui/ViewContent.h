#pragma once

#include <QString>

// What a share view shows, told by how it was last drawn: a full view is the
// share, a difference view of the reference's share is the AND map (only
// "Und Vkn (alle)" draws it that way), any other difference view a
// difference map.
enum class ViewContent { Share, Differences, And };

ViewContent ContentDrawn(int share, int scale, int reference);

// The name of such a picture, without extension: "crypt3_fax",
// "crypt3_fax-differenzen", "crypt1_fax-und".
QString ViewPictureName(int share, ViewContent content);
