#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

// The folders a test runs the window or faxkey in: a fresh root under the
// process's own folder in the temporary folder, holding work/, the working
// folder, beside which faxe/ is the share folder both read as ../faxe. The
// root goes with everything in it at the end, and the process's folder with
// its last root.
class WorkFolders {
public:
    // `name` tells the test apart within the process.
    explicit WorkFolders(std::string name)
    {
        for (char& c : name)
            if (c == '/')
                c = '_';
        root_ = std::filesystem::temp_directory_path() / ("faxe-test-" + std::to_string(::getpid())) / name;
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(Work());
    }
    ~WorkFolders()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
        std::filesystem::remove(root_.parent_path(), ignored);
    }
    WorkFolders(const WorkFolders&) = delete;
    WorkFolders& operator=(const WorkFolders&) = delete;

    std::filesystem::path Root() const { return root_; }
    std::filesystem::path Work() const { return root_ / "work"; }
    std::filesystem::path Faxe() const { return root_ / "faxe"; }

private:
    std::filesystem::path root_;
};

// While it lives, the process works in `folder`; then again where it worked
// before.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::filesystem::path& folder)
        : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~WorkingDirectory()
    {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::filesystem::path previous_;
};
