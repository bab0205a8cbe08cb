#include "Json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

namespace {

TEST(JsonTest, PutsCommasAndClosesWhatIsOpen)
{
    JsonWriter json;
    json.BeginObject().Key("a").BeginArray().Number(1).Number(-2).EndArray();
    json.Key("b").BeginObject().EndObject().Key("c").Bool(true).Key("d").BeginArray().EndArray().EndObject();
    EXPECT_EQ(json.Text(), "{\"a\":[1,-2],\"b\":{},\"c\":true,\"d\":[]}\n");

    JsonWriter large;
    large.BeginArray().Number(INT64_MIN).Number(INT64_MAX).Bool(false).EndArray();
    EXPECT_EQ(large.Text(), "[-9223372036854775808,9223372036854775807,false]\n");
}

// A file name may hold anything but "/" and NUL; the document stays valid
// JSON, and what is valid UTF-8 is kept as it is.
TEST(JsonTest, EscapesTextsAndReplacesBytesThatAreNoUtf8)
{
    const std::pair<std::string, std::string> cases[]{
        {"Fäxe Факс", "\"Fäxe Факс\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"\n\r\t", "\"\\n\\r\\t\""},
        {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\""},
        {"a\xff"
         "b",
         "\"a\xef\xbf\xbd"
         "b\""},
        {"\xc3", "\"\xef\xbf\xbd\""},
    };
    for (const auto& [text, written] : cases) {
        JsonWriter json;
        json.String(text);
        EXPECT_EQ(json.Text(), written + "\n") << text;
    }
}

} // namespace
