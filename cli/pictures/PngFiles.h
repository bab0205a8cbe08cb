#pragma once

#include "PngFile.h"
#include "ReplaceFile.h"

#include <functional>
#include <string>
#include <vector>

class FaxkeyPngEncoder;

// Pictures encoded as they are drawn, by one encoder for the run, and
// written together (ReplaceEach), so that a run of many pictures sets the
// encoder up once and waits for the disk once.
class PngFiles {
public:
    // Loads the png module's encoder. Raises std::runtime_error as
    // ModuleFunction does.
    PngFiles();
    ~PngFiles();
    PngFiles(const PngFiles&) = delete;
    PngFiles& operator=(const PngFiles&) = delete;

    // Encodes `picture` to be written at `path`. Raises EInOutError naming
    // `path` when the encoder refuses it.
    void Add(const PngPicture& picture, const std::string& path);
    // Writes every picture added, calling `beforeWriting` with each one's
    // path first. Raises EInOutError, or what `beforeWriting` raises.
    void Write(const std::function<void(const std::string& path)>& beforeWriting);

private:
    // Looked up first, so that the destructor cannot fail to find it.
    void (*free_)(FaxkeyPngEncoder*);
    FaxkeyPngEncoder* encoder_;
    std::vector<FileToWrite> files_;
};
