#pragma once

#include "KnownSet.h"

#include <cstdint>
#include <string_view>

// Share sets of known key and messages, of the kinds a user encrypts: short
// texts as the sample set has them, the same texts in bold, texts that fill
// their part of the page, and pictures of filled and outlined shapes. The
// same kind and seed always give the same set.

enum class SetKind { ShortTexts, BoldTexts, DenseTexts, Pictures };

inline constexpr SetKind SetKinds[] = {SetKind::ShortTexts, SetKind::BoldTexts, SetKind::DenseTexts, SetKind::Pictures};

std::string_view KindName(SetKind kind);

using GeneratedSet = KnownSet;

GeneratedSet MakeGeneratedSet(SetKind kind, std::uint64_t seed);
