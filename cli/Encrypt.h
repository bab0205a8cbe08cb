#pragma once

#include "Arguments.h"

#include <string>

// faxkey encrypt: six shares of the messages under one key, written like the
// sample set into args.EncryptFolder (created when missing), the key as a
// PBM to args.KeyFile and the messages as PNG files message1.png to
// message6.png into args.AnswerFolder when given.
//
// Every message is read and laid out before anything is written. A message
// that cannot be used (a text that does not fit or has a character the font
// lacks, a picture too large or unreadable) returns one line naming the
// message, and nothing is written; the empty string means done. File steps
// raise EInOutError.
std::string RunEncrypt(const Arguments& args);
