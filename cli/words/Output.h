#pragma once

#include "EInOutError.h"

#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>

// Where a command's lines go: its results to Out(), its errors to the error
// stream, each as one line beginning "faxkey: ". A failed file step is
// reported as Unix tools report theirs, naming the file before the message
// the window's error box shows for the same failure
// ("faxkey: ../faxe/crypt4_fax.pbm: Datei nicht gefunden." under German,
// "faxkey: ../faxe/crypt4_fax.pbm: File not found." otherwise).
class Output {
public:
    Output(std::ostream& out, std::ostream& err)
        : out_(out)
        , err_(err)
    {
    }

    std::ostream& Out() { return silenced_ ? silent_ : out_; }

    // From now on Out() takes what is printed to it and drops it: --quiet,
    // or standard output carrying a file of the run (--pdf -).
    void Silence() { silenced_ = true; }

    // Error lines about the file `path` name it as `name` first, for a file
    // the command line gives by its place ("faxkey: message 3: FILE: ...").
    // The first name given for a path stays.
    void NameFile(const std::string& path, const std::string& name);

    // The error line for a failed file step.
    void FileError(const EInOutError& error);

    // "faxkey: <text>".
    void Error(std::string_view text);

private:
    std::ostream& out_;
    std::ostream& err_;
    bool silenced_ = false;
    std::ostream silent_{nullptr}; // no buffer: it writes nothing
    std::unordered_map<std::string, std::string> names_;
};
