/*
 * Builds the names by plain concatenation, checking neither number nor folder: share 3 in folder
 * "out" gives "out/crypt3_fax.pbm".
 */
#include "FaxeFileNames.h"

std::string ShareName(int share) { return "crypt" + std::to_string(share) + "_fax.pbm"; }

std::string FolieName(int refFax) { return "folie" + std::to_string(refFax) + ".pbm"; }

std::string ShareFileName(int share, const std::string& folder) { return folder + "/" + ShareName(share); }

std::string FolieFileName(int refFax, const std::string& folder) { return folder + "/" + FolieName(refFax); }
