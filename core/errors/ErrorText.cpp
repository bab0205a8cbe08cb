#include "ErrorText.h"

bool TakesFullStop(std::string_view text)
{
    // A last byte of 0x80 or above belongs to a character beyond ASCII,
    // whose code is above 46 in any case.
    return !text.empty() && static_cast<unsigned char>(text.back()) > '.';
}

std::string ErrorText(const std::string& message)
{
    return TakesFullStop(message) ? message + '.' : message;
}
