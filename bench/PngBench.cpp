// faxkey's pictures of the sample set (reference 1, 26 pictures) encoded
// into memory by libspng and by libpng, at several deflate levels, with and
// without row filters: the time for the whole set and its size in bytes.
// Chose the library and the setting faxkey's PngFile uses.

#include "BenchMain.h"
#include "SampleFolder.h"

#include "Analyse.h"
#include "AnalysisPictures.h"
#include "PngEncoding.h"
#include "PngFile.h"
#include "ShareLoading.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <spng.h>

#include <csetjmp>
#include <memory>
#include <string>
#include <vector>

namespace {

using Pictures = std::vector<PngPicture>;

std::unique_ptr<FaxStore> SampleAnalysis()
{
    auto store = std::make_unique<FaxStore>();
    store->RefFax = 1;
    LoadShares(*store, [] {});
    MakeFoil(*store, 1, ".");
    return store;
}

Pictures SamplePictures()
{
    Pictures pictures;
    const auto store = SampleAnalysis();
    for (const AnalysisPicture& picture : AnalysisPictureTable(store->RefFax))
        pictures.push_back(picture.Draw(*store));
    return pictures;
}

// Row filters: none, "up" on every row (a row repeating the one above becomes
// zeros), or the encoder's choice per row among all five.
enum Filters { NoFilter, UpFilter, AllFilters };

std::size_t SpngEncode(const PngPicture& picture, int level, int filters, int strategy)
{
    spng_ctx* png = spng_ctx_new(SPNG_CTX_ENCODER);
    StartPngEncoding(png, picture);
    spng_set_option(png, SPNG_IMG_COMPRESSION_LEVEL, level);
    spng_set_option(png, SPNG_IMG_COMPRESSION_STRATEGY, strategy);
    spng_set_option(png, SPNG_FILTER_CHOICE,
                    filters == AllFilters ? SPNG_FILTER_CHOICE_ALL
                    : filters == UpFilter ? SPNG_FILTER_CHOICE_UP
                                          : SPNG_DISABLE_FILTERING);
    std::size_t size = 0;
    if (spng_encode_image(png, picture.Pixels.data(), picture.Pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) == 0) {
        int error = 0;
        void* bytes = spng_get_png_buffer(png, &size, &error);
        std::free(bytes);
        if (error != 0)
            size = 0;
    }
    spng_ctx_free(png);
    return size;
}

void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp)
{
}

std::size_t LibpngEncode(const PngPicture& picture, int level, int filters, int strategy)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return 0;
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, png_uint_32(picture.Width), png_uint_32(picture.Height), picture.BitDepth,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours;
    for (const PngColour& c : picture.Palette)
        colours.push_back({c[0], c[1], c[2]});
    png_set_PLTE(png, info, colours.data(), int(colours.size()));
    png_set_compression_level(png, level);
    png_set_compression_strategy(png, strategy);
    png_set_filter(png, PNG_FILTER_TYPE_BASE,
                   filters == AllFilters ? PNG_ALL_FILTERS
                   : filters == UpFilter ? PNG_FILTER_UP
                                         : PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < picture.Height; ++y)
        png_write_row(png, picture.Row(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out.size();
}

using Encoder = std::size_t (*)(const PngPicture&, int level, int filters, int strategy);

void EncodeAll(benchmark::State& state, const Pictures& pictures, BenchCheck& check, Encoder encode)
{
    const int level = int(state.range(0));
    const int filters = int(state.range(1));
    const int strategy = int(state.range(2));
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const PngPicture& picture : pictures)
            bytes += encode(picture, level, filters, strategy);
        benchmark::DoNotOptimize(bytes);
    }
    check.Expect(state, bytes > 0, "encoding failed");
    state.counters["bytes"] = double(bytes);
}

// faxkey's own encoder, as a run calls it: each picture on its own.
void EncodeAllAsFaxkey(benchmark::State& state, const Pictures& pictures, BenchCheck& check)
{
    std::size_t bytes = 0;
    bool encoded = true;
    for (auto _ : state) {
        bytes = 0;
        std::string file;
        for (const PngPicture& picture : pictures) {
            encoded = FaxkeyEncodePng(picture, file) && encoded;
            bytes += file.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    check.Expect(state, encoded && bytes > 0, "encoding failed");
    state.counters["bytes"] = double(bytes);
}

// What faxkey does before writing: drawing the pictures from the store.
void DrawAll(benchmark::State& state, BenchCheck& check)
{
    const auto store = SampleAnalysis();
    std::size_t count = 0;
    for (auto _ : state) {
        count = 0;
        for (const AnalysisPicture& picture : AnalysisPictureTable(store->RefFax)) {
            benchmark::DoNotOptimize(picture.Draw(*store).Pixels.data());
            ++count;
        }
    }
    check.Expect(state, count == 26, "wrong number of pictures");
}

} // namespace

int main(int argc, char** argv)
{
    if (!TakeBenchmarkArguments(argc, argv))
        return 2;

    const SampleFolder folder;
    const Pictures pictures = SamplePictures();
    BenchCheck check;
    benchmark::RegisterBenchmark("DrawPictures", [&check](benchmark::State& state) {
        DrawAll(state, check);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("EncodeAll/faxkey", [&pictures, &check](benchmark::State& state) {
        EncodeAllAsFaxkey(state, pictures, check);
    })->Unit(benchmark::kMicrosecond);
    for (const auto& [name, encode] : {std::pair<const char*, Encoder>{"EncodeAll/spng", SpngEncode},
                                       std::pair<const char*, Encoder>{"EncodeAll/libpng", LibpngEncode}}) {
        const Encoder run = encode;
        benchmark::RegisterBenchmark(
            name, [&pictures, &check, run](benchmark::State& state) { EncodeAll(state, pictures, check, run); })
            // Strategy 0 is zlib's default, 3 run-length only (Z_RLE).
            ->ArgsProduct({{0, 1, 3, 6, 9}, {NoFilter, UpFilter, AllFilters}, {0, 3}})
            ->ArgNames({"level", "filters", "strategy"})
            ->Unit(benchmark::kMicrosecond);
    }
    return RunBenchmarks(check);
}
