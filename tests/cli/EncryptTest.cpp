#include "CliFixture.h"

#include "MessageLayout.h"
#include "ShareReader.h"
#include "ShareLoading.h"

#include "PngDecode.h"
#include "PngFile.h"

#include <cstdlib>
#include <set>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Six texts of a user's own, not the sample's.
const std::vector<std::string> UserTexts{
    "HELLO|WORLD 1", "SECRET|AT NOON", "KEY|REUSED", "OTP|NEVER TWICE", "XOR|2 + 2", "BYE|SEE YOU!",
};

class EncryptTest : public CliTest {
protected:
    // The block bits of the six shares in `folder`, read as the window reads them.
    static std::unique_ptr<FaxStore> LoadSet(const fs::path& folder)
    {
        auto store = std::make_unique<FaxStore>();
        store->RefFax = 1;
        LoadShares(
            *store, [] {}, folder.string());
        return store;
    }

    // A key file as core reads it: one subpixel per block.
    static BlockGrid ReadKey(const fs::path& path)
    {
        const auto store = std::make_unique<FaxStore>();
        ReadShareFile(*store, path.string(), 1);
        EXPECT_EQ(store->FaxWidth, MaxBlockCols);
        EXPECT_EQ(store->FaxHeight, MaxBlockRows);
        BlockGrid key;
        for (int c = 0; c < MaxBlockCols; ++c)
            for (int r = 0; r < MaxBlockRows; ++r)
                key(c, r) = store->FaxPixels[1](c, r);
        return key;
    }

    static BlockGrid ReadAnswer(const fs::path& path)
    {
        const DecodedPng picture = DecodePng(ReadBytes(path));
        EXPECT_EQ(picture.Width, MaxBlockCols) << path;
        EXPECT_EQ(picture.Height, MaxBlockRows) << path;
        BlockGrid message;
        for (int c = 0; c < MaxBlockCols && c < picture.Width; ++c)
            for (int r = 0; r < MaxBlockRows && r < picture.Height; ++r)
                message(c, r) = picture.Black(c, r);
        return message;
    }

    std::string ShareBytes(const fs::path& folder) const
    {
        std::string bytes;
        for (int share = 1; share <= FaxCount; ++share)
            bytes += ReadBytes(folder / ("crypt" + std::to_string(share) + "_fax.pbm"));
        return bytes;
    }
};

BlockGrid TextBlocks(int share, const std::string& text)
{
    const LaidOutText laidOut = LayOutText(share, text);
    EXPECT_EQ(laidOut.Problem, "") << text;
    return laidOut.Blocks;
}

// Black at (x, y) of `black`; white beyond its grid, where the pictures that
// are too large have their extra pixels.
bool BlackAt(const BlockGrid& black, int x, int y)
{
    return x < MaxBlockCols && y < MaxBlockRows && black(x, y);
}

// A picture of w x h pixels whose black pixels make a pattern of its own for
// every message, so that a misplaced or mirrored pixel shows.
BlockGrid Pattern(int w, int h, int seed)
{
    BlockGrid black;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            black(x, y) = (x * 7 + y * 3 + seed) % 5 == 0 || (x == 0 && y == 0);
    return black;
}

std::string PlainPbm(int w, int h, const BlockGrid& black)
{
    std::string text = "P1\n# a comment\n" + std::to_string(w) + " " + std::to_string(h) + "\n";
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            text += BlackAt(black, x, y) ? "1 " : "0 ";
        text += '\n';
    }
    return text;
}

std::string RawPbm(int w, int h, const BlockGrid& black)
{
    std::string bytes = "P4\n" + std::to_string(w) + " " + std::to_string(h) + "\n";
    for (int y = 0; y < h; ++y) {
        for (int byte = 0; byte < (w + 7) / 8; ++byte) {
            unsigned char bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = byte * 8 + bit;
                if (x < w && BlackAt(black, x, y))
                    bits |= static_cast<unsigned char>(0x80U >> bit);
            }
            bytes += char(bits);
        }
    }
    return bytes;
}

