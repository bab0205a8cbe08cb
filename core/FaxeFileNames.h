#pragma once

#include <string>

// The names of the share and foil files. Every place that reads, writes or
// looks for one of them takes its name from here.

// The folder of the share and foil files, relative to the working directory.
inline constexpr const char* FaxeFolder = "../faxe";

// "crypt<share>_fax.pbm".
std::string ShareName(int share);

// "folie<refFax>.pbm".
std::string FolieName(int refFax);

// "<folder>/crypt<share>_fax.pbm".
std::string ShareFileName(int share, const std::string& folder = FaxeFolder);

// "<folder>/folie<refFax>.pbm", next to the shares.
std::string FolieFileName(int refFax, const std::string& folder = FaxeFolder);
