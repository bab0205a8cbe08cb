#include "PngFiles.h"

#include "EInOutError.h"
#include "Module.h"
#include "PngEncoding.h"

#include <cerrno>

PngFiles::PngFiles()
    : free_(ModuleFunctionOf<decltype(FaxkeyPngEncoderFree)>("png", "FaxkeyPngEncoderFree"))
    , encoder_(ModuleFunctionOf<decltype(FaxkeyPngEncoderNew)>("png", "FaxkeyPngEncoderNew")())
{
}

PngFiles::~PngFiles()
{
    free_(encoder_);
}

void PngFiles::Add(const PngPicture& picture, const std::string& path)
{
    std::string bytes;
    // The encoder fails only on a picture it cannot store or without memory,
    // as EncodePng says.
    if (!ModuleFunctionOf<decltype(FaxkeyPngEncoderEncode)>("png", "FaxkeyPngEncoderEncode")(encoder_, picture, bytes))
        throw EInOutError::FromErrno(EIO, path);
    files_.push_back({path, std::move(bytes), NameFrom::Program});
}

void PngFiles::Write(const std::function<void(const std::string& path)>& beforeWriting)
{
    for (const FileToWrite& file : files_)
        beforeWriting(file.Path);
    ReplaceEach(files_);
    files_.clear();
}
