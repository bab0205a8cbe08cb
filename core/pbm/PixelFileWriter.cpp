#include "PixelFileWriter.h"

#include "PbmFormat.h"
#include "ReplaceFile.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cstring>
#include <string_view>

namespace {

// The largest file: "P1", a size line of two signed 32-bit numbers, and 112
// rows of 152 characters in three lines each, every line ending in CR LF.
constexpr std::size_t MaxFileBytes = 4 + 25 + MaxPixelRows * (MaxPixelCols + 3 * 2);

// The file's bytes, built in place and handed to the OS in one write. Left
// uninitialised: only the part written so far is ever looked at.
class FileBytes {
public:
    void Put(char c) { bytes_[length_++] = c; }
    void Put(std::string_view text)
    {
        std::memcpy(bytes_.data() + length_, text.data(), text.size());
        length_ += text.size();
    }
    void Put(std::int32_t number)
    {
        length_ =
            std::size_t(std::to_chars(&bytes_[length_], bytes_.data() + bytes_.size(), number).ptr - bytes_.data());
    }
    void EndLine() { Put(std::string_view("\r\n")); }
    std::string_view View() const { return {bytes_.data(), length_}; }

private:
    std::array<char, MaxFileBytes> bytes_;
    std::size_t length_ = 0;
};

// Row y as (width div 70) + 1 lines: full lines of 70 subpixels, then the
// remaining width mod 70, an empty line when the width is a multiple of 70.
void PutRow(FileBytes& text, const PixelGrid& pixels, std::int32_t width, std::int32_t y)
{
    // The row's characters first, eight subpixels a step: reading the grid
    // across its columns is the real work, the loop around each one cost as
    // much again. The lines are then copied out of them whole.
    std::array<char, MaxPixelCols> row;
    std::int32_t x = 0;
    for (; x + 8 <= width; x += 8)
#pragma GCC unroll 8
        for (std::int32_t i = x; i < x + 8; ++i)
            row[std::size_t(i)] = pixels(i, y) ? '1' : '0';
    for (; x < width; ++x)
        row[std::size_t(x)] = pixels(x, y) ? '1' : '0';

    const std::int32_t fullLines = width / PbmLineChars;
    for (std::int32_t line = 0; line <= fullLines; ++line) {
        const std::int32_t count = line < fullLines ? PbmLineChars : width % PbmLineChars;
        if (count > 0)
            text.Put(std::string_view(row.data() + line * PbmLineChars, std::size_t(count)));
        text.EndLine();
    }
}

} // namespace

namespace {

void PutFile(FileBytes& text, const PixelGrid& pixels, std::int32_t width, std::int32_t height)
{
    assert(width <= MaxPixelCols && height <= MaxPixelRows);
    text.Put(PbmMagic);
    text.EndLine();
    text.Put(width);
    text.Put(' ');
    text.Put(height);
    text.EndLine();
    for (std::int32_t y = 0; y < height; ++y)
        PutRow(text, pixels, width, y);
}

} // namespace

std::string PixelFileText(const PixelGrid& pixels, std::int32_t width, std::int32_t height)
{
    FileBytes text;
    PutFile(text, pixels, width, height);
    return std::string(text.View());
}

void WritePixelFile(const std::string& path, const PixelGrid& pixels, std::int32_t width, std::int32_t height,
                    Waiting waiting, NameFrom from)
{
    FileBytes text;
    PutFile(text, pixels, width, height);
    ReplaceFile(path, text.View(), waiting, from);
}

void WriteFolieFile(const FaxStore& store, const std::string& path, Waiting waiting)
{
    // folie<N>.pbm is a name the program picks: never a way into a stream.
    WritePixelFile(path, store.FoliePixels, store.FaxWidth, store.FaxHeight, waiting, NameFrom::Program);
}
