#pragma once

#include "RunFaxkey.h"
#include "SampleBlocks.h"
#include "ShareBuilder.h"
#include "TestSupport.h"

#include <string>
#include <vector>

// A working folder with ../faxe beside it, as the window and faxkey expect,
// and the generated sample set at hand (Samples()).
class CliTest : public WorkingFolder {
protected:
    void WriteSamples() { WriteSampleSet(Samples(), Faxe().string()); }

    FaxkeyRun Run(const std::vector<std::string>& args, const std::function<void()>& prepare = {}) const
    {
        return RunFaxkey(args, Work(), prepare);
    }

    std::string SharePath(int share) const { return (Faxe() / ShareName(share)).string(); }
};

// The words of `faxkey encrypt FOLDER MESSAGE... OPTION...`.
inline std::vector<std::string> EncryptArgs(const std::string& folder, const std::vector<std::string>& messages,
                                            const std::vector<std::string>& options = {})
{
    std::vector<std::string> args{"encrypt", folder};
    args.insert(args.end(), messages.begin(), messages.end());
    args.insert(args.end(), options.begin(), options.end());
    return args;
}

// The lines of `text`, each without its line end.
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}
