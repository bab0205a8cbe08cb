#include "OutputFile.h"
#include "PlainBitmapFile.h"

#include <array>
#include <cassert>
#include <charconv>
#include <string_view>

namespace {

// The largest file: "P1", a size line of two signed 32-bit numbers, and 112
// rows of 152 characters in three lines each, every line ending in CR LF.
constexpr std::size_t MaxFileBytes = 4 + 25 + MaxPixelRows * (MaxPixelCols + 3 * 2);

class FileText {
public:
    void Put(char c) { bytes_[length_++] = c; }
    void Put(std::string_view text)
    {
        for (char c : text)
            Put(c);
    }
    void Put(std::int32_t number)
    {
        length_ = std::size_t(std::to_chars(&bytes_[length_], bytes_.data() + bytes_.size(), number).ptr - bytes_.data());
    }
    void EndLine() { Put("\r\n"); }
    std::string_view View() const { return {bytes_.data(), length_}; }

private:
    std::array<char, MaxFileBytes> bytes_{};
    std::size_t length_ = 0;
};

// Row y as (width div 70) + 1 lines: full lines of 70 subpixels, then the
// remaining width mod 70, an empty line when the width is a multiple of 70.
void PutRow(FileText& text, const PixelGrid& pixels, std::int32_t width, std::int32_t y)
{
    const std::int32_t fullLines = width / PbmLineChars;
    for (std::int32_t line = 0; line <= fullLines; ++line) {
        const std::int32_t count = line < fullLines ? PbmLineChars : width % PbmLineChars;
        for (std::int32_t i = 0; i < count; ++i)
            text.Put(pixels(line * PbmLineChars + i, y) ? '1' : '0');
        text.EndLine();
    }
}

}

void WritePixelFile(const std::string& path, const PixelGrid& pixels, std::int32_t width, std::int32_t height)
{
    assert(width <= MaxPixelCols && height <= MaxPixelRows);
    FileText text;
    text.Put("P1");
    text.EndLine();
    text.Put(width);
    text.Put(' ');
    text.Put(height);
    text.EndLine();
    for (std::int32_t y = 0; y < height; ++y)
        PutRow(text, pixels, width, y);
    ReplaceFile(path, text.View());
}

void WriteFolieFile(const FaxStore& store, const std::string& path)
{
    WritePixelFile(path, store.FoliePixels, store.FaxWidth, store.FaxHeight);
}
