#pragma once

#include "SetFixture.h"

#include <filesystem>
#include <grp.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Running faxkey as another user (nobody), for the tests of what happens
// when the writer may not touch every file of a set.

inline void BecomeNobody()
{
    if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
        ::_exit(126);
}

// Whether user nobody may run `program`: the folders above it must let
// that user through, which the test cannot grant above its own.
inline bool NobodyMayRun(const std::string& program)
{
    const pid_t child = ::fork();
    if (child == 0) {
        BecomeNobody();
        ::_exit(::access(program.c_str(), X_OK) == 0 ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A copy of faxkey and its modules, laid out as built (the modules in
// ../lib/faxe/modules from faxkey's folder, where faxkey looks for them), in
// folders every user may enter below the temporary folder: the built faxkey
// lies in the checkout, which another user may not be able to reach (a
// checkout under /root, or in a folder made by mktemp -d). Removed with
// everything in it at the end.
class FaxkeyForAnyone {
public:
    FaxkeyForAnyone()
        : place_(std::filesystem::temp_directory_path() / ("faxkey-for-anyone-" + std::to_string(::getpid())))
    {
        const std::filesystem::path built = std::filesystem::path(FAXKEY_PATH).parent_path() / ".." / FAXKEY_MODULE_DIR;
        std::filesystem::create_directories(place_ / "bin");
        std::filesystem::create_directories(place_ / FAXKEY_MODULE_DIR);
        std::filesystem::copy_file(FAXKEY_PATH, Program());
        for (const auto& module : std::filesystem::directory_iterator(built))
            std::filesystem::copy_file(module.path(), place_ / FAXKEY_MODULE_DIR / module.path().filename());
        // Whatever the umask made of them.
        for (std::filesystem::path folder = place_ / FAXKEY_MODULE_DIR; folder != place_.parent_path();
             folder = folder.parent_path())
            std::filesystem::permissions(folder,
                                         std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                             std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                             std::filesystem::perms::others_exec);
        std::filesystem::permissions(place_ / "bin",
                                     std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                         std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                         std::filesystem::perms::others_exec);
    }
    ~FaxkeyForAnyone()
    {
        std::error_code ignored;
        std::filesystem::remove_all(place_, ignored);
    }
    FaxkeyForAnyone(const FaxkeyForAnyone&) = delete;
    FaxkeyForAnyone& operator=(const FaxkeyForAnyone&) = delete;

    std::string Program() const { return (place_ / "bin" / "faxkey").string(); }
    std::filesystem::path Place() const { return place_; }

    // Why user nobody may not run this copy, or "" where it may.
    std::string WhyNobodyMayNotRun() const
    {
        if (NobodyMayRun(Program()))
            return "";
        return "user nobody cannot enter the temporary folder " + place_.parent_path().string() +
               " or a folder above it";
    }

    // This copy run as user nobody in `workingFolder`.
    FaxkeyRun RunAsNobody(const std::vector<std::string>& args, const std::filesystem::path& workingFolder) const
    {
        return RunProgram(Program(), args, workingFolder, BecomeNobody);
    }

private:
    std::filesystem::path place_;
};
