#pragma once

#include "CrossedFiles.h"
#include "FaxStore.h"
#include "FaxeFileNames.h"
#include "FileAsRead.h"
#include "KeyRecovery.h"
#include "KeyReport.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One open set of six shares: the store they are read into, the folder they
// come from and the foils go to, how far the reading got and why it stopped,
// and what is worked out from the set as a whole (the key from all six),
// worked out once per reading. Whatever asks which folder is open, how many
// shares were read, whether a foil is there or what the key is, asks here.
class ShareSet {
public:
    // Why the reading stopped: the file and the error's number and message.
    struct Failure {
        int Share = 0;
        std::string File;
        std::int32_t Code = 0;
        std::string Message;
    };

    // The set of `folder`, nothing read yet.
    explicit ShareSet(std::string folder = DefaultShareFolder);
    // No folder at all: the window started to ask for one (see HasFolder).
    // Folder() still names ../faxe, where the asking starts if it is there.
    static ShareSet WithoutFolder();

    ShareSet(ShareSet&&) noexcept;
    ShareSet& operator=(ShareSet&&) noexcept;
    ~ShareSet();

    bool HasFolder() const { return hasFolder_; }
    const std::string& Folder() const { return folder_; }
    // Takes another folder; reads nothing and forgets what was read.
    void SetFolder(std::string folder);

    const FaxStore& Store() const { return *store_; }
    // For the window's commands, which work in the store; none of them
    // changes the share's block maps, which only a reading sets.
    FaxStore& Store() { return *store_; }

    // Reads shares 1 to 6 from the folder, in order, calling `redraw` after
    // each one, as LoadShares does. The first failing file step ends it:
    // what was read stays, the failure is noted and EInOutError raised.
    void Load(const std::function<void()>& redraw = [] {});

    // A share read elsewhere (from a picture of its page) takes share
    // `share`'s place in memory, at the designed size, as if read from its
    // file; nothing is written. The key is worked out anew.
    void PutShare(int share, const PixelGrid& pixels, const BlockGrid& bits);

    // How many shares, counted from share 1, are read completely.
    int LoadedShares() const;
    // Whether share `share` (1 to 6) was read completely, by the last
    // reading or put in since.
    bool ShareLoaded(int share) const { return share >= 1 && share <= FaxCount && read_[std::size_t(share - 1)]; }
    bool AllLoaded() const { return LoadedShares() == FaxCount; }
    const std::optional<Failure>& LoadFailure() const { return failure_; }
    // Share `share`'s file as the last reading read it (which file it was,
    // and its bytes); none for a share that reading did not read whole.
    // A share put in since keeps it: the file is still where it came from.
    const FileAsRead* ShareAsRead(int share) const;

    // "<folder>/crypt<share>_fax.pbm", "<folder>/folie<reference>.pbm".
    std::string ShareFile(int share) const { return ShareFileName(share, folder_); }
    std::string FoilFile(int reference) const { return FoilFileName(reference, folder_); }
    // Whether the folder holds reference `reference`'s foil as a regular file.
    bool FoilExists(int reference) const;

    // The key from all six shares and where it is unsure, worked out at the
    // first asking after a reading; only once all six were read.
    const KeyEstimate& Key() const;
    const UnsureBlocks& KeyUnsure() const;

private:
    struct KeyResult;

    bool hasFolder_ = true;
    std::string folder_;
    std::unique_ptr<FaxStore> store_;
    std::array<bool, FaxCount> read_{};
    std::array<FileAsRead, FaxCount> asRead_{};
    // Share k's file was read whole by the last reading, at k - 1.
    std::array<bool, FaxCount> fileRead_{};
    std::optional<Failure> failure_;
    mutable std::unique_ptr<KeyResult> key_;
};

// Gives each input of `files` read under the name of one of `shares`' share
// files that share as it was read (RunFile::AsRead), so that FindCrossing
// refuses an output onto it under whatever name or view; the other files
// stay as they are.
void MarkSharesAsRead(const ShareSet& shares, std::vector<RunFile>& files);
