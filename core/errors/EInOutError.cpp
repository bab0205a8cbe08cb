#include "EInOutError.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <utility>

std::string InOutMessage(std::int32_t code)
{
    switch (code) {
    case InOutCode::FileNotFound:
        return "Datei nicht gefunden";
    case InOutCode::PathNotFound:
        return "Ungültiger Dateiname";
    case InOutCode::TooManyOpenFiles:
        return "Zu viele geöffnete Dateien";
    case InOutCode::AccessDenied:
        return "Dateizugriff verweigert";
    case InOutCode::ReadBeyondEnd:
        return "Versuch hinter dem Dateiende zu lesen";
    case InOutCode::DiskFull:
        return "Zu wenig Speicherplatz";
    case InOutCode::InvalidNumber:
        return "Ungültige numerische Eingabe";
    case InOutCode::NotARegularFile:
        return "Keine gewöhnliche Datei, wird nicht beschrieben";
    case InOutCode::InputTooLarge:
        return "Datei zu groß für ein Fax, eine Folie oder eine Nachricht";
    case InOutCode::NeedsProc:
        return "Verweis nur mit /proc zu beurteilen, das fehlt";
    case InOutCode::ForeignLink:
        return "Verweis eines anderen Benutzers in einem Ordner für alle, wird nicht verfolgt";
    case InOutCode::TemporaryNamesTaken:
        return "Jeder Name für die neue Datei ist von Fremdem belegt";
    case InOutCode::SetInterrupted:
        return "Das Schreiben dieses Satzes wurde unterbrochen und ist hier nicht abzuschließen";
    case InOutCode::NoSafeSetReplace:
        return "Dieses Dateisystem kann den Satz nicht als Ganzes ersetzen";
    default:
        return "E/A-Fehler " + std::to_string(code);
    }
}

EInOutError::EInOutError(std::int32_t code)
    : EInOutError(code, InOutMessage(code))
{
}

EInOutError::EInOutError(std::int32_t code, const std::string& message)
    : std::runtime_error(message)
    , code_(code)
{
}

EInOutError::EInOutError(std::int32_t code, const std::string& message, std::string path)
    : std::runtime_error(message)
    , code_(code)
    , path_(std::move(path))
{
}

EInOutError EInOutError::InFile(std::int32_t code, std::string path)
{
    return EInOutError(code, InOutMessage(code), std::move(path));
}

namespace {

// ENOENT does not say which part of the path is missing: the file itself when
// its folder exists, a folder on the way otherwise.
bool FolderOfExists(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return true;
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    struct stat info { };
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

EInOutError EInOutError::FromErrno(int osError, const std::string& path)
{
    switch (osError) {
    case ENOENT:
        return InFile(FolderOfExists(path) ? InOutCode::FileNotFound : InOutCode::PathNotFound, path);
    case ENOTDIR:
    case ENAMETOOLONG:
        return InFile(InOutCode::PathNotFound, path);
    case EMFILE:
    case ENFILE:
        return InFile(InOutCode::TooManyOpenFiles, path);
    case EACCES:
    case EPERM:
    case EROFS:
        return InFile(InOutCode::AccessDenied, path);
    default:
        // The OS's own number, even where it coincides with one of the table's
        // (EIO is 5): the message then names the number rather than claiming
        // access was denied.
        return EInOutError(osError, "E/A-Fehler " + std::to_string(osError), path);
    }
}
