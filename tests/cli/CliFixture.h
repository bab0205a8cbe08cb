#pragma once

#include "RunFaxkey.h"
#include "SampleFaxes.h"
#include "ShareBuilder.h"
#include "TestSupport.h"

#include <memory>
#include <string>
#include <vector>

// A working folder with ../faxe beside it, as the window and faxkey expect,
// and the generated sample set at hand.
class CliTest : public WorkingFolder {
protected:
    static const SampleSet& Samples()
    {
        static const std::unique_ptr<SampleSet> set = std::make_unique<SampleSet>(MakeSampleSet());
        return *set;
    }

    void WriteSamples() { WriteSampleSet(Samples(), Faxe().string()); }

    FaxkeyRun Run(const std::vector<std::string>& args, const std::function<void()>& prepare = {}) const
    {
        return RunFaxkey(args, Work(), prepare);
    }

    std::string SharePath(int share) const { return (Faxe() / ShareName(share)).string(); }
};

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