// Writes `black` as a PNG of 8-bit grey (channels 1) or 8-bit RGBA
// (channels 4) with libspng's encoder; black pixels get `dark`, the others
// `light`, each given as its channels' values.
void WritePng(const fs::path& path, int w, int h, const BlockGrid& black, int channels,
              const std::vector<std::uint8_t>& dark, const std::vector<std::uint8_t>& light)
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto& colour = BlackAt(black, x, y) ? dark : light;
            pixels.insert(pixels.end(), colour.begin(), colour.end());
        }
    const std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> context(spng_ctx_new(SPNG_CTX_ENCODER), &spng_ctx_free);
    spng_ihdr header{};
    header.width = std::uint32_t(w);
    header.height = std::uint32_t(h);
    header.bit_depth = 8;
    header.color_type = channels == 1 ? SPNG_COLOR_TYPE_GRAYSCALE : SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    std::size_t size = 0;
    int error = 0;
    ASSERT_TRUE(context && spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1) == 0 &&
                spng_set_ihdr(context.get(), &header) == 0 &&
                spng_encode_image(context.get(), pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) ==
                    0);
    const std::unique_ptr<void, decltype(&std::free)> bytes(spng_get_png_buffer(context.get(), &size, &error),
                                                            &std::free);
    ASSERT_TRUE(bytes && error == 0);
    WriteBytes(path, std::string_view(static_cast<const char*>(bytes.get()), size));
}

// Writes an 8-bit grey or palette PNG of `samples` (one byte per pixel:
// grey value or palette index) whose transparency comes from a tRNS chunk.
void WriteTrnsPng(const fs::path& path, int w, int h, std::uint8_t colourType, const std::vector<std::uint8_t>& samples,
                  const std::vector<PngColour>& palette, spng_trns trns)
{
    const std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> context(spng_ctx_new(SPNG_CTX_ENCODER), &spng_ctx_free);
    spng_ihdr header{};
    header.width = std::uint32_t(w);
    header.height = std::uint32_t(h);
    header.bit_depth = 8;
    header.color_type = colourType;
    spng_plte plte{};
    plte.n_entries = std::uint32_t(palette.size());
    for (std::size_t i = 0; i < palette.size(); ++i)
        plte.entries[i] = {palette[i][0], palette[i][1], palette[i][2], 0};
    std::vector<std::uint8_t> pixels = samples;
    std::size_t size = 0;
    int error = 0;
    ASSERT_TRUE(
        context && spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1) == 0 &&
        spng_set_ihdr(context.get(), &header) == 0 && (palette.empty() || spng_set_plte(context.get(), &plte) == 0) &&
        spng_set_trns(context.get(), &trns) == 0 &&
        spng_encode_image(context.get(), pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) == 0);
    const std::unique_ptr<void, decltype(&std::free)> bytes(spng_get_png_buffer(context.get(), &size, &error),
                                                            &std::free);
    ASSERT_TRUE(bytes && error == 0);
    WriteBytes(path, std::string_view(static_cast<const char*>(bytes.get()), size));
}

