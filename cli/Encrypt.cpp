#include "Encrypt.h"

#include "MessageLayout.h"
#include "MessagePicture.h"
#include "OutputFolder.h"
#include "PictureDrawing.h"
#include "PixelFileWriter.h"
#include "PngFile.h"
#include "RandomKey.h"
#include "SampleFaxes.h"

#include <memory>

namespace {

// Fills `blocks` from a text or a picture file; returns what is wrong with
// the message, or nothing.
std::string ReadMessage(const std::string& message, int share, BlockGrid& blocks)
{
    if (IsPictureName(message)) {
        MessagePicture picture = ReadMessagePicture(message);
        blocks = picture.Black;
        return picture.Problem;
    }
    LaidOutText text = LayOutText(share, message);
    blocks = text.Blocks;
    return text.Problem;
}

// One pixel per block, black where the bit is true.
void WriteKeyFile(const BlockGrid& key, const std::string& path)
{
    const auto pixels = std::make_unique<PixelGrid>();
    for (int c = 0; c < MaxBlockCols; ++c)
        for (int r = 0; r < MaxBlockRows; ++r)
            (*pixels)(c, r) = key(c, r);
    WritePixelFile(path, *pixels, MaxBlockCols, MaxBlockRows);
}

void WriteAnswers(const PerShare<BlockGrid>& messages, const std::string& folder)
{
    MakeFolder(folder);
    for (int share = 1; share <= FaxCount; ++share) {
        const BlockGrid& message = messages[share];
        WritePngFile(BlackWhitePicture(MaxBlockCols, MaxBlockRows, 1, [&](int c, int r) { return message(c, r); }),
                     folder + "/message" + std::to_string(share) + ".png");
    }
}

} // namespace

std::string RunEncrypt(const Arguments& args)
{
    const auto messages = std::make_unique<PerShare<BlockGrid>>();
    for (int share = 1; share <= FaxCount; ++share) {
        const std::string problem = ReadMessage(args.Messages[std::size_t(share - 1)], share, (*messages)[share]);
        if (!problem.empty())
            return "message " + std::to_string(share) + ": " + problem;
    }
    const BlockGrid key = args.Seed ? MakeSampleKey(*args.Seed) : RandomKey();
    const auto set = std::make_unique<SampleSet>(EncryptMessages(key, *messages));

    MakeFolder(args.EncryptFolder);
    WriteSampleSet(*set, args.EncryptFolder);
    if (!args.KeyFile.empty())
        WriteKeyFile(key, args.KeyFile);
    if (!args.AnswerFolder.empty())
        WriteAnswers(*messages, args.AnswerFolder);
    return {};
}
