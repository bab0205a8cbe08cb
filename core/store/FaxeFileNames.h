#pragma once

#include <string>

// The names of the share and foil files, and the stems that every picture,
// page and caption named after a share or a foil starts from. Every place
// that reads, writes, looks for or names one of them takes the name from
// here.

// The share folder, relative to the working directory, unless another is named.
inline constexpr const char* DefaultShareFolder = "../faxe";

// "crypt<share>_fax", a share's name without its extension.
std::string ShareStem(int share);

// "folie<reference>", the foil's name without its extension.
std::string FoilStem(int reference);

// What the key worked out from all six shares is called where it stands
// beside a foil: in captions and titles, and as the stem of its pictures'
// names, neither of which can be taken for a foil's.
inline constexpr const char* KeyFromAllSix = "Schlüssel aus allen sechs";
inline constexpr const char* KeyStem = "schluessel";

// "crypt<share>_fax.pbm".
std::string ShareName(int share);

// "folie<reference>.pbm".
std::string FoilName(int reference);

// "<folder>/crypt<share>_fax.pbm".
std::string ShareFileName(int share, const std::string& folder = DefaultShareFolder);

// "<folder>/folie<reference>.pbm", next to the shares.
std::string FoilFileName(int reference, const std::string& folder = DefaultShareFolder);