// Encrypting, then reading the shares back as the window does: every share's
// block bits XOR the written key are the message, for texts and for every kind
// of picture; the answers are the messages; check and analyse find nothing
// wrong; and the files are exactly the sample generator's for these messages.
TEST_F(EncryptTest, SharesXorTheKeyGiveBackEveryMessage)
{
    PerShare<BlockGrid> expected;
    expected[1] = TextBlocks(1, "HELLO\nWORLD 1");
    expected[2] = TextBlocks(2, "grüße|aus köln");
    expected[3] = Pattern(MaxBlockCols, MaxBlockRows, 3);
    WriteBytes(Root() / "plain.pbm", PlainPbm(MaxBlockCols, MaxBlockRows, expected[3]));
    expected[4] = Pattern(13, 9, 4);
    WriteBytes(Root() / "raw.PBM", RawPbm(13, 9, expected[4]));
    // Grey on grey either side of 50 %: 127 is black, 128 white.
    expected[5] = Pattern(40, 56, 5);
    WritePng(Root() / "grey.png", 40, 56, expected[5], 1, {127}, {128});
    // Colour with transparency: opaque dark red is black, see-through black is paper.
    expected[6] = Pattern(76, 30, 6);
    WritePng(Root() / "colour.png", 76, 30, expected[6], 4, {120, 20, 20, 255}, {0, 0, 0, 0});

    const FaxkeyRun run = Run(EncryptArgs(
        "../set", {"HELLO\nWORLD 1", "grüße|aus köln", "../plain.pbm", "../raw.PBM", "../grey.png", "../colour.png"},
        {"--seed", "42", "--key", "../key.pbm", "--answers", "../answers"}));
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "");

    const BlockGrid key = ReadKey(Root() / "key.pbm");
    const auto store = LoadSet(Root() / "set");
    ASSERT_EQ(store->FaxWidth, MaxPixelCols);
    ASSERT_EQ(store->FaxHeight, MaxPixelRows);
    for (int share = 1; share <= FaxCount; ++share) {
        SCOPED_TRACE("share " + std::to_string(share));
        int wrong = 0;
        for (int c = 0; c < MaxBlockCols; ++c)
            for (int r = 0; r < MaxBlockRows; ++r)
                wrong += (store->FaxBlocks[share](c, r) != key(c, r)) != expected[share](c, r) ? 1 : 0;
        EXPECT_EQ(wrong, 0) << "blocks where share XOR key is not the message";
        EXPECT_TRUE(ReadAnswer(Root() / "answers" / ("message" + std::to_string(share) + ".png")) == expected[share]);
    }

    const auto made = std::make_unique<SampleSet>(EncryptMessages(MakeSampleKey(42), expected));
    WriteSampleSet(*made, Faxe().string());
    EXPECT_TRUE(ShareBytes(Root() / "set") == ShareBytes(Faxe())) << "the shares differ from the generator's";

    const FaxkeyRun check = Run({"check", "--faxe", "../set"});
    EXPECT_EQ(check.Status, 0);
    EXPECT_EQ(check.Out + check.Err, "");
    const FaxkeyRun analyse = Run({"analyse", "--faxe", "../set", "--all"});
    EXPECT_EQ(analyse.Status, 0);
    EXPECT_EQ(analyse.Err, "");
    EXPECT_EQ(Lines(analyse.Out).size(), std::size_t(FaxCount));
}

// One picture may be the message of several shares: it is read once per
// message and is no output, so nothing is refused.
TEST_F(EncryptTest, TheSamePictureMayBeTwoMessages)
{
    const BlockGrid pbm = Pattern(30, 20, 7);
    WriteBytes(Root() / "twice.pbm", PlainPbm(30, 20, pbm));
    const BlockGrid png = Pattern(20, 30, 8);
    WritePng(Root() / "twice.png", 20, 30, png, 1, {0}, {255});
    const FaxkeyRun run = Run(EncryptArgs(
        "../set", {"../twice.pbm", "../twice.pbm", "C", "../twice.png", "E", "../twice.png"}, {"--key", "../key.pbm"}));
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    const BlockGrid key = ReadKey(Root() / "key.pbm");
    const auto store = LoadSet(Root() / "set");
    for (const auto& [share, message] :
         {std::pair{1, &pbm}, std::pair{2, &pbm}, std::pair{4, &png}, std::pair{6, &png}}) {
        SCOPED_TRACE("share " + std::to_string(share));
        int wrong = 0;
        for (int c = 0; c < MaxBlockCols; ++c)
            for (int r = 0; r < MaxBlockRows; ++r)
                wrong += (store->FaxBlocks[share](c, r) != key(c, r)) != (*message)(c, r) ? 1 : 0;
        EXPECT_EQ(wrong, 0);
    }
}

