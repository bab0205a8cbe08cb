#include "Language.h"

#include "ErrorText.h"
#include "Translation.h"

#include <array>
#include <climits>
#include <clocale>
#include <cstring>
#include <string_view>
#include <unistd.h>

void StartLanguage()
{
    std::setlocale(LC_ALL, "");
    // Numbers keep the point whatever the locale: in JSON, in the PDF's
    // operators and where faxkey writes a decimal itself. Only the messages'
    // language (and the characters) follow the user.
    std::setlocale(LC_NUMERIC, "C");
    // The catalogues lie at the same place from faxkey's folder in the build
    // as when installed; where faxkey lies is asked of the kernel, as for its
    // modules. Without it they are looked for where the system keeps its own.
    std::array<char, PATH_MAX> self;
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size());
    if (length > 0 && std::size_t(length) < self.size()) {
        std::string folder(self.data(), std::size_t(length));
        folder.erase(folder.rfind('/') + 1);
        ::bindtextdomain("faxkey", (folder + FAXKEY_LOCALE_FROM_BIN).c_str());
    }
    // Paths, messages and the window's texts are UTF-8; the catalogue's
    // words join them as they are.
    ::bind_textdomain_codeset("faxkey", "UTF-8");
}

bool SpeaksGerman()
{
    // The catalogue's header names its language; without a catalogue the
    // header is the empty text itself.
    const char* header = ::dgettext("faxkey", "");
    return header[0] != '\0' && std::strstr(header, "Language: de") != nullptr;
}

namespace {

// The English of the window's German file-error texts, one per number of
// the table and one per kind of numbered text.
std::string EnglishMessage(const EInOutError& error)
{
    const std::string german = error.what();
    if (german == InOutMessage(error.Code())) {
        switch (error.Code()) {
        case InOutCode::FileNotFound:
            return Tr("File not found");
        case InOutCode::PathNotFound:
            return Tr("Invalid file name");
        case InOutCode::TooManyOpenFiles:
            return Tr("Too many open files");
        case InOutCode::AccessDenied:
            return Tr("File access denied");
        case InOutCode::ReadBeyondEnd:
            return Tr("Read beyond end of file");
        case InOutCode::DiskFull:
            return Tr("Disk full");
        case InOutCode::InvalidNumber:
            return Tr("Invalid numeric input");
        case InOutCode::NotARegularFile:
            return Tr("Not a regular file, not written");
        case InOutCode::InputTooLarge:
            return Tr("File too large for a share, a foil or a message");
        case InOutCode::NeedsProc:
            return Tr("A link that only /proc could judge, and there is none");
        case InOutCode::ForeignLink:
            return Tr("Another user's link in a folder for all, not followed");
        case InOutCode::TemporaryNamesTaken:
            return Tr("Every name for the new file is taken by something else");
        case InOutCode::SetInterrupted:
            return Tr("Writing this set was cut short and cannot be settled here");
        case InOutCode::NoSafeSetReplace:
            return Tr("This file system cannot replace the set as a whole");
        default:
            break;
        }
    }
    for (const auto& [prefix, english] : {std::pair<std::string_view, const char*>{"E/A-Fehler ", Tr("I/O error {1}")},
                                          {"PDF-Fehler ", Tr("PDF error {1}")}})
        if (german.starts_with(prefix))
            return Fill(english, {std::string_view(german).substr(prefix.size())});
    return german;
}

} // namespace

std::string FileErrorMessage(const EInOutError& error)
{
    return ErrorText(SpeaksGerman() ? std::string(error.what()) : EnglishMessage(error));
}
