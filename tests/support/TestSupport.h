#pragma once

#include "ByteSource.h"
#include "EInOutError.h"
#include "MemorySource.h"
#include "WorkFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unistd.h>

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// The names in a folder, to see what a run left there and that no
// temporary file stayed.
inline std::set<std::string> Listing(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Runs `action` and returns the number of the EInOutError it raised, or 0.
template <typename Action> std::int32_t ErrorCodeOf(Action&& action, std::string* message = nullptr)
{
    try {
        action();
    } catch (const EInOutError& error) {
        if (message)
            *message = error.what();
        return error.Code();
    }
    return 0;
}

// A test in WorkFolders of its own with both folders made, working in work/,
// so that "../faxe" names faxe/.
class WorkingFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folders_.emplace(std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::create_directories(Faxe());
        inWork_.emplace(folders_->Work());
    }
    void TearDown() override
    {
        inWork_.reset();
        folders_.reset();
    }
    std::filesystem::path Root() const { return folders_->Root(); }
    std::filesystem::path Work() const { return folders_->Work(); }
    std::filesystem::path Faxe() const { return folders_->Faxe(); }

private:
    std::optional<WorkFolders> folders_;
    std::optional<WorkingDirectory> inWork_;
};
