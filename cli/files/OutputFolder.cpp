#include "OutputFolder.h"

#include "Fail.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

void MakeFolder(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        Fail(error.value(), folder);
}

void MadeFolders::Make(const std::string& folder)
{
    // Noted before they are made, so that a failure half-way still removes
    // those that were made.
    std::vector<std::string> missing;
    std::error_code error;
    for (std::filesystem::path path = folder; !path.empty() && !std::filesystem::exists(path, error);
         path = path.parent_path()) {
        missing.push_back(path.string());
        if (path == path.parent_path())
            break;
    }
    made_.insert(made_.end(), missing.rbegin(), missing.rend());
    MakeFolder(folder);
}

MadeFolders::~MadeFolders()
{
    // rmdir removes only an empty folder, so nothing anyone put there since
    // is lost.
    for (auto folder = made_.rbegin(); folder != made_.rend(); ++folder)
        ::rmdir(folder->c_str());
}
