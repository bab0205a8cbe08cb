#include "Sample.h"

#include "Options.h"
#include "OutputFolder.h"
#include "Quoting.h"
#include "SampleFaxes.h"

#include <memory>

namespace {

// No options: only the folder.
constexpr CommandOptions<SampleArguments> Words{
    .Command = "sample",
    .Options = {},
    .Operand = [](SampleArguments& args, const std::string& word) {
        if (!args.Folder.empty())
            throw UsageError("sample takes one folder, not also " + Quoted(word));
        if (word.empty())
            throw UsageError("sample needs a folder name, not an empty one");
        args.Folder = word;
    },
    .Finish = [](SampleArguments& args) {
        if (args.Folder.empty())
            throw UsageError("sample needs a folder");
    },
};

} // namespace

const Command SampleCommand{
    "sample",
    ReadThenRun<ReadSampleArguments, RunSample>,
    R"HELP(  sample DIR
      Writes the generated sample set, six shares of one key, into DIR.
)HELP",
};

SampleArguments ReadSampleArguments(std::span<const std::string> words) { return ReadOptions(Words, words); }

int RunSample(const SampleArguments& args, Output&)
{
    MakeFolder(args.Folder);
    const auto set = std::make_unique<SampleSet>(MakeSampleSet());
    WriteSampleSet(*set, args.Folder);
    return ExitSuccess;
}