// The sample texts under the sample seed are the sample set, byte for byte.
TEST_F(EncryptTest, SampleTextsAndSeedMakeTheSampleSet)
{
    std::vector<std::string> texts;
    for (int share = 1; share <= FaxCount; ++share)
        texts.push_back(Samples().Texts[share]);
    const FaxkeyRun run = Run(EncryptArgs("../set", texts, {"--seed=" + std::to_string(DefaultSampleSeed)}));
    ASSERT_EQ(run.Status, 0) << run.Err;
    WriteSamples();
    EXPECT_TRUE(ShareBytes(Root() / "set") == ShareBytes(Faxe())) << "the shares differ from the generator's";
}

// A seed gives its key and the same bytes every time, at the ends of its
// range as anywhere; another seed, or none, another key.
TEST_F(EncryptTest, SameSeedSameBytesOtherSeedOrNoSeedOtherKey)
{
    const auto encrypt = [this](const std::string& name, const std::vector<std::string>& options) {
        std::vector<std::string> all = options;
        all.insert(all.end(), {"--key", "../" + name + ".key"});
        const FaxkeyRun run = Run(EncryptArgs("../" + name, UserTexts, all));
        EXPECT_EQ(run.Status, 0) << run.Err;
        return ShareBytes(Root() / name) + ReadBytes(Root() / (name + ".key"));
    };
    std::vector<std::string> bySeed;
    for (const std::uint64_t seed : {std::uint64_t(7), std::uint64_t(0), ~std::uint64_t(0)}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string text = std::to_string(seed);
        const std::string first = encrypt("a" + text, {"--seed", text});
        const std::string again = encrypt("b" + text, {"--seed=" + text});
        // Compared as truth values: the files are too long to print.
        EXPECT_TRUE(first == again);
        EXPECT_TRUE(ReadKey(Root() / ("a" + text + ".key")) == MakeSampleKey(seed));
        bySeed.push_back(first);
    }
    EXPECT_EQ(bySeed[0].size(), std::size_t(FaxCount) * 17709U + ReadBytes(Root() / "a7.key").size());
    EXPECT_FALSE(bySeed[0] == bySeed[1]);
    EXPECT_FALSE(bySeed[1] == bySeed[2]);

    const std::string random1 = encrypt("d", {});
    const std::string random2 = encrypt("e", {});
    EXPECT_FALSE(random1 == random2);
    EXPECT_FALSE(random1 == bySeed[0]);

    // A key from the random source is about half black.
    const BlockGrid key = ReadKey(Root() / "d.key");
    const auto ones = std::count(key.Cells.begin(), key.Cells.end(), true);
    EXPECT_GT(ones, MaxBlockCols * MaxBlockRows * 45 / 100);
    EXPECT_LT(ones, MaxBlockCols * MaxBlockRows * 55 / 100);
}

// Grey and palette pictures mark their see-through pixels in a tRNS chunk.
// Such a pixel is paper, however dark its colour: here the background is a
// dark grey (40) or a dark palette entry that the chunk makes transparent.
TEST_F(EncryptTest, PixelsMadeTransparentByATrnsChunkArePaper)
{
    const BlockGrid greyMessage = Pattern(60, 40, 1);
    const BlockGrid paletteMessage = Pattern(76, 56, 2);
    std::vector<std::uint8_t> grey;
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            grey.push_back(greyMessage(x, y) ? 0 : 40);
    for (int y = 0; y < 56; ++y)
        for (int x = 0; x < 76; ++x)
            // Index 2, opaque white, on every fifth row of the background.
            indices.push_back(paletteMessage(x, y) ? 0 : y % 5 == 0 ? 2 : 1);
    spng_trns greyKey{};
    greyKey.gray = 40;
    WriteTrnsPng(Root() / "grey-trns.png", 60, 40, SPNG_COLOR_TYPE_GRAYSCALE, grey, {}, greyKey);
    spng_trns paletteAlpha{};
    paletteAlpha.n_type3_entries = 2;
    paletteAlpha.type3_alpha[0] = 255;
    paletteAlpha.type3_alpha[1] = 0;
    WriteTrnsPng(Root() / "palette-trns.png", 76, 56, SPNG_COLOR_TYPE_INDEXED, indices,
                 {{0, 0, 0}, {30, 30, 30}, {255, 255, 255}}, paletteAlpha);

    std::vector<std::string> messages = UserTexts;
    messages[0] = "../grey-trns.png";
    messages[1] = "../palette-trns.png";
    const FaxkeyRun run = Run(EncryptArgs("../set", messages, {"--answers", "../answers"}));
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_TRUE(ReadAnswer(Root() / "answers" / "message1.png") == greyMessage);
    EXPECT_TRUE(ReadAnswer(Root() / "answers" / "message2.png") == paletteMessage);
}

