#pragma once

#include "KeyRecovery.h"

#include <cstdint>

// Marks unsure every area of sure blocks that unsure blocks enclose: one
// that reaches no edge of the cols x rows blocks and has at most
// `largest` blocks. A wrong patch of the key that no single move covers is
// unsure along most of its border and inside, sure only in islands where
// its own reading happens to fit the patterns well; the key read the other
// way over the whole patch is no less likely for them.
void MarkEnclosedUnsure(BlockConfidence& confidence, std::int32_t cols, std::int32_t rows, int largest);
