#pragma once

#include "FoilOverlay.h"

#include <string>

// The names of the pictures both programs write, without extension: the
// window's saved views and pages and faxkey's PNG pictures share them, so a
// picture is called the same wherever it was made. Each names what it shows,
// starting from the share it is of; a map or foil carries its reference, so
// that pictures made for two references never take each other's names.

// A share as read: "crypt3_fax".
std::string SharePictureStem(int share);

// The difference map of `share` to `reference`: "crypt3_fax-differenzen-ref1".
std::string DifferencesPictureStem(int share, int reference);

// The AND of all differences to `reference`, drawn on the reference's share:
// "crypt1_fax-und-ref1".
std::string AndPictureStem(int reference);

// The foil of `reference` laid on `share` in `mode`: "crypt3_fax-folie1-papier",
// "crypt3_fax-folie1-sauber"; the foil alone is "folie1".
std::string OverlayPictureStem(int share, int reference, OverlayMode mode);

// The same for the key worked out from all six shares:
// "crypt3_fax-schluessel-papier", "crypt3_fax-schluessel-sauber", "schluessel".
std::string KeyOverlayPictureStem(int share, OverlayMode mode);

// How many other shares differ from `reference` at each block:
// "differenzen-anzahl-ref1".
std::string CountPictureStem(int reference);

// How sure the key from all six shares is at each block:
// "schluessel-sicherheit".
std::string KeyConfidencePictureStem();
