// Shares read back from pictures of their printed page: faxes, scans and
// photos made by the tests' own code (PrintedShot.h), every kind measured by
// the blocks read wrong against the share that was printed.

#include "PrintedShot.h"
#include "SampleBlocks.h"
#include "ScanReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

int WrongBlocks(const BlockGrid& read, const BlockGrid& printed)
{
    int wrong = 0;
    for (int c = 0; c < MaxBlockCols; ++c)
        for (int r = 0; r < MaxBlockRows; ++r)
            wrong += read(c, r) != printed(c, r);
    return wrong;
}

struct ShotCase {
    const char* Name;
    ShotSettings Shot;
};

// Pixels per subpixel at a subpixel of 0.5 mm: a fine-mode fax is 204 x 196
// dots per inch (4.0 x 3.9), a standard-mode one 204 x 98 (4.0 x 1.9), a
// 300 dpi scan 5.9, a phone photo of the page about 3.
const ShotCase Cases[] = {
    {"clean 300 dpi scan", {.PixelsPerSubpixelX = 5.9, .PixelsPerSubpixelY = 5.9}},
    {"300 dpi grey scan of a bare print, tilted",
     {.PixelsPerSubpixelX = 5.9,
      .PixelsPerSubpixelY = 5.9,
      .TiltDegrees = -2.5,
      .BlurPixels = 1,
      .NoiseGrey = 8,
      .Marks = false}},
    {"fine-mode fax, tilted, specked",
     {.PixelsPerSubpixelX = 4.0,
      .PixelsPerSubpixelY = 3.9,
      .TiltDegrees = 1.5,
      .BlurPixels = 1,
      .NoiseGrey = 20,
      .Specks = 60,
      .BlackAndWhite = true,
      .Seed = 2}},
    {"standard-mode fax, 204 x 98 dpi",
     {.PixelsPerSubpixelX = 4.0,
      .PixelsPerSubpixelY = 1.93,
      .TiltDegrees = -1,
      .NoiseGrey = 15,
      .Specks = 30,
      .BlackAndWhite = true,
      .Seed = 3}},
    {"scan with streaks of a dirty glass",
     {.PixelsPerSubpixelX = 4, .PixelsPerSubpixelY = 4, .TiltDegrees = 0.7, .BlurPixels = 1, .Streaks = 6, .Seed = 4}},
    {"upside down, told by the caption",
     {.PixelsPerSubpixelX = 3.5,
      .PixelsPerSubpixelY = 3.5,
      .TiltDegrees = 3,
      .TurnDegrees = 180,
      .NoiseGrey = 6,
      .Seed = 5}},
    {"turned by a quarter",
     {.PixelsPerSubpixelX = 3, .PixelsPerSubpixelY = 3, .TiltDegrees = -4, .TurnDegrees = 90, .Seed = 6}},
    {"turned by three quarters", {.PixelsPerSubpixelX = 3, .PixelsPerSubpixelY = 3, .TurnDegrees = 270, .Seed = 7}},
    {"tilted by 5 degrees", {.PixelsPerSubpixelX = 3, .PixelsPerSubpixelY = 3, .TiltDegrees = 5, .Seed = 8}},
    {"phone photo: perspective, uneven light, blur, noise",
     {.PixelsPerSubpixelX = 3.2,
      .PixelsPerSubpixelY = 3.2,
      .TiltDegrees = 2,
      .Slant = 0.15,
      .BlurPixels = 1,
      .NoiseGrey = 10,
      .LightFalloff = 0.45,
      .Seed = 9}},
    {"photo at a steep angle",
     {.PixelsPerSubpixelX = 3.5,
      .PixelsPerSubpixelY = 3.5,
      .TiltDegrees = -3,
      .Slant = 0.35,
      .BlurPixels = 1,
      .NoiseGrey = 8,
      .LightFalloff = 0.3,
      .Seed = 11}},
    {"coarse fax of a streaked scan, heavily specked",
     {.PixelsPerSubpixelX = 2.5,
      .PixelsPerSubpixelY = 2.5,
      .TiltDegrees = -1.5,
      .NoiseGrey = 20,
      .Specks = 120,
      .Streaks = 3,
      .BlackAndWhite = true,
      .Seed = 12}},
    {"the least resolution, 1.5 pixels per subpixel",
     {.PixelsPerSubpixelX = 1.5, .PixelsPerSubpixelY = 1.5, .TiltDegrees = 0.5, .NoiseGrey = 5, .Seed = 10}},
};

class ScanReaderKinds : public testing::TestWithParam<ShotCase> { };

