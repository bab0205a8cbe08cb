#pragma once

#include "PrintPage.h"

#include <QString>

#include <string>

// What a share view shows, told by how it was last drawn: a full view is the
// share, a difference view of the reference's share is the AND map (only
// "Und Vkn (alle)" draws it that way), any other difference view a
// difference map. Maps belong to the reference they were drawn for.
struct ViewContent {
    enum Kind { Share, Differences, And };
    Kind What = Share;
    int Reference = 0;

    bool operator==(const ViewContent&) const = default;
};

ViewContent ContentDrawn(int share, int scale, int reference);

// The name of such a picture, without extension: "crypt3_fax",
// "crypt3_fax-differenzen-ref1", "crypt1_fax-und-ref1".
QString ViewPictureName(int share, ViewContent content);

// What an enlarged window of it is titled: "Fax 3", "Fax 3: Differenzen zu
// Fax 1", "Fax 1: Und Vkn (alle)".
QString ViewTitle(int share, ViewContent content);

// The caption of its printed page, the folder named.
PageCaption ViewCaption(int share, ViewContent content, const std::string& folder);
