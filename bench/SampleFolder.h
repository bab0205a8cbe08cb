#pragma once

#include "SampleFaxes.h"
#include "WorkFolders.h"

#include <filesystem>
#include <memory>
#include <string>

// The six sample shares in faxe/ of work folders of the benchmark's own,
// with the working directory moved into work/, so that the tool finds them
// under "../faxe" as it does on a user's machine. The folders go and the
// former working directory returns when the object goes.
class SampleFolder {
public:
    SampleFolder();

    // The shares as generated, to check what was read against.
    const SampleSet& Set() const { return *set_; }
    std::filesystem::path Faxe() const { return folders_.Faxe(); }

private:
    std::unique_ptr<SampleSet> set_;
    WorkFolders folders_{"bench"};
    WorkingDirectory inWork_{folders_.Work()};
};

// The whole content of a file.
std::string ReadFileBytes(const std::filesystem::path& path);
