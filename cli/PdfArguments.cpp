#include "PdfArguments.h"

#include "PrintPage.h"

#include <charconv>

std::string TakeSubpixelSize(std::string_view text, double& subpixelMm)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !(value >= MinSubpixelMm && value <= MaxSubpixelMm))
        return "--subpixel takes millimetres from 0.1 to 1.2, not '" + std::string(text) + "'";
    subpixelMm = value;
    return {};
}
