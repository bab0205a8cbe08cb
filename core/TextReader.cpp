#include "TextReader.h"

#include "EInOutError.h"

#include <algorithm>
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

// Appends the text in [begin, end) to out[stored..capacity), leaving out CRs:
// a CR is either part of the CR LF line end or stray, and neither belongs to
// the text. Given `columns`, notes the column of each character stored, the
// one at `begin` being `firstColumn`. Returns the new count of stored
// characters.
std::size_t CopyText(const char* begin, const char* end, char* out, std::size_t capacity, std::size_t stored,
                     std::int32_t* columns, std::int32_t firstColumn)
{
    const char* const first = begin;
    while (begin != end && stored < capacity) {
        const auto* cr = static_cast<const char*>(std::memchr(begin, CarriageReturn, std::size_t(end - begin)));
        const char* const runEnd = cr ? cr : end;
        const std::size_t count = std::min(std::size_t(runEnd - begin), capacity - stored);
        std::memcpy(out + stored, begin, count);
        if (columns)
            for (std::size_t i = 0; i < count; ++i)
                columns[stored + i] = firstColumn + std::int32_t(begin - first) + std::int32_t(i);
        stored += count;
        begin = cr ? cr + 1 : end;
    }
    return stored;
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

}

int TextReader::Peek()
{
    if (pos_ == length_) {
        if (sourceEnded_)
            return End;
        base_ += length_;
        length_ = source_(buffer_.data(), buffer_.size());
        pos_ = 0;
        if (length_ == 0) {
            sourceEnded_ = true;
            return End;
        }
    }
    return static_cast<unsigned char>(buffer_[pos_]);
}

bool TextReader::AtEnd() { return Peek() == End; }

std::size_t TextReader::ReadLine(char* out, std::size_t capacity, LinePlaces* places)
{
    // Works on the buffered bytes a stretch at a time, not byte by byte: the
    // line end, a Ctrl-Z and CRs are found with memchr and the text between
    // them copied whole. Rows laid out other than the writer lays them out
    // come through here, and byte by byte they read three times slower.
    if (places) {
        places->Line = line_;
        places->EndColumn = ColumnAt(pos_);
    }
    std::size_t stored = 0;
    bool textEnded = false;  // a Ctrl-Z ends the text; the rest of the line is skipped
    while (Peek() != End) {
        const char* begin = buffer_.data() + pos_;
        const char* const available = buffer_.data() + length_;
        const auto* lineFeed = static_cast<const char*>(std::memchr(begin, LineFeed, std::size_t(available - begin)));
        const char* const stretchEnd = lineFeed ? lineFeed : available;
        if (places) {
            const char* textEnd = stretchEnd;
            while (textEnd != begin && textEnd[-1] == CarriageReturn)
                --textEnd;
            if (textEnd != begin)
                places->EndColumn = ColumnAt(std::size_t(textEnd - buffer_.data()));
        }
        if (!textEnded) {
            const auto* ctrlZ = static_cast<const char*>(std::memchr(begin, CtrlZ, std::size_t(stretchEnd - begin)));
            textEnded = ctrlZ != nullptr;
            stored = CopyText(begin, ctrlZ ? ctrlZ : stretchEnd, out, capacity, stored,
                              places ? places->Columns : nullptr, ColumnAt(pos_));
        }
        pos_ = std::size_t(stretchEnd - buffer_.data()) + (lineFeed ? 1 : 0);
        if (lineFeed) {
            NewLine();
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
        throw EInOutError::InFile(InOutCode::InvalidNumber, std::string(path_));
    return *number;
}
