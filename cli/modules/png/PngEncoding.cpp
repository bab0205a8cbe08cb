#include "PngEncoding.h"

#include <spng.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <vector>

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

namespace {

// A picture of 8 bits a pixel whose palette fits 4 bits is stored so: the
// count picture, with half the bytes to filter and compress, the same
// colours decoded. Its rows of 4 bits a pixel, or nothing.
std::optional<std::vector<std::uint8_t>> AsFourBits(const PngPicture& picture)
{
    if (picture.BitDepth != 8 || picture.Palette.size() > 16)
        return std::nullopt;
    const std::size_t rowBytes = (std::size_t(picture.Width) * 4 + 7) / 8;
    std::vector<std::uint8_t> packed(rowBytes * std::size_t(picture.Height), 0);
    std::uint8_t every = 0;
    for (int y = 0; y < picture.Height; ++y) {
        const std::uint8_t* from = picture.Row(y);
        std::uint8_t* to = packed.data() + std::size_t(y) * rowBytes;
        // Two pixels a byte, each byte written once.
        const int pairs = picture.Width / 2;
        for (int i = 0; i < pairs; ++i) {
            every |= std::uint8_t(from[2 * i] | from[2 * i + 1]);
            to[i] = std::uint8_t(from[2 * i] << 4 | (from[2 * i + 1] & 15));
        }
        if (picture.Width % 2 != 0) {
            every |= from[picture.Width - 1];
            to[pairs] = std::uint8_t(from[picture.Width - 1] << 4);
        }
    }
    if (every >= 16)
        return std::nullopt;
    return packed;
}

// As FaxkeyEncodePng, but raising std::bad_alloc without memory.
bool Encode(const PngPicture& picture, std::string& bytes)
{
    // The count picture's few colours take 4 bits a pixel: half the bytes to
    // filter and compress, the same colours decoded.
    const std::optional<std::vector<std::uint8_t>> packed = AsFourBits(picture);
    std::optional<PngPicture> fourBits;
    if (packed) {
        fourBits = picture;
        fourBits->BitDepth = 4;
        fourBits->Pixels = *packed;
    }
    const PngPicture& stored = fourBits ? *fourBits : picture;

    const std::unique_ptr<spng_ctx, ContextFree> context(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!context)
        return false;
    spng_ctx* png = context.get();
    if (!StartPngEncoding(png, stored) || spng_set_option(png, SPNG_IMG_COMPRESSION_LEVEL, CompressionLevel) != 0 ||
        spng_set_option(png, SPNG_IMG_COMPRESSION_STRATEGY, RunLengthOnly) != 0 ||
        spng_set_option(png, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_UP) != 0 ||
        spng_encode_image(png, stored.Pixels.data(), stored.Pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0)
        return false;

    std::size_t size = 0;
    int error = 0;
    const std::unique_ptr<void, decltype(&std::free)> encoded(spng_get_png_buffer(png, &size, &error), &std::free);
    if (!encoded || error != 0)
        return false;
    bytes.assign(static_cast<const char*>(encoded.get()), size);
    return true;
}

} // namespace

bool FaxkeyEncodePng(const PngPicture& picture, std::string& bytes)
{
    // No exception leaves the module: without memory the picture is refused.
    try {
        return Encode(picture, bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
}
