#pragma once

#include "FilledText.h"

#include <libintl.h>

// faxkey speaks the user's language: every line it prints, its help and the
// words in its pictures are written here in English and looked up in the
// catalogue "faxkey" (German under a German locale). xgettext finds them by
// the keywords Tr, TrN and TrLater.
inline const char* Tr(const char* english)
{
    return dgettext("faxkey", english);
}

// Marks a text for the catalogue where it is defined, to be looked up with
// Tr where it is shown: a table's help texts.
constexpr const char* TrLater(const char* english)
{
    return english;
}

// The singular or the plural as the language counts `count`.
inline const char* TrN(const char* singular, const char* plural, unsigned long count)
{
    return dngettext("faxkey", singular, plural, count);
}
