#include "Json.h"

#include "EInOutError.h"
#include "Language.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <utf8.h>

namespace {

void AppendString(std::string& out, std::string_view text)
{
    std::string valid;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
    out += '"';
    for (const char c : valid) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') {
                char code[8];
                std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned char>(c));
                out += code;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

} // namespace

void JsonWriter::BeforeValue()
{
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!filled_.empty()) {
        if (filled_.back())
            text_ += ',';
        filled_.back() = true;
    }
}

JsonWriter& JsonWriter::BeginObject()
{
    BeforeValue();
    text_ += '{';
    filled_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndObject()
{
    text_ += '}';
    filled_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::BeginArray()
{
    BeforeValue();
    text_ += '[';
    filled_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndArray()
{
    text_ += ']';
    filled_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name)
{
    BeforeValue();
    AppendString(text_, name);
    text_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text)
{
    BeforeValue();
    AppendString(text_, text);
    return *this;
}

JsonWriter& JsonWriter::Number(std::int64_t number)
{
    BeforeValue();
    text_ += std::to_string(number);
    return *this;
}

JsonWriter& JsonWriter::Decimal(double number, int decimals)
{
    BeforeValue();
    char digits[64];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, number, std::chars_format::fixed, decimals);
    // JSON has no infinity nor NaN: such a value, which no picture gives, is
    // written as null.
    text_ += error == std::errc() && std::isfinite(number) ? std::string(digits, end) : std::string("null");
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value)
{
    BeforeValue();
    text_ += value ? "true" : "false";
    return *this;
}

void WriteJsonError(JsonWriter& json, const EInOutError& error)
{
    json.BeginObject()
        .Key("file")
        .String(error.Path())
        .Key("code")
        .Number(error.Code())
        .Key("message")
        .String(FileErrorMessage(error))
        .EndObject();
}
