#pragma once

#include <libintl.h>

// faxkey speaks the user's language: every line it prints, its help and the
// words in its pictures are written here in English and looked up in the
// catalogue "faxkey" (German under a German locale). xgettext finds them by
// the keyword Tr.
inline const char* Tr(const char* english) { return dgettext("faxkey", english); }
