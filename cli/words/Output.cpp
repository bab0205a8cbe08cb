#include "Output.h"

#include "Language.h"
#include "Quoting.h"
#include "StandardStreams.h"

#include <ostream>

void Output::NameFile(const std::string& path, const std::string& name)
{
    names_.try_emplace(path, name);
}

void Output::FileError(const EInOutError& error)
{
    std::string line;
    if (const auto name = names_.find(error.Path()); name != names_.end())
        line += name->second + ": ";
    if (!error.Path().empty())
        line += ShownFile(error.Path()) + ": ";
    Error(line + FileErrorMessage(error));
}

void Output::Error(std::string_view text)
{
    // What was printed before the error leaves before it, so that the two
    // streams keep their order where they meet (a terminal, one file).
    out_.flush();
    err_ << "faxkey: " << text << '\n';
}
