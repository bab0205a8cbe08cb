// faxkey import's cost per page against the decoding of the same picture by
// Leptonica alone: a fine-mode fax (G4 TIFF, 204 x 196 dpi), a 300 dpi grey
// scan (PNG) and a phone photo (JPEG), each a whole A4 page holding one
// printed share, made by the tests' own shot of a printed page. Decoding is
// the module's own code (ImageDecoding.cpp, built in), so the pair differs
// by the reading of the share alone. A six-page fax is timed as a whole.

#include "BenchMain.h"
#include "PrintedShot.h"
#include "SampleBlocks.h"
#include "ScanReader.h"

#include "ImageDecoding.h"

#include <benchmark/benchmark.h>
#include <leptonica/allheaders.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// pixDestroy takes the address of a pointer and nulls it; here it nulls the deleter's own copy,
// which is enough because the unique_ptr is giving the pointer up anyway.
struct PixFree {
    void operator()(PIX* pix) const { pixDestroy(&pix); }
};
using PixPointer = std::unique_ptr<PIX, PixFree>;

// The limit handed to the decoder for one picture. The largest full page made here, A4 at 300 dpi,
// has 2480 x 3507 or about 8.7 million pixels, so the benchmarks stay well below it.
constexpr std::size_t MaxPixels = 64'000'000;

// The shot laid on a whole A4 sheet of `dpiX` x `dpiY`, as the scanner or
// camera frames the page, 20 mm from its top-left corner.
PixPointer WholePage(const GreyImage& shot, double dpiX, double dpiY)
{
    // 25.4 mm make an inch, and int() cuts the fraction off: at 204 x 196 dpi the sheet is 1686 x
    // 2291 pixels and the shot starts at 160, 154.
    const int width = int(210 / 25.4 * dpiX), height = int(297 / 25.4 * dpiY);
    PixPointer page(pixCreate(width, height, 8));
    // The sheet is filled with light grey first, because pixCreate leaves the pixels at 0, which
    // is black at 8 bits.
    pixSetAllArbitrary(page.get(), 235);
    const int left = int(20 / 25.4 * dpiX), top = int(20 / 25.4 * dpiY);
    // Both loops also stop at the sheet's edge, so a shot that reaches beyond the page is cut off
    // there.
    for (int y = 0; y < shot.Height && top + y < height; ++y)
        for (int x = 0; x < shot.Width && left + x < width; ++x)
            pixSetPixel(page.get(), left + x, top + y, shot.At(x, y));
    pixSetResolution(page.get(), int(dpiX), int(dpiY));
    return page;
}

// Takes over a buffer that Leptonica allocated: the content is copied into the string and the
// buffer freed, so the caller must not use `data` again.
std::string Bytes(l_uint8* data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::free(data);
    return bytes;
}

std::string FaxPage(int share)
{
    // The two subpixel sizes differ as the two resolutions do, which keeps a subpixel square on
    // paper: 4.02 pixels at 204 dpi and 3.86 at 196 dpi are both about 0.5 mm. The share number is
    // the seed, so a share's page comes out with the same noise in every run.
    const GreyImage shot = ShootPrintedShare(Samples().Shares[share], {.PixelsPerSubpixelX = 4.02,
                                                                       .PixelsPerSubpixelY = 3.86,
                                                                       .TiltDegrees = 1.2,
                                                                       .NoiseGrey = 15,
                                                                       .Specks = 40,
                                                                       .BlackAndWhite = true,
                                                                       .Seed = std::uint32_t(share)});
    PixPointer page = WholePage(shot, 204, 196);
    // G4 codes one-bit pictures only. Values below 128 become black, so the sheet's grey of 235
    // turns white.
    PixPointer fax(pixConvertTo1(page.get(), 128));
    pixSetResolution(fax.get(), 204, 196);
    l_uint8* data = nullptr;
    std::size_t size = 0;
    pixWriteMemTiff(&data, &size, fax.get(), IFF_TIFF_G4);
    return Bytes(data, size);
}

std::string SixPageFax()
{
    std::vector<PixPointer> pages;
    // The pages go in by ascending share number, so page 0 holds share 1; ImportSix relies on this
    // order when it compares.
    PIXA* all = pixaCreate(FaxCount);
    for (int share = 1; share <= FaxCount; ++share) {
        const std::string page = FaxPage(share);
        PIX* pix = pixReadMemTiff(reinterpret_cast<const l_uint8*>(page.data()), page.size(), 0);
        // L_INSERT hands the picture itself to the array, without a copy; pixaDestroy below frees
        // it with the rest.
        pixaAddPix(all, pix, L_INSERT);
    }
    l_uint8* data = nullptr;
    std::size_t size = 0;
    // Leptonica writes a multi-page TIFF only to a file.
    char name[] = "/tmp/faxe-import-bench-XXXXXX";
    // mkstemp writes the chosen name into `name`, which therefore has to be a writable array. The
    // descriptor is closed at once because Leptonica opens the file by its name.
    const int fd = ::mkstemp(name);
    if (fd >= 0) {
        ::close(fd);
        pixaWriteMultipageTiff(name, all);
        data = l_binaryRead(name, &size);
        std::remove(name);
    }
    pixaDestroy(&all);
    // Without a temporary file, or when it could not be read back, `data` is still null and the
    // result is an empty string.
    return data ? Bytes(data, size) : std::string();
}

