#pragma once

#include "FaxStore.h"

#include <QImage>

// A map of how many of the other five shares differ from the reference at
// each block, 0 to 5 as colours from white to black, with a legend below the
// map. Uses the difference slots of the other shares as they stand.
QImage CountPicture(const FaxStore& store);
