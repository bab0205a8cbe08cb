/*
 * Turns six messages, each a text or a picture file, into six shares under one key and puts them
 * in a folder in place of the set there. The command line's words are gathered into
 * EncryptArguments; RunEncrypt then checks the files against each other, reads the messages, picks
 * the key and builds the content of the outputs in memory. Folders are made and files replaced
 * after that, so a message or path that is refused leaves the disk as it was. The foils of the
 * replaced set are looked up before the writing and removed with it.
 */
#include "Encrypt.h"

#include "EInOutError.h"
#include "Fail.h"
#include "FaxeFileNames.h"
#include "KeyFile.h"
#include "Language.h"
#include "MessageLayout.h"
#include "Module.h"
#include "Options.h"
#include "OutputFolder.h"
#include "PixelFileWriter.h"
#include "Quoting.h"
#include "RandomKey.h"
#include "ReplaceFile.h"
#include "SampleFaxes.h"
#include "StandardStreams.h"
#include "Translation.h"
#include "MessagePicture.h"
#include "PictureDrawing.h"
#include "PngFile.h"

#include <cerrno>
#include <charconv>
#include <memory>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr Option<EncryptArguments> Options[]{
    {"--seed", Takes::Value, Given::Once,
     [](EncryptArguments& args, const std::string& value) {
         // A decimal number of 64 bits, nothing else.
         std::uint64_t seed = 0;
         // from_chars skips no blanks and takes no plus sign, and for an unsigned type no minus
         // sign either. The test below catches three cases: an empty value or "-1" gives
         // invalid_argument, 18446744073709551616 gives result_out_of_range, and "12x" parses as
         // 12 but leaves end at the x, short of the value's end.
         const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
         if (error != std::errc() || end != value.data() + value.size())
             throw UsageError(
                 Fill(Tr("--seed takes a whole number from 0 to 18446744073709551615, not {1}"), {Quoted(value)}));
         args.Seed = seed;
     }},
    {"--key", Takes::Value, Given::Once,
     [](EncryptArguments& args, const std::string& value) { args.KeyFile = value; }},
    {"--answers", Takes::Value, Given::Once,
     [](EncryptArguments& args, const std::string& value) { args.AnswerFolder = value; }},
    {"--quiet", Takes::Nothing, Given::Once, [](EncryptArguments& args, const std::string&) { args.Quiet = true; }},
};

// encrypt DIR MESSAGE... with its options anywhere; the folder and the
// messages are gathered in Messages and the folder taken from its front at
// the end.
constexpr CommandOptions<EncryptArguments> Words{
    .Command = "encrypt",
    .Options = Options,
    .Operand = [](EncryptArguments& args, const std::string& word) { args.Messages.push_back(word); },
    .Finish =
        [](EncryptArguments& args) {
            // Must come first: front() and erase(begin()) below need at least one element.
            if (args.Messages.empty())
                throw UsageError(Tr("encrypt needs a folder and six messages"));
            if (args.Messages.front().empty())
                throw UsageError(Fill(Tr("{1} needs a folder name, not an empty one"), {"encrypt"}));
            // The folder leaves the list before the messages are counted, so the refusal gives the
            // number of messages alone: "encrypt out a b" gathers three words, takes "out" as the
            // folder and reports 2. From here on Messages[0] belongs to share 1.
            args.ShareFolder = args.Messages.front();
            args.Messages.erase(args.Messages.begin());
            if (args.Messages.size() != std::size_t(FaxCount))
                throw UsageError(
                    Fill(Tr("encrypt takes six messages, not {1}"), {std::to_string(args.Messages.size())}));
            RefuseStandardStreamFolder("--answers", args.AnswerFolder);
        },
    .DoubleDashEndsOptions = true,
};

// Shares count from 1, so callers that hold an index into Messages add 1 before asking for the
// name.
std::string MessageName(int share)
{
    return Fill(Tr("message {1}"), {std::to_string(share)});
}

// EncryptFiles and RunEncrypt both take the path from here, so the place checked for crossings is
// the place written.
std::string AnswerFileName(const std::string& folder, int share)
{
    return folder + "/message" + std::to_string(share) + ".png";
}

