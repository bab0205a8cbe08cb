/*
 * Builds each picture name from a share, foil or key stem plus suffixes; overlays of a reference's
 * foil and of the key share one helper, so both follow the same pattern.
 */
#include "PictureNames.h"

#include "FaxeFileNames.h"

namespace {

std::string Ref(int reference)
{
    return "-ref" + std::to_string(reference);
}

// The word a picture's name gives a way of laying a foil on a share.
std::string ModeWord(OverlayMode mode)
{
    switch (mode) {
    case OverlayMode::Paper:
        return "papier";
    case OverlayMode::Clean:
        return "sauber";
    case OverlayMode::Foil:
        // Foil has no word; Laid never asks for one in that mode.
        break;
    }
    return {};
}

// In Foil mode the share is ignored, so every share gives the same name.
std::string Laid(int share, const std::string& foil, OverlayMode mode)
{
    return mode == OverlayMode::Foil ? foil : ShareStem(share) + "-" + foil + "-" + ModeWord(mode);
}

} // namespace

std::string SharePictureStem(int share)
{
    return ShareStem(share);
}

std::string DifferencesPictureStem(int share, int reference)
{
    return ShareStem(share) + "-differenzen" + Ref(reference);
}

std::string AndPictureStem(int reference)
{
    return ShareStem(reference) + "-und" + Ref(reference);
}

std::string OverlayPictureStem(int share, int reference, OverlayMode mode)
{
    return Laid(share, FoilStem(reference), mode);
}

std::string KeyOverlayPictureStem(int share, OverlayMode mode)
{
    // KeyStem takes the place of a foil's stem, so the name carries no reference.
    return Laid(share, KeyStem, mode);
}

std::string CountPictureStem(int reference)
{
    return "differenzen-anzahl" + Ref(reference);
}

std::string KeyConfidencePictureStem()
{
    return std::string(KeyStem) + "-sicherheit";
}