// Every refusal: its exit code, its one line naming the message, its file
// and what is wrong by how much, and nothing written. A message file that
// is no regular file is refused at once, as a share would be.
TEST_F(EncryptTest, RefusalsSayWhatIsWrongAndWriteNothing)
{
    BlockGrid black;
    WriteBytes(Root() / "wide.pbm", PlainPbm(77, 56, black));
    WriteBytes(Root() / "tall.pbm", RawPbm(76, 57, black));
    WritePng(Root() / "big.png", 100, 80, black, 1, {0}, {255});
    WriteBytes(Root() / "fake.png", "P1\n1 1\n1\n");
    WriteBytes(Root() / "fake.pbm", "\x89PNG\r\n");
    WriteBytes(Root() / "short.pbm", "P4\n16 4\n\x01");
    WriteBytes(Root() / "grey.pbm", "P2\n2 2\n255\n0 255 255 0\n");
    fs::create_directories(Root() / "folder.png");
    ASSERT_EQ(::mkfifo((Root() / "fifo.png").c_str(), 0600), 0);

    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        int Status;
        std::string Err;
    };
    const auto six = [](int share, const std::string& message) {
        std::vector<std::string> messages = UserTexts;
        messages[std::size_t(share - 1)] = message;
        return EncryptArgs("../set", messages);
    };
    const std::vector<std::string> five(UserTexts.begin(), UserTexts.end() - 1);
    std::vector<std::string> seven = UserTexts;
    seven.push_back("ONE MORE");
    const std::string gridWide = "76 blocks";
    const std::vector<Case> cases{
        {"five messages", EncryptArgs("../set", five), 2,
         "faxkey: encrypt takes six messages, not 5 (see faxkey --help)\n"},
        {"seven messages", EncryptArgs("../set", seven), 2,
         "faxkey: encrypt takes six messages, not 7 (see faxkey --help)\n"},
        {"no folder", {"encrypt"}, 2, "faxkey: encrypt needs a folder and six messages (see faxkey --help)\n"},
        {"empty folder", EncryptArgs("", UserTexts), 2,
         "faxkey: encrypt needs a folder name, not an empty one (see faxkey --help)\n"},
        {"seed not a number", EncryptArgs("../set", UserTexts, {"--seed", "x1"}), 2,
         "faxkey: --seed takes a whole number from 0 to 18446744073709551615, not 'x1' (see faxkey --help)\n"},
        {"seed negative", EncryptArgs("../set", UserTexts, {"--seed=-1"}), 2,
         "faxkey: --seed takes a whole number from 0 to 18446744073709551615, not '-1' (see faxkey --help)\n"},
        {"seed beyond 64 bits", EncryptArgs("../set", UserTexts, {"--seed", "18446744073709551616"}), 2,
         "faxkey: --seed takes a whole number from 0 to 18446744073709551615, not '18446744073709551616' (see faxkey "
         "--help)\n"},
        {"seed twice", EncryptArgs("../set", UserTexts, {"--seed", "1", "--seed", "1"}), 2,
         "faxkey: --seed given twice (see faxkey --help)\n"},
        {"key without file", EncryptArgs("../set", UserTexts, {"--key"}), 2,
         "faxkey: --key needs a value (see faxkey --help)\n"},
        {"unknown option", EncryptArgs("../set", UserTexts, {"--png", "x"}), 2,
         "faxkey: encrypt has no option '--png' (see faxkey --help)\n"},
        {"text 13 characters wide", six(2, "ABCDEFGHIJKLM"), 2,
         "faxkey: message 2: line 1 is 3 blocks too wide (77 of 74; at most 12 characters a line)\n"},
        {"second line too wide", six(5, "OK|THIS IS TOO LONG"), 2,
         "faxkey: message 5: line 2 is 21 blocks too wide (95 of 74; at most 12 characters a line)\n"},
        {"seven lines", six(3, "A|B|C|D|E|F|G"), 2,
         "faxkey: message 3: the 7 lines are 8 blocks too tall (62 of 54)\n"},
        {"character without glyph", six(1, "50%"), 2,
         "faxkey: message 1: line 1 has '%', which the font lacks (it has A to Z, Ä, Ö, Ü, ß, 0 to 9, space and . , ! "
         "? - : "
         "/ +)\n"},
        {"character beyond the font", six(6, "GRÜSSE|AUS KÖLN É"), 2,
         "faxkey: message 6: line 2 has 'É' (U+00C9), which the font lacks (it has A to Z, Ä, Ö, Ü, ß, 0 to 9, space "
         "and . "
         ", ! ? - : / +)\n"},
        {"bytes that are not UTF-8", six(4, "OK|GR\xDCN"), 2,
         "faxkey: message 4: line 2 has the byte 0xDC, which is not UTF-8 (a text is read as UTF-8)\n"},
        {"PBM one pixel too wide", six(4, "../wide.pbm"), 2,
         "faxkey: message 4: ../wide.pbm: the picture is 77 x 56 pixels; a message picture has at most 76 x 56 pixels, "
         "one per block\n"},
        {"raw PBM one pixel too tall", six(4, "../tall.pbm"), 2,
         "faxkey: message 4: ../tall.pbm: the picture is 76 x 57 pixels; a message picture has at most 76 x 56 pixels, "
         "one per block\n"},
        {"PNG too large", six(6, "../big.png"), 2,
         "faxkey: message 6: ../big.png: the picture is 100 x 80 pixels; a message picture has at most 76 x 56 pixels, "
         "one per block\n"},
        {"PNG that is not one", six(1, "../fake.png"), 2, "faxkey: message 1: ../fake.png: not a readable PNG file: "},
        {"PBM that is not one", six(1, "../fake.pbm"), 2,
         "faxkey: message 1: ../fake.pbm: not a readable PBM file: it does not begin as a bitmap (PBM) does, with P1 "
         "or "
         "P4\n"},
        {"PBM cut short", six(3, "../short.pbm"), 2,
         "faxkey: message 3: ../short.pbm: not a readable PBM file: netpbm cannot read it as a bitmap\n"},
        {"grey map named .pbm", six(5, "../grey.pbm"), 2,
         "faxkey: message 5: ../grey.pbm: not a readable PBM file: it is a grey map (PGM), not a bitmap (PBM)\n"},
        {"picture missing", six(2, "../missing.png"), 1, "faxkey: message 2: ../missing.png: File not found.\n"},
        {"picture's folder missing", six(2, "../nowhere/a.pbm"), 1,
         "faxkey: message 2: ../nowhere/a.pbm: Invalid file name.\n"},
        {"a folder named like a picture", six(6, "../folder.png"), 1,
         "faxkey: message 6: ../folder.png: I/O error 21.\n"},
        {"a FIFO named like a picture", six(3, "../fifo.png"), 1, "faxkey: message 3: ../fifo.png: I/O error 29.\n"},
    };
    const std::set<std::string> before{"work",     "faxe",      "wide.pbm", "tall.pbm",   "big.png", "fake.png",
                                       "fake.pbm", "short.pbm", "grey.pbm", "folder.png", "fifo.png"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A message that blocks would hang the test: the alarm ends it.
        const FaxkeyRun run = Run(c.Args, [] { ::alarm(20); });
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_EQ(run.Out, "");
        if (c.Err.ends_with("\n"))
            EXPECT_EQ(run.Err, c.Err);
        else
            EXPECT_TRUE(run.Err.starts_with(c.Err) && run.Err.ends_with("\n") &&
                        std::count(run.Err.begin(), run.Err.end(), '\n') == 1)
                << run.Err;
        EXPECT_EQ(Listing(Root()), before);
    }
}

