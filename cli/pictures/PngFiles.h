#pragma once

#include "PngFile.h"
#include "ReplaceFile.h"

#include <functional>
#include <string>
#include <vector>

// Pictures encoded as they are drawn, each on its own, and written together
// (ReplaceEach), so that a run of many pictures waits for the disk once.
class PngFiles {
public:
    // Loads the png module's encoder. Raises std::runtime_error as
    // ModuleFunction does.
    PngFiles();

    // Encodes `picture` to be written at `path`. Raises EInOutError naming
    // `path` when the encoder refuses it.
    void Add(const PngPicture& picture, const std::string& path);
    // Writes every picture added, calling `beforeWriting` with each one's
    // path first. Raises EInOutError, or what `beforeWriting` raises.
    void Write(const std::function<void(const std::string& path)>& beforeWriting);

private:
    bool (*encode_)(const PngPicture&, std::string&);
    std::vector<FileToWrite> files_;
};
