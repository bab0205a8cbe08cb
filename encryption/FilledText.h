#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// A sentence with its values: faxkey's texts are whole sentences in its
// catalogue, the values marked {1}, {2}, ... so that a translation may put
// them in another order than the English text.

// `pattern` with {1}, {2}, ... replaced by the values in order: a
// translation may put them in another order than the English text.
inline std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '1' &&
            std::size_t(pattern[i + 1] - '1') < values.size()) {
            text += values.begin()[pattern[i + 1] - '1'];
            i += 2;
        } else {
            text += pattern[i];
        }
    }
    return text;
}
