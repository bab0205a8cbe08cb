#include "PngMessage.h"

#include <spng.h>

#include <memory>
#include <vector>

namespace {

struct ContextFree {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

// A pixel is black when it is darker than 50 % grey, its colour weighed as
// the eye does and laid on white paper as far as it is transparent.
bool IsBlack(const unsigned char* rgba)
{
    const unsigned grey = (299U * rgba[0] + 587U * rgba[1] + 114U * rgba[2]) / 1000U;
    const unsigned onPaper = (grey * rgba[3] + 255U * (255U - rgba[3])) / 255U;
    return 2 * onPaper < 255U;
}

} // namespace

void FaxkeyReadPngPicture(std::FILE* file, MessagePicture& picture)
{
    const std::unique_ptr<spng_ctx, ContextFree> context(spng_ctx_new(0));
    spng_ihdr header{};
    int error = context ? spng_set_png_file(context.get(), file) : SPNG_EMEM;
    // The picture is at most 76 x 56 pixels: a megabyte is plenty for any
    // chunk, and a file claiming more is not spent memory on.
    if (error == 0)
        error = spng_set_chunk_limits(context.get(), std::size_t(1) << 20, std::size_t(1) << 22);
    if (error == 0)
        error = spng_get_ihdr(context.get(), &header);
    if (error != 0) {
        picture.Problem = spng_strerror(error);
        return;
    }
    picture.Width = header.width;
    picture.Height = header.height;
    if (header.width > std::uint32_t(MaxBlockCols) || header.height > std::uint32_t(MaxBlockRows))
        return;

    std::size_t size = 0;
    error = spng_decoded_image_size(context.get(), SPNG_FMT_RGBA8, &size);
    std::vector<unsigned char> rgba(size);
    if (error == 0)
        error = spng_decode_image(context.get(), rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    if (error != 0) {
        picture.Problem = spng_strerror(error);
        return;
    }
    for (std::uint32_t y = 0; y < header.height; ++y)
        for (std::uint32_t x = 0; x < header.width; ++x)
            picture.Black(int(x), int(y)) = IsBlack(&rgba[4 * (std::size_t(y) * header.width + x)]);
}
