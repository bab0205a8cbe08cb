#pragma once

#include "Command.h"

#include <span>
#include <string>

// faxkey sample: the generated sample set.

struct SampleArguments {
    std::string Folder; // where the six shares go
    bool Quiet = false; // sample prints nothing anyway
};

extern const Command SampleCommand;

// Reads sample's words (those after its name). Raises UsageError.
SampleArguments ReadSampleArguments(std::span<const std::string> words);

// Writes the generated sample set into args.Folder, creating it when
// missing. Raises EInOutError.
int RunSample(const SampleArguments& args, Output& output);
