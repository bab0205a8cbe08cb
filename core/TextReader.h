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
    explicit TextReader(const ByteSource& source) : source_(source) {}
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // Reads the next line with its line end. Its text goes to `out`, at most
    // `capacity` characters; the rest of a longer line is read and dropped.
    // Returns how many characters went to `out`. At the end of the data the
    // line is empty.
    std::size_t ReadLine(char* out, std::size_t capacity);

    // Reads the next line and drops it.
    void SkipLine() { ReadLine(nullptr, 0); }

    // Reads an integer: blanks, control characters and line ends are skipped,
    // then at most 32 characters up to the next blank are taken. 0 at the end
    // of the data or at Ctrl-Z; anything but a 32-bit integer raises 106.
    std::int32_t ReadNumber();

    // True when no byte is left.
    bool AtEnd();

    // The bytes taken from the source and not read yet, filling the buffer
    // first when none are left; empty at the end of the data. Lets a caller
    // take text straight from the buffer instead of line by line.
    std::string_view Buffered();

    // Moves past the first `count` bytes of Buffered().
    void Skip(std::size_t count) { pos_ += count; }

private:
    static constexpr int End = -1;

    int Peek();
    void Advance() { ++pos_; }

    const ByteSource& source_;
    // Larger than a full share file, so that reading one takes a single fill.
    // Left uninitialised: only bytes the source filled in are ever read.
    std::array<char, 32768> buffer_;
    std::size_t pos_ = 0;
    std::size_t length_ = 0;
    bool sourceEnded_ = false;
};
