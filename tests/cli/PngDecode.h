#pragma once

#include <spng.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A PNG file decoded to 8-bit RGB with libspng, whatever its own format, so
// that pictures are compared by what they show. Empty when the file is not a
// readable PNG.
struct DecodedPng {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgb;

    bool Empty() const { return Rgb.empty(); }

    // The colour at (x, y) as 0xRRGGBB.
    std::uint32_t Pixel(int x, int y) const
    {
        const std::uint8_t* p = Rgb.data() + (std::size_t(y) * std::size_t(Width) + std::size_t(x)) * 3;
        return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    }

    // Darker than middle grey, weighing the channels as Qt's qGray did.
    bool Black(int x, int y) const
    {
        const std::uint32_t c = Pixel(x, y);
        return ((c >> 16) * 11 + ((c >> 8) & 0xff) * 16 + (c & 0xff) * 5) / 32 < 128;
    }
};

inline DecodedPng DecodePng(const std::string& bytes)
{
    DecodedPng png;
    const std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> context(spng_ctx_new(0), &spng_ctx_free);
    spng_ihdr header{};
    std::size_t size = 0;
    if (!context || spng_set_png_buffer(context.get(), bytes.data(), bytes.size()) != 0 ||
        spng_get_ihdr(context.get(), &header) != 0 || spng_decoded_image_size(context.get(), SPNG_FMT_RGB8, &size) != 0)
        return png;
    std::vector<std::uint8_t> rgb(size);
    if (spng_decode_image(context.get(), rgb.data(), rgb.size(), SPNG_FMT_RGB8, 0) != 0)
        return png;
    png.Width = int(header.width);
    png.Height = int(header.height);
    png.Rgb = std::move(rgb);
    return png;
}
