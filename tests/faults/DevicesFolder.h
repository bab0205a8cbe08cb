#pragma once

#include "FaultSupport.h"
#include "OwnDevices.h"

#include <filesystem>
#include <string>

// A working folder with a tmpfs of the test's own at Dev(), where it makes
// its own devices: a slip then changes no device of the machine. Unmounted
// when the test ends.
class DevicesFolder : public WorkingFolder {
protected:
    void TearDown() override
    {
        if (mounted_)
            UnmountOwnTmpfs(Dev());
        WorkingFolder::TearDown();
    }

    std::filesystem::path Dev() const { return Root() / "dev"; }

    // Mounts the tmpfs at Dev(); why it could not, or "".
    std::string MountDev()
    {
        std::string why = MountOwnTmpfs(Dev());
        mounted_ = why.empty();
        return why;
    }

private:
    bool mounted_ = false;
};
