/*
 * Builds each name in steps, number to stem to file name to path, so a caption's stem and the file
 * on disk agree: share 3 in folder "a" gives "a/crypt3_fax.pbm".
 */
#include "FaxeFileNames.h"

namespace {
constexpr const char* PbmExtension = ".pbm";
}

std::string ShareStem(int share)
{
    return "crypt" + std::to_string(share) + "_fax";
}

std::string FoilStem(int reference)
{
    return "folie" + std::to_string(reference);
}

std::string ShareName(int share)
{
    return ShareStem(share) + PbmExtension;
}

std::string FoilName(int reference)
{
    return FoilStem(reference) + PbmExtension;
}

std::string ShareFileName(int share, const std::string& folder)
{
    return folder + "/" + ShareName(share);
}

std::string FoilFileName(int reference, const std::string& folder)
{
    return folder + "/" + FoilName(reference);
}