TEST_F(EncryptTest, HelpDescribesEncryptAndItsOptions)
{
    const FaxkeyRun run = Run({"encrypt", "--help"});
    EXPECT_EQ(run.Status, 0);
    for (const char* part : {"encrypt DIR MESSAGE1 ... MESSAGE6 [--seed N] [--key FILE] [--answers DIR]", "--seed N",
                             "--key FILE", "--answers DIR", "at most 76 x 56 pixels"})
        EXPECT_NE(run.Out.find(part), std::string::npos) << part;
}

// A message beginning with "-" comes after "--".
TEST_F(EncryptTest, MessagesAfterDoubleDashMayBeginWithADash)
{
    std::vector<std::string> texts = UserTexts;
    texts[0] = "-1-";
    std::vector<std::string> args{"encrypt", "--seed", "3", "--"};
    args.push_back("../set");
    args.insert(args.end(), texts.begin(), texts.end());
    const FaxkeyRun run = Run(args);
    ASSERT_EQ(run.Status, 0) << run.Err;
    const auto store = LoadSet(Root() / "set");
    const BlockGrid key = MakeSampleKey(3);
    const BlockGrid message = TextBlocks(1, "-1-");
    for (int c = 0; c < MaxBlockCols; ++c)
        for (int r = 0; r < MaxBlockRows; ++r)
            ASSERT_EQ(store->FaxBlocks[1](c, r) != key(c, r), message(c, r)) << c << "," << r;
}

