#include "PngFiles.h"

#include "Fail.h"
#include "Module.h"
#include "PngEncoding.h"

#include <cerrno>
#include <utility>

PngFiles::PngFiles()
    : encode_(ModuleFunctionOf<decltype(FaxkeyEncodePng)>("png", "FaxkeyEncodePng"))
{
}

void PngFiles::Add(const PngPicture& picture, const std::string& path)
{
    std::string bytes;
    // The encoder fails only on a picture it cannot store or without memory,
    // as EncodePng says.
    if (!encode_(picture, bytes))
        Fail(EIO, path);
    files_.push_back({path, std::move(bytes), NameFrom::Program});
}

void PngFiles::Write(const std::function<void(const std::string& path)>& beforeWriting)
{
    for (const FileToWrite& file : files_)
        beforeWriting(file.Path);
    ReplaceEach(files_);
    files_.clear();
}
