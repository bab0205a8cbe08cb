#pragma once

#include "FilledText.h"

#include <libintl.h>

// Why a message cannot be used is told by faxkey in the user's language:
// the sentences are looked up in faxkey's catalogue.
inline const char* MessageWord(const char* english)
{
    return dgettext("faxkey", english);
}
inline const char* MessageWords(const char* singular, const char* plural, unsigned long count)
{
    return dngettext("faxkey", singular, plural, count);
}