// The blocks of a text or a picture file. Raises UsageError for a message
// that cannot be used.
BlockGrid ReadMessage(const std::string& message, int share)
{
    // EncryptFiles and RunEncrypt apply the same test, so a message read as a picture here is one
    // whose file was entered in the crossing check.
    if (IsPictureName(message))
        return ReadMessagePicture(message, MessageName(share));
    const LaidOutText text = LayOutText(share, message);
    // LayOutText hands an unfit text back as a value with Problem set, so this has to be tested
    // before Blocks is used. The message's number goes in front to tell the user which of the six
    // is meant.
    if (!text.Problem.empty())
        throw UsageError(MessageName(share) + ": " + text.Problem);
    return text.Blocks;
}

} // namespace

std::vector<std::string> OldFoils(const std::string& folder)
{
    std::vector<std::string> foils;
    for (int reference = 1; reference <= FaxCount; ++reference) {
        const std::string path = FoilFileName(reference, folder);
        struct stat info { };
        // lstat looks at the name itself and does not follow a symbolic link: a dangling link
        // still counts as an old foil, and a link to a folder is listed as a link, not refused as
        // a folder. A name that lstat cannot examine is passed over.
        if (::lstat(path.c_str(), &info) != 0)
            continue;
        // A folder cannot be unlinked like a file. Refusing it here, before RunEncrypt makes or
        // replaces anything, keeps the removal from meeting it when the new shares are already in
        // place.
        if (S_ISDIR(info.st_mode))
            Fail(EISDIR, path);
        foils.push_back(path);
    }
    return foils;
}

void ReportOldFoils(const SetReplaced& replaced, Output& output)
{
    // Removed foils are notes on Out(), while those left behind go through Error(), so the
    // warnings stay apart from the normal results.
    for (const std::string& foil : replaced.Removed)
        output.Out() << Fill(Tr("removed the old foil {1}"), {ShownPath(foil)}) << '\n';
    // The new set is whole: a foil left behind is said, not a failure.
    for (const EInOutError& error : replaced.NotRemoved)
        output.Error(Fill(Tr("warning: the old foil {1} could not be removed: {2}"),
                          {ShownPath(error.Path()), FileErrorMessage(error)}));
}