TEST_P(ScanReaderKinds, EveryBlockComesBack)
{
    const ShotCase& shot = GetParam();
    const int share = 1 + int(shot.Shot.Seed % FaxCount);
    const PixelGrid& printed = Samples().Shares[share];
    const GreyImage image = ShootPrintedShare(printed, shot.Shot);
    ScanReading reading;
    ASSERT_NO_THROW(reading = ReadScan(image)) << shot.Name;
    const int wrong = WrongBlocks(reading.Bits, BitsOf(printed));
    // The measure, in the test log: wrong and unsure blocks of 4256.
    std::printf("%-52s %dx%d pixels: %d wrong, %d unsure, grid %.2f x %.2f, tilt %.1f, turn %d\n", shot.Name,
                image.Width, image.Height, wrong, reading.UnsureBlocks, reading.PixelsAcross, reading.PixelsDown,
                reading.TiltDegrees, reading.TurnDegrees);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(reading.Pixels, printed) << "every block drawn as the clean diagonal of its bit";
    EXPECT_NEAR(reading.PixelsAcross, shot.Shot.PixelsPerSubpixelX, 0.1 * shot.Shot.PixelsPerSubpixelX);
    if (shot.Shot.Slant == 0) {
        EXPECT_NEAR(reading.TiltDegrees, shot.Shot.TiltDegrees, 0.5);
    }
    EXPECT_EQ(reading.TurnDegrees, (shot.Shot.TurnDegrees + 360) % 360);
    EXPECT_EQ(reading.Turn, shot.Shot.Marks ? TurnFrom::Caption : TurnFrom::Assumed);
}

