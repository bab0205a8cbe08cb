#pragma once

// A second view of a folder, as a FUSE mirror shows it (bindfs): the same
// files, under the same inode numbers, on a device of its own, so that what
// is written through the view lands in the folder. Made in a mount namespace
// of the process's own where it may be (root), so that no other program
// ever sees the mount; otherwise by fusermount3 in the machine's own
// namespace, where others see it until it is unmounted. Unmounted when the
// object goes.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

class FolderMirror {
public:
    FolderMirror(const std::filesystem::path& folder, const std::filesystem::path& view)
        : view_(view)
    {
        std::filesystem::create_directories(view);
        const bool root = ::geteuid() == 0;
        if (root &&
            (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)) {
            missing_ = std::string("no mount namespace of our own: ") + std::strerror(errno);
            return;
        }
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            missing_ = std::string("FUSE is not usable here: /dev/fuse: ") + std::strerror(errno);
            return;
        }
        // bindfs returns once the mount is made; its daemon serves it until
        // the unmount.
        if (Run({"bindfs", folder.string(), view.string()}) != 0) {
            missing_ = "bindfs could not mount " + view.string() + " (is it installed, may FUSE mount here?)";
            return;
        }
        mounted_ = true;
        struct stat inFolder { };
        struct stat inView { };
        if (::stat(folder.c_str(), &inFolder) != 0 || ::stat(view.c_str(), &inView) != 0 ||
            inFolder.st_dev == inView.st_dev || inFolder.st_ino != inView.st_ino)
            missing_ = "the mirror is no second view: not another device with the same inode numbers";
    }

    ~FolderMirror()
    {
        if (!mounted_)
            return;
        if (::geteuid() == 0)
            ::umount2(view_.c_str(), MNT_DETACH);
        else
            Run({"fusermount3", "-u", "-z", view_.string()});
    }

    FolderMirror(const FolderMirror&) = delete;
    FolderMirror& operator=(const FolderMirror&) = delete;

    // Why there is no mirror, or "" when there is.
    const std::string& Missing() const { return missing_; }

private:
    // The exit status of `words` run from PATH, -1 when it could not run.
    static int Run(std::vector<std::string> words)
    {
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            return -1;
        int status = 0;
        while (::waitpid(child, &status, 0) < 0)
            if (errno != EINTR)
                return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path view_;
    bool mounted_ = false;
    std::string missing_;
};
