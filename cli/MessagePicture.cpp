/*
 * Opens a message's picture file, has the reader for its format fill a MessagePicture, and then
 * checks the size against the block grid. The name's ending picks the reader, and the readers are
 * looked up by name in separate modules. A file that cannot be opened throws, while unusable
 * content comes back as text in Problem, so callers have to test that field before using the
 * blocks.
 */
#include "MessagePicture.h"

#include "EInOutError.h"
#include "Module.h"
#include "PbmPicture.h"
#include "PngPicture.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>

namespace {

// Only the name is lowered, so `ending` must be given in small letters: "KEY.PNG" matches ".png".
// The size test comes first, as a shorter name would put the start iterator before its beginning.
bool EndsWith(const std::string& name, std::string_view ending)
{
    return name.size() >= ending.size()
        && std::equal(ending.begin(), ending.end(), name.end() - std::ptrdiff_t(ending.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// Lets unique_ptr close the file on every way out, including an exception from a reader; it is not
// called for a null pointer.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

bool IsPictureName(const std::string& name) { return EndsWith(name, ".pbm") || EndsWith(name, ".png"); }

MessagePicture ReadMessagePicture(const std::string& path)
{
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        throw EInOutError::FromErrno(errno, path);
    const bool png = EndsWith(path, ".png");
    MessagePicture picture;
    if (png)
        ModuleFunctionOf<decltype(FaxkeyReadPngPicture)>("png", "FaxkeyReadPngPicture")(file.get(), picture);
    else
        ModuleFunctionOf<decltype(FaxkeyReadPbmPicture)>("netpbm", "FaxkeyReadPbmPicture")(file.get(), picture);
    // A picture of exactly the grid's size passes. One that is too large was still readable, so
    // its message does not get the "not a readable" prefix that a reader's own problem gets.
    if (picture.Problem.empty() && (picture.Width > std::uint32_t(MaxBlockCols) || picture.Height > std::uint32_t(MaxBlockRows)))
        picture.Problem = "the picture is " + std::to_string(picture.Width) + " x " + std::to_string(picture.Height)
            + " pixels; a message picture has at most " + std::to_string(MaxBlockCols) + " x "
            + std::to_string(MaxBlockRows) + " pixels, one per block";
    else if (!picture.Problem.empty())
        picture.Problem = (png ? "not a readable PNG file: " : "not a readable PBM file: ") + picture.Problem;
    return picture;
}
