#pragma once

#include "Arguments.h"
#include "RunFiles.h"

#include <iosfwd>
#include <string>
#include <vector>

// faxkey encrypt: six shares of the messages under one key, written like the
// sample set into args.EncryptFolder (created when missing), the key as a
// PBM to args.KeyFile and the messages as PNG files message1.png to
// message6.png into args.AnswerFolder when given.
//
// Every message is read and laid out before anything is written. A message
// that cannot be used (a text that does not fit or has a character the font
// lacks, a picture too large or unreadable) returns one line naming the
// message and its file, and nothing is written; the empty string means done.
//
// The shares, the key and the answers are written as one set: all of them
// complete under temporary names first, then moved into place, so that a
// failure leaves every earlier file as it was and no folder made for them.
// Once the new shares are in place, the foils folie1.pbm to folie6.pbm
// beside them, made for the shares replaced, are removed, each named on
// `out`. File steps raise EInOutError.
std::string RunEncrypt(const Arguments& args, std::ostream& out);

// Every file the encrypt command will read, write and remove: the message
// pictures, the shares, the key, the answers and the old foils.
std::vector<RunFile> EncryptFiles(const Arguments& args);
