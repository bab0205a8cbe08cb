#include "EInOutError.h"
#include "FileSource.h"
#include "PlainBitmapFile.h"
#include "TextReader.h"

#include <array>

namespace {

// A size beyond the grids has no room in the store: the file is refused and
// the field keeps its former value.
std::int32_t ReadSize(TextReader& reader, std::int32_t limit)
{
    const std::int32_t size = reader.ReadNumber();
    if (size > limit)
        throw EInOutError(InOutCode::InvalidNumber);
    return size;
}

// A row is the text of (width div 70) + 1 lines joined. Only its first
// `width` characters count; "1" is black, anything else white. A row cut
// short by the end of the data is a truncated file; one cut short by a Ctrl-Z
// or a short line with data following reads its missing subpixels as white.
void ReadRow(FaxStore& store, TextReader& reader, int share, std::int32_t y)
{
    const std::int32_t width = store.FaxWidth;
    const std::size_t wanted = width > 0 ? std::size_t(width) : 0;
    std::array<char, MaxPixelCols> text{};
    std::size_t length = 0;
    for (std::int32_t line = 0, lines = width / PbmLineChars + 1; line < lines; ++line)
        length += reader.ReadLine(text.data() + length, wanted - length);
    if (length < wanted && reader.AtEnd())
        throw EInOutError(InOutCode::ReadBeyondEnd);

    PixelGrid& pixels = store.FaxPixels[share];
    for (std::size_t x = 0; x < wanted; ++x)
        pixels(int(x), y) = x < length && text[x] == '1';
}

}

void ReadShare(FaxStore& store, const ByteSource& source, int share)
{
    TextReader reader(source);
    reader.SkipLine();  // the magic line is not checked
    store.FaxWidth = ReadSize(reader, MaxPixelCols);
    store.FaxHeight = ReadSize(reader, MaxPixelRows);
    reader.SkipLine();  // whatever follows the height on its line
    for (std::int32_t y = 0; y < store.FaxHeight; ++y)
        ReadRow(store, reader, share, y);
}

void ReadShareFile(FaxStore& store, const std::string& path, int share)
{
    InputFile file(path);
    ReadShare(store, file.Source(), share);
    file.Close();
}
