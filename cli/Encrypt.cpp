/*
 * Turns six messages into shares and puts them on disk in a fixed order: read the messages, make
 * the key, build every file's content in memory, look for old foils, make the folders, replace the
 * files, remove the foils. Whatever can be refused is refused in the early steps, while the disk
 * is still untouched. EncryptFiles names the same paths beforehand, built by the same name
 * functions, so that clashes can be found before the run.
 */
#include "Encrypt.h"

#include "EInOutError.h"
#include "FaxeFileNames.h"
#include "MessageLayout.h"
#include "MessagePicture.h"
#include "OutputFolder.h"
#include "PictureDrawing.h"
#include "PixelFileWriter.h"
#include "PngFile.h"
#include "RandomKey.h"
#include "ReplaceFile.h"
#include "SampleFaxes.h"
#include "ShownPath.h"

#include <cerrno>
#include <memory>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string AnswerFileName(const std::string& folder, int share)
{
    return folder + "/message" + std::to_string(share) + ".png";
}

// Fills `blocks` from a text or a picture file; returns what is wrong with
// the message, naming a picture's file, or nothing.
std::string ReadMessage(const std::string& message, int share, BlockGrid& blocks)
{
    // The name alone decides: a text that happens to end in ".png" is taken for a picture file.
    if (IsPictureName(message)) {
        MessagePicture picture = ReadMessagePicture(message);
        blocks = picture.Black;
        return picture.Problem.empty() ? "" : ShownPath(message) + ": " + picture.Problem;
    }
    LaidOutText text = LayOutText(share, message);
    blocks = text.Blocks;
    return text.Problem;
}

// One pixel per block, black where the bit is true.
std::string KeyFileText(const BlockGrid& key)
{
    // The key fills only the first MaxBlockCols x MaxBlockRows pixels of the grid, and just that
    // part is written out.
    const auto pixels = std::make_unique<PixelGrid>();
    for (int c = 0; c < MaxBlockCols; ++c)
        for (int r = 0; r < MaxBlockRows; ++r)
            (*pixels)(c, r) = key(c, r);
    return PixelFileText(*pixels, MaxBlockCols, MaxBlockRows);
}

// The foils beside the shares that are about to be replaced. Something
// there that cannot be removed like a file, a folder, is refused before
// anything is written.
std::vector<std::string> OldFoils(const std::string& folder)
{
    std::vector<std::string> foils;
    for (int reference = 1; reference <= FaxCount; ++reference) {
        const std::string path = FolieFileName(reference, folder);
        struct stat info {};
        // lstat looks at a link itself, so a foil that is a symbolic link is listed even when its
        // target is gone, and later the link is removed, not the target. A name that cannot be
        // looked up counts as no foil.
        if (::lstat(path.c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
            throw EInOutError::FromErrno(EISDIR, path);
        foils.push_back(path);
    }
    return foils;
}

} // namespace

// Must stay in step with RunEncrypt: a file written there but not listed here would escape the
// comparison of names.
std::vector<RunFile> EncryptFiles(const Arguments& args)
{
    std::vector<RunFile> files;
    // Text messages are left out, as they name no file; the label counts from 1, so Messages[0] is
    // "message 1".
    for (std::size_t i = 0; i < args.Messages.size(); ++i)
        if (IsPictureName(args.Messages[i]))
            files.push_back({args.Messages[i], "message " + std::to_string(i + 1), FileUse::Read});
    for (int share = 1; share <= FaxCount; ++share) {
        files.push_back({ShareFileName(share, args.EncryptFolder), "share", FileUse::Write});
        files.push_back({FolieFileName(share, args.EncryptFolder), "foil", FileUse::Remove});
    }
    if (!args.KeyFile.empty())
        files.push_back({args.KeyFile, "--key", FileUse::Write});
    if (!args.AnswerFolder.empty())
        for (int share = 1; share <= FaxCount; ++share)
            files.push_back({AnswerFileName(args.AnswerFolder, share), "answer", FileUse::Write});
    return files;
}

std::string RunEncrypt(const Arguments& args, std::ostream& out)
{
    // Needs six entries in args.Messages, since share 1 takes Messages[0] and share 6 takes
    // Messages[5].
    const auto messages = std::make_unique<PerShare<BlockGrid>>();
    for (int share = 1; share <= FaxCount; ++share) {
        const std::string problem = ReadMessage(args.Messages[std::size_t(share - 1)], share, (*messages)[share]);
        if (!problem.empty())
            return "message " + std::to_string(share) + ": " + problem;
    }
    // Tests whether a seed was given, not its value, so seed 0 is a seed like any other and gives
    // a repeatable key.
    const BlockGrid key = args.Seed ? MakeSampleKey(*args.Seed) : RandomKey();
    const auto set = std::make_unique<SampleSet>(EncryptMessages(key, *messages));

    // Holds complete contents, so an encoding that fails does so before any folder or file has
    // been made.
    std::vector<FileToWrite> files;
    for (int share = 1; share <= FaxCount; ++share)
        files.push_back({ShareFileName(share, args.EncryptFolder),
                         PixelFileText(set->Shares[share], MaxPixelCols, MaxPixelRows)});
    if (!args.KeyFile.empty())
        files.push_back({args.KeyFile, KeyFileText(key)});
    if (!args.AnswerFolder.empty())
        for (int share = 1; share <= FaxCount; ++share) {
            const BlockGrid& message = (*messages)[share];
            const std::string path = AnswerFileName(args.AnswerFolder, share);
            files.push_back({path, EncodePng(BlackWhitePicture(MaxBlockCols, MaxBlockRows, 1,
                                                               [&](int c, int r) { return message(c, r); }),
                                             path)});
        }
    // Has to come before the files are replaced: a folder bearing a foil's name throws here, while
    // the earlier set is still whole.
    const std::vector<std::string> oldFoils = OldFoils(args.EncryptFolder);

    MadeFolders folders;
    folders.Make(args.EncryptFolder);
    if (!args.AnswerFolder.empty())
        folders.Make(args.AnswerFolder);
    ReplaceFiles(files);
    // Called only once the files are in place; an exception before this point leaves the folders
    // unkept, so that those made for this run do not stay behind.
    folders.Keep();

    // A foil belongs to the key of the shares it was made from; beside the
    // new shares it would show noise.
    for (const std::string& foil : oldFoils) {
        // A foil that has vanished since it was listed is no error. Any other failure throws with
        // the new shares already in place, and the foils after it in the list remain.
        if (::unlink(foil.c_str()) != 0 && errno != ENOENT)
            throw EInOutError::FromErrno(errno, foil);
        out << "removed the old foil " << ShownPath(foil) << '\n';
    }
    return {};
}
