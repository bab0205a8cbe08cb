#pragma once

#include "Command.h"
#include "RunFiles.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// faxkey encrypt: a share set of the user's own six messages.

struct EncryptArguments {
    std::string ShareFolder; // where the six shares go
    std::vector<std::string> Messages; // six texts or picture files
    std::optional<std::uint64_t> Seed; // the key's seed; the system's random source when none
    std::string KeyFile; // where the key goes as a picture; none when empty
    std::string AnswerFolder; // where the messages go as pictures; none when empty
    bool Quiet = false; // no notes of the foils removed
};

extern const Command EncryptCommand;

class Output;
struct SetReplaced;

// The foils beside the shares of `folder` that are about to be replaced.
// Something there that cannot be removed like a file, a folder, is refused
// before anything is written (EInOutError).
std::vector<std::string> OldFoils(const std::string& folder);

// Names on stdout each old foil that went with the set it replaced, and warns
// on stderr of each that could not be removed (the new set is whole then).
void ReportOldFoils(const SetReplaced& replaced, Output& output);

// Reads encrypt's words (those after its name). Raises UsageError.
EncryptArguments ReadEncryptArguments(std::span<const std::string> words);

// Six shares of the messages under one key, written like the sample set
// into args.ShareFolder (created when missing), the key as a PBM to
// args.KeyFile and the messages as PNG files message1.png to message6.png
// into args.AnswerFolder when given.
//
// Every message is read and laid out before anything is written. A message
// that cannot be used (a text that does not fit or has a character the font
// lacks, a picture too large or unreadable) raises UsageError naming the
// message and its file, and nothing is written.
//
// The shares, the key and the answers are written as one set: all of them
// complete under temporary names first, then moved into place, so that a
// failure leaves every earlier file as it was and no folder made for them.
// Once the new shares are in place, the foils folie1.pbm to folie6.pbm
// beside them, made for the shares replaced, are removed, each named on
// output.Out(). File steps raise EInOutError. A key file of "-" is written
// to standard output once the set is in place, and the notes left out.
int RunEncrypt(const EncryptArguments& args, Output& output);

// Every file the encrypt command will read, write and remove: the message
// pictures, the shares, the key, the answers and the old foils.
std::vector<RunFile> EncryptFiles(const EncryptArguments& args);
