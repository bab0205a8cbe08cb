#pragma once

#include "KnownSet.h"

#include <cstdint>
#include <string_view>

// Share sets whose messages no part of this project drew: words set in
// Debian's typefaces by FreeType, digits drawn as pen strokes, icons Debian
// ships thresholded to black and white, four full lines of text, sets of
// these mixed, and sets whose six messages share a letterhead. The same kind
// and seed always give the same set on the same fonts and icons.

enum class ForeignKind { ShortWords, Digits, Pictures, DenseText, Mixed, Letterhead };

inline constexpr ForeignKind ForeignKinds[] = {ForeignKind::ShortWords, ForeignKind::Digits, ForeignKind::Pictures,
                                               ForeignKind::DenseText,  ForeignKind::Mixed,  ForeignKind::Letterhead};

std::string_view ForeignKindName(ForeignKind kind);

using ForeignSet = KnownSet;

// Raises std::runtime_error when the fonts or icons are not installed.
ForeignSet MakeForeignSet(ForeignKind kind, std::uint64_t seed);
