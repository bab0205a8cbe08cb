#include "EInOutError.h"
#include "Fail.h"
#include "InputFile.h"
#include "PbmFormat.h"
#include "ShareReader.h"
#include "TextReader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace {

// A size beyond the grids has no room in the store: the file is refused and
// the field keeps its former value.
std::int32_t ReadSize(TextReader& reader, std::int32_t limit, const std::string& path)
{
    const std::int32_t size = reader.ReadNumber();
    if (size > limit)
        Refuse(InOutCode::InvalidNumber, path);
    return size;
}

// A row of `width` subpixels is written as lines 0 .. LastLineOf(width):
// full lines of 70, then width mod 70, which may be none.
constexpr std::int32_t LastLineOf(std::int32_t width)
{
    return width / PbmLineChars;
}

// Subpixels 0 .. count - 1 of row y from their characters: "1" is black,
// anything else white. Eight a step: the stores into the grid's columns are
// the real work, and the loop around each single one cost as much again.
void StoreRowText(PixelGrid& pixels, std::int32_t y, const char* text, std::int32_t count)
{
    std::int32_t i = 0;
    for (; i + 8 <= count; i += 8)
#pragma GCC unroll 8
        for (std::int32_t j = i; j < i + 8; ++j)
            pixels(j, y) = text[j] == '1';
    for (; i < count; ++i)
        pixels(i, y) = text[i] == '1';
}

// A row is the text of (width div 70) + 1 lines joined. Only its first
// `width` characters count; "1" is black, anything else white. A row cut
// short by the end of the data is a truncated file; one cut short by a Ctrl-Z
// or a short line with data following reads its missing subpixels as white.
void ReadRow(PixelGrid& pixels, std::int32_t width, TextReader& reader, std::int32_t y, BlockPlaces* places,
             const std::string& path)
{
    const std::size_t wanted = width > 0 ? std::size_t(width) : 0;
    // Filled by the lines; what they leave out is zeroed below. Zeroing all
    // of it up front cost more than reading a line.
    std::array<char, MaxPixelCols> text;
    std::array<std::int32_t, MaxPixelCols> columns;
    TextReader::LinePlaces line{0, columns.data(), 0};
    TextReader::LinePlaces* const linePlaces = places && y % 2 == 0 ? &line : nullptr;
    std::size_t length = 0;
    for (std::int32_t lineIndex = 0; lineIndex <= LastLineOf(width); ++lineIndex) {
        line.Columns = columns.data() + length;
        const std::size_t stored = reader.ReadLine(text.data() + length, wanted - length, linePlaces);
        if (linePlaces)
            for (std::size_t x = length + length % 2; x < length + stored; x += 2)
                (*places)(int(x / 2), y / 2) = {line.Line, columns[x]};
        length += stored;
    }
    if (length < wanted && reader.AtEnd())
        Refuse(InOutCode::ReadBeyondEnd, path);
    // The subpixels the lines left out read as white.
    std::fill(text.begin() + std::ptrdiff_t(length), text.begin() + std::ptrdiff_t(wanted), '\0');
    if (linePlaces)
        for (std::size_t x = length + length % 2; x < wanted; x += 2)
            (*places)(int(x / 2), y / 2) = {line.Line, line.EndColumn + std::int32_t(x - length)};
    StoreRowText(pixels, y, text.data(), std::int32_t(wanted));
}

// The sizes go into `width` and `height` as they are read, so that a failing
// step leaves what was read before it, as the store keeps it.
void ReadPixels(const ByteSource& source, PixelGrid& pixels, std::int32_t& width, std::int32_t& height,
                BlockPlaces* places, const std::string& path)
{
    TextReader reader(source, path);
    reader.SkipLine(); // the magic line is not checked
    width = ReadSize(reader, MaxPixelCols, path);
    height = ReadSize(reader, MaxPixelRows, path);
    reader.SkipLine(); // whatever follows the height on its line
    for (std::int32_t y = 0; y < height; ++y)
        ReadRow(pixels, width, reader, y, places, path);
}

} // namespace

void ReadShare(FaxStore& store, const ByteSource& source, int share, BlockPlaces* places, const std::string& path)
{
    ReadPixels(source, store.FaxPixels[share], store.FaxWidth, store.FaxHeight, places, path);
}

void ReadShareFile(FaxStore& store, const std::string& path, int share, BlockPlaces* places, FileAsRead* asRead)
{
    InputFile file(path);
    if (!asRead) {
        ReadShare(store, file.Source(), share, places, path);
        file.Close();
        return;
    }
    FileAsRead read{file.Device(), file.Inode(), {}};
    const ByteSource source = file.Source();
    const ByteSource keeping = [&source, &read](char* buffer, std::size_t capacity) {
        const std::size_t got = source(buffer, capacity);
        read.Bytes.append(buffer, got);
        return got;
    };
    ReadShare(store, keeping, share, places, path);
    // The reading stops after the last row; what follows is the file's too,
    // and within the bound every input has.
    std::array<char, 1 << 15> rest;
    while (keeping(rest.data(), rest.size()) > 0) { }
    file.Close();
    *asRead = std::move(read);
}

void ReadPixelPicture(const ByteSource& source, PixelPicture& picture, const std::string& path)
{
    picture = PixelPicture{};
    ReadPixels(source, picture.Pixels, picture.Width, picture.Height, nullptr, path);
}

void ReadPixelFile(const std::string& path, PixelPicture& picture)
{
    InputFile file(path);
    ReadPixelPicture(file.Source(), picture, path);
    file.Close();
}
