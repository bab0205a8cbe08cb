/*
 * Recognises option words, takes their values and refuses repeats, raising UsageError; OptionValue
 * relies on NamesOption having matched the word first.
 */
#include "Options.h"

#include "Translation.h"

bool NamesOption(std::string_view word, std::string_view name, Takes what)
{
    if (word == name)
        return true;
    // The '=' must follow the name at once: --out matches --out=x but not --output=x.
    return what == Takes::Value && word.starts_with(name) && word.size() > name.size() && word[name.size()] == '=';
}

std::string OptionValue(std::string_view word, std::string_view name, std::span<const std::string> words,
                        std::size_t& next)
{
    std::string value;
    // A longer word carries its value after the '='; otherwise the next word is used up, where a
    // lone "-" still counts as a value.
    if (word.size() > name.size()) {
        value = std::string(word.substr(name.size() + 1));
    } else if (next < words.size()) {
        if (words[next].starts_with("-") && words[next] != "-")
            throw UsageError(Fill(Tr("{1} needs a value, not the option {2}"), {name, Quoted(words[next])}));
        value = words[next++];
    }
    if (value.empty())
        throw UsageError(Fill(Tr("{1} needs a value"), {name}));
    return value;
}

void GivenOption::Once(std::string_view name)
{
    if (given_)
        throw UsageError(Fill(Tr("{1} given twice"), {name}));
    given_ = true;
}

void GivenOption::OncePerValue(std::string_view name, const std::string& value)
{
    // insert reports false for a value already held, so different values may each be given once.
    if (!values_.insert(value).second)
        throw UsageError(Fill(Tr("{1} {2} given twice"), {name, Quoted(value)}));
}
