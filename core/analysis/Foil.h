#pragma once

#include "FaxStore.h"
#include "FaxeFileNames.h"

// The foil: the reference's block bits, flipped where the reference's
// difference slot is set, expanded into clean diagonal patterns in
// FoliePixels.
void BuildFolie(FaxStore& store);

// What the window's commands do once `reference` is chosen: RefFax :=
// reference, "Differenzen" for every other share, "Und Vkn (alle)", then the
// foil.
void BuildFoilFor(FaxStore& store, int reference);
