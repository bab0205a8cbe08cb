#include "PngFile.h"

#include "Fail.h"
#include "Module.h"
#include "PngEncoding.h"
#include "ReplaceFile.h"

#include <cerrno>
#include <utility>

PngPicture::PngPicture(int width, int height, int bitDepth, std::vector<PngColour> palette)
    : Width(width)
    , Height(height)
    , BitDepth(bitDepth)
    , Palette(std::move(palette))
{
    Pixels.assign(RowBytes() * std::size_t(height), 0);
}

std::string EncodePng(const PngPicture& picture, const std::string& path)
{
    std::string bytes;
    // The encoder fails only on a picture it cannot store (no size, a wrong
    // depth or palette) or without memory; the file is then not writable.
    if (!ModuleFunctionOf<decltype(FaxkeyEncodePng)>("png", "FaxkeyEncodePng")(picture, bytes))
        Fail(EIO, path);
    return bytes;
}

void WritePngFile(const PngPicture& picture, const std::string& path)
{
    // Pictures are named by the program inside the folder the user gave.
    ReplaceFile(path, EncodePng(picture, path), Waiting::Allowed, NameFrom::Program);
}
