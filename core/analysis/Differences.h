#pragma once

#include "FaxStore.h"

// DiffBlocks[share] := where the share's block bits differ from the reference's.
// `share` must not be the reference.
void BuildDifferences(FaxStore& store, int share);

// DiffBlocks[RefFax] := the AND of the other five difference slots as they
// stand now.
void AndDifferences(FaxStore& store);