// The attack on a set made from six texts of a user's own works as on the
// sample set: with any reference, each share XOR the foil shows its message
// wherever no two messages are black together, and that is most of the page.
TEST_F(EncryptTest, AnalyseRecoversUserTextsAsOnTheSampleSet)
{
    const FaxkeyRun run = Run(EncryptArgs("../set", UserTexts));
    ASSERT_EQ(run.Status, 0) << run.Err;
    PerShare<BlockGrid> messages;
    for (int share = 1; share <= FaxCount; ++share)
        messages[share] = TextBlocks(share, UserTexts[std::size_t(share - 1)]);

    const FaxkeyRun analyse = Run({"analyse", "--faxe", "../set", "--all", "--png", "../pictures"});
    ASSERT_EQ(analyse.Status, 0) << analyse.Err;
    for (int reference = 1; reference <= FaxCount; ++reference) {
        const fs::path folder = Root() / "pictures" / ("ref" + std::to_string(reference));
        for (int share = 1; share <= FaxCount; ++share) {
            SCOPED_TRACE("reference " + std::to_string(reference) + ", share " + std::to_string(share));
            const DecodedPng picture = DecodePng(ReadBytes(
                folder / ("crypt" + std::to_string(share) + "_fax-folie" + std::to_string(reference) + "-sauber.png")));
            ASSERT_EQ(picture.Width, MaxBlockCols * 8);
            ASSERT_EQ(picture.Height, MaxBlockRows * 8);
            int compared = 0;
            int messageBlocks = 0;
            for (int c = 0; c < MaxBlockCols; ++c)
                for (int r = 0; r < MaxBlockRows; ++r) {
                    int black = 0;
                    for (int other = 1; other <= FaxCount; ++other)
                        black += messages[other](c, r) ? 1 : 0;
                    if (black > 1)
                        continue;
                    const bool xorBlack = picture.Black(c * 8 + 3, r * 8 + 3);
                    ASSERT_EQ(xorBlack, messages[share](c, r)) << "block " << c << "," << r;
                    ++compared;
                    messageBlocks += messages[share](c, r) ? 1 : 0;
                }
            EXPECT_GT(compared, MaxBlockCols * MaxBlockRows * 9 / 10);
            EXPECT_GT(messageBlocks, 50);
        }
    }
}

} // namespace
