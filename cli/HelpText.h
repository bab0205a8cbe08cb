#pragma once

#include <string_view>

// What "faxkey --help" prints.
std::string_view HelpText();
