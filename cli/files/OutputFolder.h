#pragma once

#include <string>
#include <vector>

// Creates `folder` and the folders above it that are missing. A failure
// raises EInOutError with the OS's error number.
void MakeFolder(const std::string& folder);

// The folders made for a set of files written as a whole: unless the set is
// kept, they go again when this goes (a failure leaves no empty folder
// behind). Only folders this made and that are still empty are removed.
class MadeFolders {
public:
    MadeFolders() = default;
    ~MadeFolders();
    MadeFolders(const MadeFolders&) = delete;
    MadeFolders& operator=(const MadeFolders&) = delete;

    // MakeFolder, noting the folders that were missing.
    void Make(const std::string& folder);
    // The set is in place: the folders stay.
    void Keep() { made_.clear(); }

private:
    std::vector<std::string> made_; // parents before their children
};
