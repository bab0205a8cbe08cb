#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// The failure of a file step: an error number, the German message the user
// sees and the file the step worked on. Raised by the lowest file layer and
// shown by the window's error box, which shows the message alone; faxkey's
// error line also names the file. Nothing in between catches it.
class EInOutError : public std::runtime_error {
public:
    // Known numbers get their message from the table, any other number
    // "E/A-Fehler <number>".
    explicit EInOutError(std::int32_t code);
    EInOutError(std::int32_t code, const std::string& message);
    EInOutError(std::int32_t code, const std::string& message, std::string path);

    // A number of the table, for the file at `path`.
    static EInOutError InFile(std::int32_t code, std::string path);

    // Maps an errno value of a failed file function, and the path it was
    // working on, to the number and message a user expects.
    static EInOutError FromErrno(int osError, const std::string& path);

    std::int32_t Code() const { return code_; }

    // The file as the program named it when opening it; empty when the
    // failing step had no file (bytes from memory).
    const std::string& Path() const { return path_; }

private:
    std::int32_t code_;
    std::string path_;
};

namespace InOutCode {
inline constexpr std::int32_t FileNotFound = 2;
inline constexpr std::int32_t PathNotFound = 3;
inline constexpr std::int32_t TooManyOpenFiles = 4;
inline constexpr std::int32_t AccessDenied = 5;
inline constexpr std::int32_t ReadBeyondEnd = 100;
inline constexpr std::int32_t DiskFull = 101;
inline constexpr std::int32_t InvalidNumber = 106;
// Refusals of the program's own, not failures of the OS: numbers beyond any
// errno, so that none of them reads as an I/O error of the table.
// A name the program picks itself that holds no regular file.
inline constexpr std::int32_t NotARegularFile = 150;
// An input larger than any share, key, foil or message can be.
inline constexpr std::int32_t InputTooLarge = 151;
// A link that could only be judged through /proc, where there is none.
inline constexpr std::int32_t NeedsProc = 152;
// A link in a folder anyone may write, owned by another user.
inline constexpr std::int32_t ForeignLink = 153;
// Every temporary name of a file is held by something the write path did not make.
inline constexpr std::int32_t TemporaryNamesTaken = 154;
// A share set whose install was cut short and cannot be settled here.
inline constexpr std::int32_t SetInterrupted = 155;
// A set that cannot be replaced whole on its file system.
inline constexpr std::int32_t NoSafeSetReplace = 156;
// The window's refusals: the picture does not fit the paper; the output is
// an input of the open folder. Their messages are their own.
inline constexpr std::int32_t PaperTooSmall = 157;
inline constexpr std::int32_t OutputIsInput = 158;
} // namespace InOutCode

// The message for a number, as the table gives it.
std::string InOutMessage(std::int32_t code);