std::string ScanPage()
{
    // At 300 dpi, 5.9 pixels are again about 0.5 mm, the subpixel size on paper that the fax page
    // has as well.
    const GreyImage shot = ShootPrintedShare(
        Samples().Shares[2],
        {.PixelsPerSubpixelX = 5.9, .PixelsPerSubpixelY = 5.9, .TiltDegrees = -0.8, .BlurPixels = 1, .NoiseGrey = 4});
    PixPointer page = WholePage(shot, 300, 300);
    l_uint8* data = nullptr;
    std::size_t size = 0;
    pixWriteMemPng(&data, &size, page.get(), 0);
    return Bytes(data, size);
}

std::string PhotoPage()
{
    const GreyImage shot = ShootPrintedShare(Samples().Shares[3], {.PixelsPerSubpixelX = 6,
                                                                   .PixelsPerSubpixelY = 6,
                                                                   .TiltDegrees = 2,
                                                                   .Slant = 0.15,
                                                                   .BlurPixels = 1,
                                                                   .NoiseGrey = 8,
                                                                   .LightFalloff = 0.4});
    // A phone frames the page closely: the shot is the photo, a little over
    // 1000 pixels across the pattern's part of the page.
    PixPointer page(pixCreate(shot.Width, shot.Height, 8));
    for (int y = 0; y < shot.Height; ++y)
        for (int x = 0; x < shot.Width; ++x)
            pixSetPixel(page.get(), x, y, shot.At(x, y));
    l_uint8* data = nullptr;
    std::size_t size = 0;
    pixWriteMemJpeg(&data, &size, page.get(), 85, 0);
    return Bytes(data, size);
}

// Pages count from 0. The problem text is dropped here, so a caller has to judge by the image or
// by what ReadScan makes of it.
GreyImage Decode(const std::string& bytes, int page)
{
    GreyImage image;
    std::string problem;
    FaxkeyImagePage(bytes, page, MaxPixels, image, problem);
    return image;
}

void DecodeOnly(benchmark::State& state, const std::string& bytes, BenchCheck& check)
{
    for (auto _ : state) {
        GreyImage image = Decode(bytes, 0);
        // Makes the decoded pixels count as used, so that the compiler can't drop the work being
        // timed.
        benchmark::DoNotOptimize(image.Pixels.data());
        check.Expect(state, image.Width > 0, "not decoded");
    }
}

// Times decoding and reading together. Subtracting the Decode figure of the same picture leaves
// the cost of reading the share and of comparing its blocks, since the comparison runs inside the
// timed loop too.
void Import(benchmark::State& state, const std::string& bytes, int share, BenchCheck& check)
{
    for (auto _ : state) {
        const GreyImage image = Decode(bytes, 0);
        // A refused scan is recorded as a wrong result with the refusal's own text, and the
        // remaining benchmarks can still run.
        try {
            const ScanReading reading = ReadScan(image);
            check.Expect(state, reading.Bits == BitsOf(Samples().Shares[share]), "blocks read wrong");
        } catch (const ScanRefusal& refusal) {
            check.Expect(state, false, refusal.what());
        }
    }
}

void ImportSix(benchmark::State& state, const std::string& bytes, BenchCheck& check)
{
    for (auto _ : state) {
        int pages = 0;
        std::string problem;
        // Counting the pages is part of the time measured, as is decoding each page from the whole
        // file's bytes.
        FaxkeyImagePages(bytes, MaxPixels, pages, problem);
        check.Expect(state, pages == FaxCount, "not six pages");
        for (int page = 0; page < pages; ++page) {
            const ScanReading reading = ReadScan(Decode(bytes, page));
            // Page 0 is compared with share 1, page 5 with share 6.
            check.Expect(state, reading.Bits == BitsOf(Samples().Shares[page + 1]), "blocks read wrong");
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Comes before the pictures are made, so that a mistyped argument ends the program without
    // that work.
    if (!TakeBenchmarkArguments(argc, argv))
        return 2;
    BenchCheck check;
    struct Kind {
        const char* Name;
        std::string Bytes;
        int Share;
    };
    // The pictures are made once, ahead of all timing. The benchmarks registered below keep
    // references to these entries and run later, inside RunBenchmarks, so the vector must not be
    // changed or go away before then.
    static const std::vector<Kind> kinds{
        {"fine-fax", FaxPage(1), 1}, {"scan-300dpi", ScanPage(), 2}, {"photo", PhotoPage(), 3}};
    for (const Kind& kind : kinds) {
        benchmark::RegisterBenchmark((std::string("Decode/") + kind.Name).c_str(), [&kind,
                                                                                    &check](benchmark::State& state) {
            DecodeOnly(state, kind.Bytes, check);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Import/") + kind.Name).c_str(), [&kind,
                                                                                    &check](benchmark::State& state) {
            Import(state, kind.Bytes, kind.Share, check);
        })->Unit(benchmark::kMillisecond);
    }
    // Being static, it is used in the lambda without a capture and outlives the run; `check` is
    // captured by reference and lives until main returns.
    static const std::string six = SixPageFax();
    benchmark::RegisterBenchmark("Import/six-page-fax", [&check](benchmark::State& state) {
        ImportSix(state, six, check);
    })->Unit(benchmark::kMillisecond);
    return RunBenchmarks(check);
}
