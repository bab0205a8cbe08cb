#include "StandardStreams.h"

#include "Fail.h"
#include "Quoting.h"
#include "Translation.h"
#include "UsageError.h"

#include <cerrno>
#include <unistd.h>

namespace {

constexpr const char* StandardOutputPath = "/proc/self/fd/1";

} // namespace

std::string WrittenPath(const std::string& path)
{
    return IsStandardStream(path) ? StandardOutputPath : path;
}

std::string ShownFile(const std::string& path)
{
    if (path == StandardOutputPath)
        return Tr("standard output");
    if (IsStandardStream(path))
        return Tr("standard input");
    return ShownPath(path);
}

ByteSource StandardInput()
{
    return [](char* buffer, std::size_t capacity) -> std::size_t {
        for (;;) {
            const ssize_t got = ::read(STDIN_FILENO, buffer, capacity);
            if (got >= 0)
                return std::size_t(got);
            if (errno != EINTR)
                Fail(errno, "-");
        }
    };
}

void RefuseStandardStreamFolder(const char* option, const std::string& folder)
{
    if (IsStandardStream(folder))
        throw UsageError(
            Fill(Tr("{1} takes a folder, and \"-\" names none (write ./- for a folder of that name)"), {option}));
}
