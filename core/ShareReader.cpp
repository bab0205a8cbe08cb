#include "EInOutError.h"
#include "InputFile.h"
#include "PixelFileWriter.h"
#include "ShareReader.h"
#include "TextReader.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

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

// A row of `width` subpixels is written as lines 0 .. LastLineOf(width):
// full lines of 70, then width mod 70, which may be none.
constexpr std::int32_t LastLineOf(std::int32_t width) { return width / PbmLineChars; }
constexpr std::int32_t LineLength(std::int32_t width, std::int32_t line)
{
    return line < LastLineOf(width) ? PbmLineChars : width % PbmLineChars;
}

// Subpixels x0 .. x0 + count - 1 of row y from their characters: "1" is
// black, anything else white. Eight a step: the stores into the grid's
// columns are the real work, and the loop around each single one cost as much
// again.
void StoreRowText(PixelGrid& pixels, std::int32_t y, std::int32_t x0, const char* text, std::int32_t count)
{
    std::int32_t i = 0;
    for (; i + 8 <= count; i += 8)
#pragma GCC unroll 8
        for (std::int32_t j = i; j < i + 8; ++j)
            pixels(x0 + j, y) = text[j] == '1';
    for (; i < count; ++i)
        pixels(x0 + i, y) = text[i] == '1';
}

// True when one of the eight bytes at `text` is below a blank.
bool ChunkHasControl(const char* text)
{
    constexpr std::uint64_t Ones = 0x0101010101010101u;
    constexpr std::uint64_t HighBits = Ones * 0x80;
    std::uint64_t chunk;
    std::memcpy(&chunk, text, sizeof chunk);
    // Per byte: with its top bit set, subtracting 32 clears that bit exactly
    // when the lower seven bits are below 32, and no byte borrows from its
    // neighbour; a byte below 32 also has its own top bit clear.
    return (~((chunk | HighBits) - Ones * 32) & ~chunk & HighBits) != 0;
}

// True when one of the characters is below a blank: a line end, a CR, a
// Ctrl-Z or any other control character. Eight at a time, the last eight
// overlapping the ones before, as it looks at every character of a share.
bool HasControl(std::string_view text)
{
    if (text.size() < 8) {
        for (const char c : text)
            if (static_cast<unsigned char>(c) < 32)
                return true;
        return false;
    }
    for (std::size_t i = 0; i + 8 < text.size(); i += 8)
        if (ChunkHasControl(text.data() + i))
            return true;
    return ChunkHasControl(text.data() + text.size() - 8);
}

// A row laid out as the writer lays it out, as shares nearly always are: each
// of its lines holds exactly its count of characters, none of them a control
// character, and ends in CR LF or LF, all within the reader's buffer. Such a
// row reads the same as through ReadLine and is stored straight from the
// buffer. Returns false, having read and stored nothing, for any other row.
bool ReadPlainRow(FaxStore& store, TextReader& reader, int share, std::int32_t y)
{
    const std::int32_t width = store.FaxWidth;
    if (width <= 0)
        return false;
    const std::string_view bytes = reader.Buffered();
    std::array<std::size_t, LastLineOf(MaxPixelCols) + 1> starts{};
    std::size_t at = 0;
    for (std::int32_t line = 0; line <= LastLineOf(width); ++line) {
        const auto count = std::size_t(LineLength(width, line));
        if (at + count >= bytes.size() || HasControl(bytes.substr(at, count)))
            return false;
        starts[std::size_t(line)] = at;
        at += count;
        if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n')
            at += 2;
        else if (bytes[at] == '\n')
            at += 1;
        else
            return false;
    }

    PixelGrid& pixels = store.FaxPixels[share];
    for (std::int32_t line = 0; line <= LastLineOf(width); ++line)
        StoreRowText(pixels, y, line * PbmLineChars, bytes.data() + starts[std::size_t(line)], LineLength(width, line));
    reader.Skip(at);
    return true;
}

// A row is the text of (width div 70) + 1 lines joined. Only its first
// `width` characters count; "1" is black, anything else white. A row cut
// short by the end of the data is a truncated file; one cut short by a Ctrl-Z
// or a short line with data following reads its missing subpixels as white.
void ReadRow(FaxStore& store, TextReader& reader, int share, std::int32_t y)
{
    if (ReadPlainRow(store, reader, share, y))
        return;
    const std::int32_t width = store.FaxWidth;
    const std::size_t wanted = width > 0 ? std::size_t(width) : 0;
    // Zeroed, so the subpixels the lines left out read as white.
    std::array<char, MaxPixelCols> text{};
    std::size_t length = 0;
    for (std::int32_t line = 0; line <= LastLineOf(width); ++line)
        length += reader.ReadLine(text.data() + length, wanted - length);
    if (length < wanted && reader.AtEnd())
        throw EInOutError(InOutCode::ReadBeyondEnd);
    StoreRowText(store.FaxPixels[share], y, 0, text.data(), std::int32_t(wanted));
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
