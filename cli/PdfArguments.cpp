/*
 * Turns an option's text into a checked size.
 */
#include "PdfArguments.h"

#include "PrintPage.h"

#include <charconv>

std::optional<double> ParseSubpixelSize(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Negated, so that NaN, which from_chars parses, fails too; "0.5mm" stops short of the end.
    if (error != std::errc() || end != text.data() + text.size() || !(value >= MinSubpixelMm && value <= MaxSubpixelMm))
        return std::nullopt;
    return value;
}
