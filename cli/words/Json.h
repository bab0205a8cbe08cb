#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A JSON document written as it is built, for the --json output of the
// commands (its shape is in faxkey's manual page, desktop/faxkey.1.in). Keys and values in order;
// the writer puts the commas and closes what is open. Texts are written as
// UTF-8 with the control characters, quote and backslash escaped; a byte
// that is no UTF-8 (a file name may hold one) becomes U+FFFD, so the
// document stays valid JSON.
class JsonWriter {
public:
    // An object or array as a value (after Key inside an object).
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();

    // The next member's name, inside an object.
    JsonWriter& Key(std::string_view name);

    JsonWriter& String(std::string_view text);
    JsonWriter& Number(std::int64_t number);
    // A number with `decimals` digits after the point, whatever the locale
    // ("4.00"): for the measures import reports, as its lines show them.
    JsonWriter& Decimal(double number, int decimals);
    JsonWriter& Bool(bool value);

    // The document so far, with a line end.
    std::string Text() const { return text_ + '\n'; }

private:
    void BeforeValue();

    std::string text_;
    // Per open object or array: whether a value stands in it yet.
    std::vector<bool> filled_;
    bool afterKey_ = false;
};

class EInOutError;

// A failed file step as a JSON value: {"file": ..., "code": ..., "message":
// ...}, the message as faxkey's error line shows it.
void WriteJsonError(JsonWriter& json, const EInOutError& error);
