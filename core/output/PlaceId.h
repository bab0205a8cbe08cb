#pragma once

#include <string>
#include <sys/types.h>

// The folder and the name of a place, whatever way the path spells them:
// two paths of one place give equal ids.
struct PlaceId {
    dev_t Device;
    ino_t Folder;
    std::string Name;
    bool operator==(const PlaceId&) const = default;
};

// The id of the place `path` names. Raises EInOutError where its folder is
// not there or is no folder.
PlaceId IdOf(const std::string& path);
