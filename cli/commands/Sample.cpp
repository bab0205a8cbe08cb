#include "Sample.h"

#include "Encrypt.h"
#include "Options.h"
#include "OutputFolder.h"
#include "Quoting.h"
#include "SampleFaxes.h"
#include "Translation.h"

#include <memory>

namespace {

constexpr Option<SampleArguments> Options[]{
    {"--quiet", Takes::Nothing, Given::Once, [](SampleArguments& args, const std::string&) { args.Quiet = true; }},
};

// Only --quiet, which every command takes, and the folder.
constexpr CommandOptions<SampleArguments> Words{
    .Command = "sample",
    .Options = Options,
    .Operand =
        [](SampleArguments& args, const std::string& word) {
            if (!args.Folder.empty())
                throw UsageError(Fill(Tr("sample takes one folder, not also {1}"), {Quoted(word)}));
            if (word.empty())
                throw UsageError(Fill(Tr("{1} needs a folder name, not an empty one"), {"sample"}));
            args.Folder = word;
        },
    .Finish =
        [](SampleArguments& args) {
            if (args.Folder.empty())
                throw UsageError(Tr("sample needs a folder"));
        },
};

} // namespace

const Command SampleCommand{
    "sample",
    ReadThenRun<ReadSampleArguments, RunSample>,
    TrLater("sample DIR"),
    TrLater("writes the sample set"),
    TrLater(R"HELP(Writes the generated sample set, six shares of one key, into DIR, creating
it when missing.
)HELP"),
};

SampleArguments ReadSampleArguments(std::span<const std::string> words)
{
    return ReadOptions(Words, words);
}

int RunSample(const SampleArguments& args, Output& output)
{
    MakeFolder(args.Folder);
    const auto set = std::make_unique<SampleSet>(MakeSampleSet());
    // As encrypt writes its set: whole or not at all, the old foils going.
    ReportOldFoils(WriteSampleSet(*set, args.Folder, OldFoils(args.Folder)), output);
    return ExitSuccess;
}
