#pragma once

#include "SampleFaxes.h"

#include <filesystem>
#include <memory>
#include <string>

// A temporary folder pair work/ and faxe/ with the six sample shares in faxe/
// and the working directory moved into work/, so that the tool finds them
// under "../faxe" as it does on a user's machine. The folders go and the
// former working directory returns when the object goes.
class SampleFolder {
public:
    SampleFolder();
    ~SampleFolder();
    SampleFolder(const SampleFolder&) = delete;
    SampleFolder& operator=(const SampleFolder&) = delete;

    // The shares as generated, to check what was read against.
    const SampleSet& Set() const { return *set_; }
    std::filesystem::path Faxe() const { return root_ / "faxe"; }

private:
    std::unique_ptr<SampleSet> set_;
    std::filesystem::path previous_;
    std::filesystem::path root_;
};

// The whole content of a file.
std::string ReadFileBytes(const std::filesystem::path& path);
