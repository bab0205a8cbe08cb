#pragma once

#include "ByteSource.h"
#include "EInOutError.h"
#include "MemorySource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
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

// Runs `action` and returns the number of the EInOutError it raised, or 0.
template <typename Action>
std::int32_t ErrorCodeOf(Action&& action, std::string* message = nullptr)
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

// A fresh folder pair work/ and faxe/ under a temporary root, with the
// working directory in work/, so that "../faxe" names faxe/. Restores the
// working directory afterwards.
class WorkingFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = std::filesystem::current_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        root_ = std::filesystem::temp_directory_path() / ("faxe-test-" + std::to_string(::getpid())) / name;
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "work");
        std::filesystem::create_directories(Faxe());
        std::filesystem::current_path(root_ / "work");
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(root_);
        // The process's folder goes with its last test; the next one makes
        // it again.
        std::error_code notEmpty;
        std::filesystem::remove(root_.parent_path(), notEmpty);
    }
    std::filesystem::path Faxe() const { return root_ / "faxe"; }
    std::filesystem::path Root() const { return root_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path root_;
};
