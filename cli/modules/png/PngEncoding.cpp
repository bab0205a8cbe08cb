#include "PngEncoding.h"

#include <spng.h>

#include <cstdlib>
#include <memory>

namespace {

// Every row of a picture repeats three or seven times: the "up" filter turns
// the repeats into zeros and run-length deflate packs them. On the sample
// set's 26 pictures (bench/faxe-png-bench) this took as long as zlib's
// fastest level without filters and gave files a quarter smaller (53 kB);
// level 6 was five times slower for 27 % less, trying all filters four times
// slower, no compression three times faster but 1.2 MB.
constexpr int CompressionLevel = 1;
constexpr int RunLengthOnly = 3; // zlib's Z_RLE

struct ContextFree {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

} // namespace

bool StartPngEncoding(spng_ctx* png, const PngPicture& picture)
{
    if (picture.Palette.empty() || picture.Palette.size() > 256)
        return false;
    spng_ihdr header{};
    header.width = std::uint32_t(picture.Width);
    header.height = std::uint32_t(picture.Height);
    header.bit_depth = std::uint8_t(picture.BitDepth);
    header.color_type = SPNG_COLOR_TYPE_INDEXED;
    spng_plte palette{};
    palette.n_entries = std::uint32_t(picture.Palette.size());
    for (std::size_t i = 0; i < picture.Palette.size(); ++i)
        palette.entries[i] = {picture.Palette[i][0], picture.Palette[i][1], picture.Palette[i][2], 0};

    return spng_set_option(png, SPNG_ENCODE_TO_BUFFER, 1) == 0 && spng_set_ihdr(png, &header) == 0 &&
           spng_set_plte(png, &palette) == 0;
}

bool FaxkeyEncodePng(const PngPicture& picture, std::string& bytes)
{
    const std::unique_ptr<spng_ctx, ContextFree> context(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!context)
        return false;

    spng_ctx* png = context.get();
    if (!StartPngEncoding(png, picture) || spng_set_option(png, SPNG_IMG_COMPRESSION_LEVEL, CompressionLevel) != 0 ||
        spng_set_option(png, SPNG_IMG_COMPRESSION_STRATEGY, RunLengthOnly) != 0 ||
        spng_set_option(png, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_UP) != 0 ||
        spng_encode_image(png, picture.Pixels.data(), picture.Pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0)
        return false;

    std::size_t size = 0;
    int error = 0;
    const std::unique_ptr<void, decltype(&std::free)> encoded(spng_get_png_buffer(png, &size, &error), &std::free);
    if (!encoded || error != 0)
        return false;
    bytes.assign(static_cast<const char*>(encoded.get()), size);
    return true;
}
