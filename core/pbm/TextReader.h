#pragma once

#include "ByteSource.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Lines and numbers of a plain bitmap file, read through a buffer so that a
// whole share costs a few calls of the byte source.
class TextReader {
public:
    // `path` names the file the bytes come from in the errors raised; the
    // caller keeps it alive.
    explicit TextReader(const ByteSource& source, std::string_view path = {})
        : source_(source)
        , path_(path)
    {
    }
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // Where the characters ReadLine stored stand in the text.
    struct LinePlaces {
        std::int32_t Line = 0; // the line's number, from 1
        std::int32_t* Columns = nullptr; // per stored character its column, from 1, in bytes
        std::int32_t EndColumn = 0; // the column just after the line's text, CRs at its end left out
    };

    // Reads the next line with its line end. Its text goes to `out`, at most
    // `capacity` characters; the rest of a longer line is read and dropped.
    // Returns how many characters went to `out`. At the end of the data the
    // line is empty. Given `places`, also says where those characters stood;
    // its Columns must have room for `capacity`.
    std::size_t ReadLine(char* out, std::size_t capacity, LinePlaces* places = nullptr);

    // Reads the next line and drops it.
    void SkipLine() { ReadLine(nullptr, 0); }

    // Reads an integer: blanks, control characters and line ends are skipped,
    // then at most 32 characters up to the next blank are taken. 0 at the end
    // of the data or at Ctrl-Z; anything but a 32-bit integer raises 106 for
    // the reader's path.
    std::int32_t ReadNumber();

    // True when no byte is left.
    bool AtEnd();

    // The number of the line the next byte is on, from 1.
    std::int32_t Line() const { return line_; }

private:
    static constexpr int End = -1;

    // The next byte, or End; refills the buffer when it is used up.
    int Peek() { return pos_ < length_ ? static_cast<unsigned char>(buffer_[pos_]) : Refill(); }
    int Refill();
    void Advance() { ++pos_; }
    // Called with pos_ just past a line feed.
    void NewLine()
    {
        ++line_;
        lineStart_ = base_ + pos_;
    }
    // The column, from 1, of buffer_[index].
    std::int32_t ColumnAt(std::size_t index) const { return std::int32_t(base_ + index - lineStart_ + 1); }

    const ByteSource& source_;
    std::string_view path_;
    // Larger than a full share file, so that reading one takes a single fill.
    // Left uninitialised: only bytes the source filled in are ever read.
    std::array<char, 32768> buffer_;
    std::size_t pos_ = 0;
    std::size_t length_ = 0;
    bool sourceEnded_ = false;
    // For places: where buffer_[0] lies in the whole text, the current line's
    // number and where it started.
    std::size_t base_ = 0;
    std::int32_t line_ = 1;
    std::size_t lineStart_ = 0;
};