const Command EncryptCommand{
    "encrypt",
    ReadThenRun<ReadEncryptArguments, RunEncrypt>,
    TrLater("encrypt DIR MESSAGE1 ... MESSAGE6 [--seed N] [--key FILE] [--answers DIR]"),
    TrLater("makes a share set of six messages of your own"),
    TrLater(R"HELP(Writes six shares crypt1_fax.pbm to crypt6_fax.pbm of six messages, all
under one random key, into DIR, made like the sample set. A message ending
in .pbm or .png is a picture file: plain or raw PBM, or PNG (darker than
50 % grey is black), at most 76 x 56 pixels, one pixel per block, placed at
the top left. Any other message is a text in UTF-8: lines separated by "|"
or a line break, A to Z, Ä, Ö, Ü, ß, 0 to 9, space and . , ! ? - : / +,
small letters drawn as capitals, at most 12 characters a line, one block of
white kept to the share's edges; the first line is drawn large when it has
at most 6 characters, as on the sample set. A refusal names the character
the font lacks. Put "--" before messages that begin with "-". A picture
must be a regular file (not a FIFO, device or folder).
The shares, the key and the answers are written as one set: every place is
checked and every file written complete before any takes its place, so a
failure leaves the earlier files as they were. The foils folie<N>.pbm of a
set it replaces are removed, each named on stdout ("removed the old foil
DIR/folie<N>.pbm"). An output that is a message picture or another output
is refused with exit status 2.

  --seed N       the key from the number N (0 to 2^64 - 1): the same seed
                 and messages give the same files; without it the key comes
                 from the system's random source
  --key FILE     also writes the key as a PBM, one pixel per block, black
                 where the key's block is the anti-diagonal
  --answers DIR  also writes the messages as message1.png to message6.png,
                 one pixel per block
)HELP"),
};

EncryptArguments ReadEncryptArguments(std::span<const std::string> words)
{
    return ReadOptions(Words, words);
}

std::vector<RunFile> EncryptFiles(const EncryptArguments& args)
{
    std::vector<RunFile> files;
    // A text message names no file and gets no entry, but the number still comes from its place in
    // the list: with a text first and a picture second, the one entry made is for message 2.
    for (std::size_t i = 0; i < args.Messages.size(); ++i)
        if (IsPictureName(args.Messages[i]))
            files.push_back({args.Messages[i], MessageName(int(i) + 1), FileUse::Read});
    for (int share = 1; share <= FaxCount; ++share) {
        files.push_back({ShareFileName(share, args.ShareFolder), Tr("share"), FileUse::Write});
        // All six foil names are listed whether or not the files exist. A message picture or a key
        // file named like a foil is thereby seen as crossing a file that this run may remove.
        files.push_back({FoilFileName(share, args.ShareFolder), Tr("foil"), FileUse::Remove});
    }
    if (!args.KeyFile.empty())
        files.push_back({args.KeyFile, "--key", FileUse::Write});
    if (!args.AnswerFolder.empty())
        for (int share = 1; share <= FaxCount; ++share)
            files.push_back({AnswerFileName(args.AnswerFolder, share), Tr("answer"), FileUse::Write});
    return files;
}

// Works in three stages whose order matters: refuse and read, build all contents in memory, then
// touch the disk. A new output belongs in the files list before ReplaceSet and also in
// EncryptFiles, or it escapes the crossing check.
int RunEncrypt(const EncryptArguments& args, Output& output)
{
    // Every message is read before anything is written, and no output may
    // be one of the message files, so a file step failing on a message's
    // name is the reading of that message; of two messages naming one file,
    // the first is read first.
    for (std::size_t i = 0; i < args.Messages.size(); ++i)
        if (IsPictureName(args.Messages[i]))
            output.NameFile(args.Messages[i], MessageName(int(i) + 1));
    RefuseCrossedFiles(EncryptFiles(args));
    // Loaded only when answers are to be encoded, and early, so that a failure here comes before
    // any message is read or folder made.
    if (!args.AnswerFolder.empty())
        LoadModules({"png"});

    const auto messages = std::make_unique<PerShare<BlockGrid>>();
    // PerShare is indexed by share number and Messages from 0, hence the minus 1: share 6 takes
    // Messages[5]. The first message that cannot be used ends the run.
    for (int share = 1; share <= FaxCount; ++share)
        (*messages)[share] = ReadMessage(args.Messages[std::size_t(share - 1)], share);
    // Tests whether a seed was given, not its value, so "--seed 0" is a seed like any other and
    // gives a repeatable key.
    const BlockGrid key = args.Seed ? MakeSampleKey(*args.Seed) : RandomKey();
    const auto set = std::make_unique<SampleSet>(EncryptMessages(key, *messages));

    std::vector<FileToWrite> files;
    for (int share = 1; share <= FaxCount; ++share)
        files.push_back({ShareFileName(share, args.ShareFolder),
                         PixelFileText(set->Shares[share], MaxPixelCols, MaxPixelRows), NameFrom::Program});
    // A key to standard output follows the set, which goes in as a whole.
    const bool keyToOutput = IsStandardStream(args.KeyFile);
    // The key's bytes will go to standard output, where a note about a removed foil would end up
    // in the middle of the picture file.
    if (keyToOutput)
        output.Silence();
    // A key with a file of its own joins the set and is replaced together with the shares; one for
    // standard output cannot be moved into place and is left for the end.
    if (!args.KeyFile.empty() && !keyToOutput)
        files.push_back({args.KeyFile, KeyFileText(key), NameFrom::User});
    if (!args.AnswerFolder.empty())
        for (int share = 1; share <= FaxCount; ++share) {
            const BlockGrid& message = (*messages)[share];
            const std::string path = AnswerFileName(args.AnswerFolder, share);
            files.push_back({path,
                             EncodePng(BlackWhitePicture(MaxBlockCols, MaxBlockRows, 1,
                                                         [&](int c, int r) { return message(c, r); }),
                                       path),
                             NameFrom::Program});
        }
    // Looked up before the folders are made, because OldFoils may raise. In a share folder that
    // does not exist yet it finds nothing.
    const std::vector<std::string> oldFoils = OldFoils(args.ShareFolder);

    MadeFolders folders;
    folders.Make(args.ShareFolder);
    if (!args.AnswerFolder.empty())
        folders.Make(args.AnswerFolder);
    // A foil belongs to the key of the shares it was made from; beside the
    // new shares it would show noise, so it goes with the set it belongs to.
    const SetReplaced replaced = ReplaceSet(args.ShareFolder, files, oldFoils);
    // Reached only when ReplaceSet has returned. If it raises, folders is destroyed without Keep,
    // and the folders made for this run do not stay behind.
    folders.Keep();
    ReportOldFoils(replaced, output);
    // Last, so that a reader of the stream receives a key only for shares that are already in
    // place.
    if (keyToOutput)
        ReplaceFile(WrittenPath(args.KeyFile), KeyFileText(key), Waiting::Allowed);
    return ExitSuccess;
}