INSTANTIATE_TEST_SUITE_P(Pictures, ScanReaderKinds, testing::ValuesIn(Cases), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.Name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

// Bare prints without a caption: each read as it lies, then the ones upside
// down turned back by how well they agree with the others.
TEST(ScanReaderTurns, BarePrintsUpsideDownAreTurnedByPlausibility)
{
    std::vector<ScanReading> readings;
    for (int share = 1; share <= FaxCount; ++share) {
        const ShotSettings shot{.PixelsPerSubpixelX = 3,
                                .PixelsPerSubpixelY = 3,
                                .TiltDegrees = 1,
                                .TurnDegrees = share % 2 == 0 ? 180 : 0,
                                .Marks = false,
                                .Seed = std::uint32_t(share)};
        readings.push_back(ReadScan(ShootPrintedShare(Samples().Shares[share], shot)));
        EXPECT_EQ(readings.back().Turn, TurnFrom::Assumed);
    }
    // Upside down, a share lies on the paper the same way up as upright:
    // without the caption the reader cannot tell.
    EXPECT_NE(readings[1].Bits, BitsOf(Samples().Shares[2]));
    std::vector<ScanReading*> all;
    for (ScanReading& reading : readings)
        all.push_back(&reading);
    ChooseTurnsByPlausibility(all);
    for (int share = 1; share <= FaxCount; ++share) {
        SCOPED_TRACE(share);
        const ScanReading& reading = readings[std::size_t(share - 1)];
        EXPECT_EQ(WrongBlocks(reading.Bits, BitsOf(Samples().Shares[share])), 0);
        EXPECT_EQ(reading.Pixels, Samples().Shares[share]);
        // The first is the one the others are turned to agree with.
        EXPECT_EQ(reading.Turn, share == 1 ? TurnFrom::Assumed : TurnFrom::Plausibility);
    }
}

// A share read with its caption keeps its turn, and one alone has nothing to
// be compared with.
TEST(ScanReaderTurns, KnownTurnsAndASingleShareStayAsRead)
{
    ScanReading captioned = ReadScan(ShootPrintedShare(Samples().Shares[1], {.TurnDegrees = 180}));
    ScanReading bare = ReadScan(ShootPrintedShare(Samples().Shares[2], {.Marks = false}));
    const BlockGrid bareBits = bare.Bits;
    ChooseTurnsByPlausibility({&bare});
    EXPECT_EQ(bare.Bits, bareBits);
    EXPECT_EQ(bare.Turn, TurnFrom::Assumed);
    ChooseTurnsByPlausibility({&captioned, &bare});
    EXPECT_EQ(captioned.Turn, TurnFrom::Caption);
    EXPECT_EQ(WrongBlocks(captioned.Bits, BitsOf(Samples().Shares[1])), 0);
    EXPECT_EQ(WrongBlocks(bare.Bits, BitsOf(Samples().Shares[2])), 0);
}

// A block smudged until its two diagonals are alike is marked unsure, and
// only such blocks are.
TEST(ScanReaderUnsure, ASmudgedBlockIsMarkedUnsure)
{
    GreyImage image = ShootPrintedShare(Samples().Shares[3], {.PixelsPerSubpixelX = 4, .PixelsPerSubpixelY = 4});
    const ScanReading clean = ReadScan(image);
    ASSERT_EQ(clean.UnsureBlocks, 0);
    // Block (10, 20) painted mid grey, a splash of ink over it.
    const Point from = clean.Grid.Map(20, 40), to = clean.Grid.Map(22, 42);
    for (int y = int(from.Y) - 1; y <= int(to.Y) + 1; ++y)
        for (int x = int(from.X) - 1; x <= int(to.X) + 1; ++x)
            image.Pixels[std::size_t(y) * std::size_t(image.Width) + std::size_t(x)] = 120;
    const ScanReading smudged = ReadScan(image);
    EXPECT_TRUE(smudged.Unsure(10, 20));
    EXPECT_GE(smudged.UnsureBlocks, 1);
    EXPECT_LE(smudged.UnsureBlocks, 9) << "only the block and its nearest neighbours";
    EXPECT_EQ(WrongBlocks(smudged.Bits, BitsOf(Samples().Shares[3])) - (smudged.Bits(10, 20) != clean.Bits(10, 20)), 0);
}

// A picture blurred past reading at its resolution: most of the blocks read
// wrong are marked unsure, so the note says where not to trust it.
TEST(ScanReaderUnsure, WhereThePictureIsTooPoorTheWrongBlocksAreMarkedUnsure)
{
    const PixelGrid& printed = Samples().Shares[4];
    const ScanReading reading = ReadScan(ShootPrintedShare(printed, {.PixelsPerSubpixelX = 2.5,
                                                                     .PixelsPerSubpixelY = 2.5,
                                                                     .TiltDegrees = -1.5,
                                                                     .BlurPixels = 1,
                                                                     .NoiseGrey = 25,
                                                                     .Specks = 120,
                                                                     .BlackAndWhite = true,
                                                                     .Seed = 12}));
    const BlockGrid bits = BitsOf(printed);
    int wrong = 0, wrongButSure = 0;
    for (int c = 0; c < MaxBlockCols; ++c)
        for (int r = 0; r < MaxBlockRows; ++r)
            if (reading.Bits(c, r) != bits(c, r)) {
                ++wrong;
                wrongButSure += !reading.Unsure(c, r);
            }
    std::printf("too poor a picture: %d wrong, %d of them not marked unsure, %d unsure\n", wrong, wrongButSure,
                reading.UnsureBlocks);
    EXPECT_GT(wrong, 0) << "the case no longer shows what it is for";
    EXPECT_LE(wrongButSure, wrong / 2);
}

// Pictures with no share, or two, or too small a one, are refused.
TEST(ScanReaderRefusals, PicturesWithoutOneShareAreRefused)
{
    GreyImage blank{.Width = 600, .Height = 500, .Pixels = std::vector<std::uint8_t>(600 * 500, 240)};
    EXPECT_THROW(ReadScan(blank), ScanRefusal);

    GreyImage noise = blank;
    std::mt19937 random(1);
    for (std::uint8_t& p : noise.Pixels)
        p = random() % 2 ? 0 : 255;
    EXPECT_THROW(ReadScan(noise), ScanRefusal);

    // A black rectangle of a share's shape: no blocks in it.
    GreyImage slab = blank;
    for (int y = 100; y < 100 + 224; ++y)
        for (int x = 100; x < 100 + 304; ++x)
            slab.Pixels[std::size_t(y) * 600 + std::size_t(x)] = 20;
    EXPECT_THROW(ReadScan(slab), ScanRefusal);

    // Two shares side by side.
    const GreyImage one = ShootPrintedShare(Samples().Shares[1], {.PixelsPerSubpixelX = 2, .PixelsPerSubpixelY = 2});
    GreyImage two{.Width = one.Width * 2, .Height = one.Height, .Pixels = {}};
    two.Pixels.resize(std::size_t(two.Width) * std::size_t(two.Height));
    for (int y = 0; y < one.Height; ++y)
        for (int x = 0; x < two.Width; ++x)
            two.Pixels[std::size_t(y) * std::size_t(two.Width) + std::size_t(x)] = one.At(x % one.Width, y);
    try {
        ReadScan(two);
        ADD_FAILURE() << "two shares read as one";
    } catch (const ScanRefusal& refusal) {
        EXPECT_NE(std::string(refusal.what()).find("two"), std::string::npos) << refusal.what();
    }

    // Below a subpixel per pixel the blocks are gone.
    EXPECT_THROW(
        ReadScan(ShootPrintedShare(Samples().Shares[1], {.PixelsPerSubpixelX = 0.9, .PixelsPerSubpixelY = 0.9})),
        ScanRefusal);
    EXPECT_THROW(ReadScan(GreyImage{}), ScanRefusal);
}

} // namespace
