#include "MessagePicture.h"

#include "Fail.h"
#include "InputFile.h"
#include "Module.h"
#include "PbmMessage.h"
#include "PngMessage.h"
#include "Quoting.h"
#include "Translation.h"
#include "UsageError.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>
#include <unistd.h>

namespace {

bool EndsWith(const std::string& name, std::string_view ending)
{
    return name.size() >= ending.size() &&
           std::equal(ending.begin(), ending.end(), name.end() - std::ptrdiff_t(ending.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// A stream of its own on the open file for netpbm or libspng, which read
// through one; closing it leaves `input` open.
std::unique_ptr<std::FILE, FileCloser> StreamOn(const InputFile& input, const std::string& path)
{
    const int copy = ::dup(input.Descriptor());
    if (copy < 0)
        Fail(errno, path);
    std::unique_ptr<std::FILE, FileCloser> stream(::fdopen(copy, "rb"));
    if (!stream) {
        const int error = errno;
        ::close(copy);
        Fail(error, path);
    }
    return stream;
}

} // namespace

bool IsPictureName(const std::string& name)
{
    return EndsWith(name, ".pbm") || EndsWith(name, ".png");
}

BlockGrid ReadMessagePicture(const std::string& path, const std::string& name)
{
    // Opened as a share is: a FIFO, a device or a folder is refused at once
    // instead of blocking or being read for ever.
    InputFile input(path);
    const bool png = EndsWith(path, ".png");
    auto picture = std::make_unique<MessagePicture>();
    {
        const auto stream = StreamOn(input, path);
        if (png)
            ModuleFunctionOf<decltype(FaxkeyReadPngPicture)>("png", "FaxkeyReadPngPicture")(stream.get(), *picture);
        else
            ModuleFunctionOf<decltype(FaxkeyReadPbmPicture)>("netpbm", "FaxkeyReadPbmPicture")(stream.get(), *picture);
    }
    input.Close();
    const std::string problem = name + ": " + ShownPath(path) + ": ";
    if (!picture->Problem.empty())
        throw UsageError(problem + Fill(png ? Tr("not a readable PNG file: {1}") : Tr("not a readable PBM file: {1}"),
                                        {picture->Problem}));
    if (picture->Width > std::uint32_t(MaxBlockCols) || picture->Height > std::uint32_t(MaxBlockRows))
        throw UsageError(problem +
                         Fill(Tr("the picture is {1} x {2} pixels; a message picture has at most {3} x {4} pixels, "
                                 "one per block"),
                              {std::to_string(picture->Width), std::to_string(picture->Height),
                               std::to_string(MaxBlockCols), std::to_string(MaxBlockRows)}));
    return picture->Black;
}
