#pragma once

// The share folders the soak starts the window on: whole sets, sets with a
// share or the folder missing, odd and mixed sizes, an empty share file, and
// shares whose blocks are not clean diagonals.

#include "WindowModel.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// How one share of a set is given to the window.
struct SharePlan {
    enum Kind { Sample, Noisy, Missing, EmptyFile };
    Kind Given = Sample;
    std::int32_t Width = MaxPixelCols;
    std::int32_t Height = MaxPixelRows;
};

struct ShareSetPlan {
    const char* Name;
    bool FolderExists;
    std::array<SharePlan, FaxCount> Shares;
};

// Every set the soak runs.
const std::array<ShareSetPlan, 9>& ShareSets();

// Writes the set's share files into `folder` (created unless the set has no
// folder), their contents drawn from `seed`, and returns what each file holds;
// an empty slot for a share that has no file.
PerShare<std::optional<ShareFileContent>> WriteShareSet(const ShareSetPlan& set, std::uint64_t seed,
                                                        const std::string& folder);
