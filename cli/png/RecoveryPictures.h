#pragma once

#include "FaxStore.h"
#include "KeyRecovery.h"

#include <string>
#include <vector>

// Writes the pictures of a key worked out from the store's six shares into
// `folder`, creating it when missing; `foil` is the key drawn as a foil:
//   folie.png       the foil
//   overlay<k>.png  the foil laid on share k as on paper: black where either is
//   xor<k>.png      share k's message read with the key, block by block
//   confidence.png  how sure the key is at each block, with a legend
// The names and the drawing are those of analyse's pictures of the same
// kind, so the two can be laid side by side. Raises EInOutError at the first
// file that cannot be written.
void WriteRecoveryPictures(const FaxStore& store, const KeyEstimate& estimate, const PixelGrid& foil,
                           const std::string& folder);

// The file names WriteRecoveryPictures writes, in its order.
std::vector<std::string> RecoveryPictureNames();
