/*
 * Reads the text of --subpixel as a number and refuses it unless the whole text is one number
 * within the limits.
 */
#include "SubpixelSize.h"

#include "PrintPage.h"
#include "Quoting.h"
#include "Translation.h"
#include "UsageError.h"

#include <charconv>

double ReadSubpixelMm(const std::string& value)
{
    double size = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
    // The range is tested negated because "nan" parses but fails every comparison; "0.5mm" fails
    // as its end is not reached.
    if (error != std::errc() || end != value.data() + value.size() || !(size >= MinSubpixelMm && size <= MaxSubpixelMm))
        throw UsageError(Fill(Tr("--subpixel takes millimetres from 0.1 to 1.2, not {1}"), {Quoted(value)}));
    return size;
}
