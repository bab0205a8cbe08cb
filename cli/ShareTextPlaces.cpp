#include "ShareTextPlaces.h"

#include "PixelFileWriter.h"

#include <algorithm>
#include <cassert>

namespace {

constexpr char LineFeed = '\n';
constexpr char CarriageReturn = '\r';
constexpr char CtrlZ = 26;
constexpr std::size_t MaxNumberChars = 32;

// A reading position that knows its line and column.
class TextCursor {
public:
    explicit TextCursor(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }
    char Peek() const { return text_[pos_]; }
    TextPlace Place() const { return {line_, int(pos_ - lineStart_) + 1}; }

    void Advance()
    {
        if (text_[pos_++] == LineFeed) {
            ++line_;
            lineStart_ = pos_;
        }
    }

    void SkipLine()
    {
        while (!AtEnd() && Peek() != LineFeed)
            Advance();
        if (!AtEnd())
            Advance();
    }

    // Passes over a number as the reader reads one: blanks, control
    // characters and line ends, then up to 32 characters up to a blank. A
    // Ctrl-Z or the end of the text ends it early.
    void SkipNumber()
    {
        while (!AtEnd() && Peek() != CtrlZ && static_cast<unsigned char>(Peek()) <= ' ')
            Advance();
        for (std::size_t taken = 0; taken < MaxNumberChars && !AtEnd() && static_cast<unsigned char>(Peek()) > ' ';
             ++taken)
            Advance();
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t lineStart_ = 0;
    int line_ = 1;
};

} // namespace

ShareTextPlaces::ShareTextPlaces(std::string_view text, std::int32_t width, std::int32_t height)
    : width_(std::max<std::int32_t>(width, 0))
{
    const int rows = std::max<std::int32_t>(height, 0);
    places_.resize(std::size_t(width_) * std::size_t(rows));

    TextCursor cursor(text);
    cursor.SkipLine();
    cursor.SkipNumber();
    cursor.SkipNumber();
    cursor.SkipLine();

    const int linesPerRow = width_ / PbmLineChars + 1;
    for (int y = 0; y < rows; ++y) {
        TextPlace* row = &places_[std::size_t(y) * std::size_t(width_)];
        int taken = 0;
        TextPlace rowEnd;
        for (int line = 0; line < linesPerRow; ++line) {
            // The line's capacity is what the row still lacks; characters
            // beyond it are read and dropped.
            const int capacity = width_ - taken;
            int stored = 0;
            bool textEnded = false;
            rowEnd = cursor.Place();
            while (!cursor.AtEnd() && cursor.Peek() != LineFeed) {
                const char c = cursor.Peek();
                if (c == CtrlZ)
                    textEnded = true;
                if (!textEnded && c != CarriageReturn && stored < capacity)
                    row[taken + stored++] = cursor.Place();
                cursor.Advance();
                if (c != CarriageReturn)
                    rowEnd = cursor.Place();
            }
            if (!cursor.AtEnd())
                cursor.Advance();
            taken += stored;
        }
        // A short row: the missing subpixels sit after its last line.
        for (int x = taken; x < width_; ++x)
            row[x] = {rowEnd.Line, rowEnd.Column + (x - taken)};
    }
}

TextPlace ShareTextPlaces::PlaceOf(int x, int y) const
{
    assert(x >= 0 && x < width_ && y >= 0 && std::size_t(y) * std::size_t(width_) + std::size_t(x) < places_.size());
    return places_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
}
