/*
 * Creates a folder path through std::filesystem; a folder that already exists is no error.
 */
#include "OutputFolder.h"

#include "EInOutError.h"

#include <filesystem>
#include <system_error>

void MakeFolder(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw EInOutError::FromErrno(error.value(), folder);
}
