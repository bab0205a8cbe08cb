#include "ErrorText.h"

std::string ErrorText(const std::string& message)
{
    if (message.empty())
        return message;
    // Messages are UTF-8: a last byte of 0x80 or above belongs to a character
    // beyond ASCII, whose code is above 46 in any case.
    const auto last = static_cast<unsigned char>(message.back());
    return last > '.' ? message + '.' : message;
}
