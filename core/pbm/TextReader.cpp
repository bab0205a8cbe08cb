#include "TextReader.h"

#include "EInOutError.h"
#include "Fail.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr int LineFeed = 10;
constexpr int CarriageReturn = 13;
constexpr int CtrlZ = 26;
constexpr int Blank = 32;
constexpr std::size_t MaxNumberChars = 32;

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The first byte in [begin, end) with a code below 32 (a line feed, a CR, a
// Ctrl-Z or another control character), or `end` when there is none. It
// looks at every character of a share, eight bytes in one word at a time:
// on lines of 70 this costs less than a memchr for each of the three.
const char* FindControl(const char* begin, const char* end)
{
    constexpr std::uint64_t Ones = 0x0101010101010101u;
    // The top bit of a byte is set here exactly when it is below 32, for the
    // first such byte at least: no byte before it borrows, and a byte whose
    // difference has its top bit set (160 or more) has its own top bit set
    // too and is masked out by ~chunk.
    const auto below = [](const char* at) {
        std::uint64_t chunk;
        std::memcpy(&chunk, at, sizeof chunk);
        if constexpr (std::endian::native == std::endian::big)
            chunk = __builtin_bswap64(chunk); // the first byte lowest
        return (chunk - Ones * Blank) & ~chunk & (Ones * 0x80);
    };
    // Sixteen bytes a step, so that a line of 70 takes five tests.
    for (; end - begin >= 16; begin += 16) {
        const std::uint64_t first = below(begin);
        const std::uint64_t second = below(begin + 8);
        if ((first | second) != 0)
            return first != 0 ? begin + std::countr_zero(first) / 8 : begin + 8 + std::countr_zero(second) / 8;
    }
    if (end - begin >= 8) {
        if (const std::uint64_t first = below(begin); first != 0)
            return begin + std::countr_zero(first) / 8;
        begin += 8;
    }
    for (; begin != end; ++begin)
        if (static_cast<unsigned char>(*begin) < Blank)
            return begin;
    return end;
}

// Decimal digits whose value with its sign lies in the 32-bit signed range;
// none for anything else.
std::optional<std::int32_t> ParseDecimal(std::string_view digits, bool negative)
{
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > limit)
            return std::nullopt;
    }
    return std::int32_t(negative ? -value : value);
}

// Hex digits whose value fits in 32 bits, taken as a signed 32-bit pattern;
// none for anything else.
std::optional<std::int32_t> ParseHex(std::string_view digits, bool negative)
{
    std::uint64_t value = 0;
    for (char c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + std::uint64_t(digit);
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    const auto pattern = std::uint32_t(value);
    return std::int32_t(negative ? 0u - pattern : pattern);
}

std::optional<std::int32_t> ParseInteger(std::string_view text)
{
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::string_view digits;
    bool hex = true;
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X'))
        digits = text.substr(1);
    else if (text.starts_with("0x") || text.starts_with("0X"))
        digits = text.substr(2);
    else {
        digits = text;
        hex = false;
    }
    if (digits.empty())
        return std::nullopt;
    return hex ? ParseHex(digits, negative) : ParseDecimal(digits, negative);
}

} // namespace

int TextReader::Refill()
{
    if (sourceEnded_)
        return End;
    base_ += length_;
    length_ = source_(buffer_.data(), buffer_.size());
    pos_ = 0;
    if (length_ == 0) {
        sourceEnded_ = true;
        return End;
    }
    return static_cast<unsigned char>(buffer_[pos_]);
}

bool TextReader::AtEnd()
{
    return Peek() == End;
}

std::size_t TextReader::ReadLine(char* out, std::size_t capacity, LinePlaces* places)
{
    // Works on the buffered bytes a run at a time, never byte by byte: the
    // text between two control characters is found in one scan and copied
    // whole. A line as the writer writes it is one run and its CR LF.
    if (places) {
        places->Line = line_;
        places->EndColumn = ColumnAt(pos_);
    }
    std::size_t stored = 0;
    bool textEnded = false; // a Ctrl-Z ends the text; the rest of the line is skipped
    while (Peek() != End) {
        const char* const begin = buffer_.data() + pos_;
        const char* const available = buffer_.data() + length_;
        if (textEnded) {
            const auto* lineFeed =
                static_cast<const char*>(std::memchr(begin, LineFeed, std::size_t(available - begin)));
            const char* const stretchEnd = lineFeed ? lineFeed : available;
            if (places) {
                // The skipped bytes still count for where the line's text ends.
                const char* textEnd = stretchEnd;
                while (textEnd != begin && textEnd[-1] == CarriageReturn)
                    --textEnd;
                if (textEnd != begin)
                    places->EndColumn = ColumnAt(std::size_t(textEnd - buffer_.data()));
            }
            pos_ = std::size_t(stretchEnd - buffer_.data());
            if (lineFeed) {
                ++pos_;
                NewLine();
                break;
            }
            continue;
        }

        const char* const control = FindControl(begin, available);
        const std::size_t count = std::min(std::size_t(control - begin), capacity - stored);
        if (count != 0) // SkipLine stores nowhere
            std::memcpy(out + stored, begin, count);
        if (places) {
            for (std::size_t i = 0; i < count; ++i)
                places->Columns[stored + i] = ColumnAt(pos_ + i);
            if (control != begin)
                places->EndColumn = ColumnAt(std::size_t(control - buffer_.data()));
        }
        stored += count;
        pos_ = std::size_t(control - buffer_.data());
        if (control == available)
            continue;

        ++pos_;
        switch (*control) {
        case LineFeed:
            NewLine();
            return stored;
        case CarriageReturn:
            // Part of the CR LF line end or stray: neither belongs to the text.
            if (pos_ < length_ && buffer_[pos_] == LineFeed) {
                ++pos_;
                NewLine();
                return stored;
            }
            break;
        case CtrlZ:
            textEnded = true;
            if (places)
                places->EndColumn = ColumnAt(pos_);
            break;
        default:
            // Any other control character is text like any other.
            if (stored < capacity) {
                out[stored] = *control;
                if (places)
                    places->Columns[stored] = ColumnAt(pos_ - 1);
                ++stored;
            }
            if (places)
                places->EndColumn = ColumnAt(pos_);
            break;
        }
    }
    return stored;
}

std::int32_t TextReader::ReadNumber()
{
    int c = Peek();
    while (c != End && c != CtrlZ && c <= Blank) {
        Advance();
        if (c == LineFeed)
            NewLine();
        c = Peek();
    }
    if (c == End || c == CtrlZ)
        return 0;

    std::array<char, MaxNumberChars> text{};
    std::size_t length = 0;
    while (c != End && c > Blank && length < MaxNumberChars) {
        text[length++] = char(c);
        Advance();
        c = Peek();
    }
    const auto number = ParseInteger(std::string_view(text.data(), length));
    if (!number)
        Refuse(InOutCode::InvalidNumber, std::string(path_));
    return *number;
}
