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
}

// The message for a number, as the table gives it.
std::string InOutMessage(std::int32_t code);
