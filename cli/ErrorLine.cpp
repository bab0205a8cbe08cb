#include "ErrorLine.h"

#include "ErrorText.h"
#include "MessagePicture.h"
#include "ShownPath.h"

namespace {

// The number of the message whose picture `path` is, or 0. encrypt reads
// every message before it writes anything, and no output of a run may be
// one of its message files, so a failing step on a message's name is the
// reading of that message; the first of two messages naming one file is the
// one read first.
std::size_t MessageNumberOf(const Arguments& args, const std::string& path)
{
    if (args.Kind != CommandKind::Encrypt)
        return 0;
    for (std::size_t i = 0; i < args.Messages.size(); ++i)
        if (args.Messages[i] == path && IsPictureName(path))
            return i + 1;
    return 0;
}

} // namespace

std::string ErrorLine(const EInOutError& error, const Arguments& args)
{
    std::string line = "faxkey: ";
    if (const std::size_t message = MessageNumberOf(args, error.Path()); message > 0)
        line += "message " + std::to_string(message) + ": ";
    if (!error.Path().empty())
        line += ShownPath(error.Path()) + ": ";
    return line + ErrorText(error.what());
}
