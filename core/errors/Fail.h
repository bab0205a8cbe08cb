#pragma once

#include "EInOutError.h"

#include <cstdint>
#include <string>

// The one way out of a file step, for the write path, the readers and
// faxkey alike: every step that fails raises EInOutError, an OS error by its
// errno, a refusal of the program's own by its number.

[[noreturn]] inline void Fail(int osError, const std::string& path)
{
    throw EInOutError::FromErrno(osError, path);
}

[[noreturn]] inline void Refuse(std::int32_t code, const std::string& path)
{
    throw EInOutError::InFile(code, path);
}
