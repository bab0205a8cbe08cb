#pragma once

#include "FaxStore.h"
#include "KeyRecovery.h"

#include <functional>
#include <string>
#include <vector>

// Writes the pictures of a key worked out from the store's six shares into
// `folder`, creating it when missing; `foil` is the key drawn as a foil. Each
// is named as the window names the same picture of the key (PictureNames.h):
//   the key as a foil
//   the key laid on each share as on paper (black where either is), and
//   cleanly (share k's message read with the key, block by block)
//   how sure the key is at each block, with a legend
// The drawing is that of analyse's pictures of the same kind, so the two can
// be laid side by side; they are written together, `beforeWriting` called
// with each one's path right before. Raises EInOutError at the first file
// that cannot be written.
void WriteRecoveryPictures(const FaxStore& store, const KeyEstimate& estimate, const PixelGrid& foil,
                           const std::string& folder,
                           const std::function<void(const std::string& path)>& beforeWriting);

// The file names WriteRecoveryPictures writes, in its order.
std::vector<std::string> RecoveryPictureNames();
