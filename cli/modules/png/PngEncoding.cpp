#include "PngEncoding.h"

#include <spng.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// Every row of a picture repeats three or seven times: the "up" filter turns
// the repeats into zeros and run-length deflate packs them. On the sample
// set's 26 pictures (bench/faxe-png-bench) this took as long as zlib's
// fastest level without filters and gave files a quarter smaller (53 kB);
// level 6 was five times slower for 27 % less, trying all filters four times
// slower, no compression three times faster but 1.2 MB.
constexpr int CompressionLevel = 1;
constexpr int RunLengthOnly = Z_RLE;
// zlib's usual 32 KiB window: a smaller one would do for run lengths, but
// zlib then moves the window and its hash table every few hundred bytes,
// which made the pictures ten times slower.
constexpr int WindowBits = 15;
constexpr std::uint8_t UpFilter = 2;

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

void PutBigEndian(std::string& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += char((value >> shift) & 0xff);
}

// A chunk: its length, type and data, and the CRC of type and data.
void PutChunk(std::string& bytes, const char* type, std::string_view data)
{
    PutBigEndian(bytes, std::uint32_t(data.size()));
    const std::size_t typeAt = bytes.size();
    bytes.append(type, 4);
    bytes.append(data);
    const auto* crcOf = reinterpret_cast<const Bytef*>(bytes.data() + typeAt);
    PutBigEndian(bytes, std::uint32_t(crc32_z(0, crcOf, 4 + data.size())));
}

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

} // namespace

// One deflate stream and one set of buffers for every picture of a run:
// zlib's state is some 256 KiB, which the C library would hand back to the
// kernel after each picture and fault in again for the next.
class FaxkeyPngEncoder {
public:
    FaxkeyPngEncoder()
    {
        ready_ = deflateInit2(&stream_, CompressionLevel, Z_DEFLATED, WindowBits, 8, RunLengthOnly) == Z_OK;
    }
    ~FaxkeyPngEncoder()
    {
        if (ready_)
            deflateEnd(&stream_);
    }
    FaxkeyPngEncoder(const FaxkeyPngEncoder&) = delete;
    FaxkeyPngEncoder& operator=(const FaxkeyPngEncoder&) = delete;

    bool Encode(const PngPicture& picture, std::string& bytes);

private:
    z_stream stream_{};
    bool ready_ = false;
    std::string filtered_;
    std::string compressed_;
};

bool FaxkeyPngEncoder::Encode(const PngPicture& picture, std::string& bytes)
{
    if (!ready_ || picture.Width <= 0 || picture.Height <= 0 || picture.Palette.empty() ||
        picture.Palette.size() > 256 || (picture.BitDepth != 1 && picture.BitDepth != 8) ||
        picture.Palette.size() > (std::size_t(1) << picture.BitDepth) ||
        picture.Pixels.size() != picture.RowBytes() * std::size_t(picture.Height))
        return false;
    const std::optional<std::vector<std::uint8_t>> packed = AsFourBits(picture);
    const int bitDepth = packed ? 4 : picture.BitDepth;
    const std::size_t rowBytes = packed ? packed->size() / std::size_t(picture.Height) : picture.RowBytes();
    const std::uint8_t* pixels = packed ? packed->data() : picture.Pixels.data();

    // Each row as the "up" filter stores it, after its filter byte: the
    // difference to the row above, all zeros where a row repeats (most do).
    filtered_.assign((rowBytes + 1) * std::size_t(picture.Height), '\0');
    for (int y = 0; y < picture.Height; ++y) {
        auto* out = reinterpret_cast<std::uint8_t*>(filtered_.data()) + std::size_t(y) * (rowBytes + 1);
        const std::uint8_t* row = pixels + std::size_t(y) * rowBytes;
        out[0] = UpFilter;
        if (y == 0) {
            std::memcpy(out + 1, row, rowBytes);
            continue;
        }
        const std::uint8_t* above = row - rowBytes;
        if (std::memcmp(row, above, rowBytes) == 0)
            continue;
        for (std::size_t i = 0; i < rowBytes; ++i)
            out[1 + i] = std::uint8_t(row[i] - above[i]);
    }

    if (deflateReset(&stream_) != Z_OK)
        return false;
    compressed_.resize(deflateBound(&stream_, uLong(filtered_.size())));
    stream_.next_in = reinterpret_cast<Bytef*>(filtered_.data());
    stream_.avail_in = uInt(filtered_.size());
    stream_.next_out = reinterpret_cast<Bytef*>(compressed_.data());
    stream_.avail_out = uInt(compressed_.size());
    if (deflate(&stream_, Z_FINISH) != Z_STREAM_END)
        return false;

    std::string header;
    PutBigEndian(header, std::uint32_t(picture.Width));
    PutBigEndian(header, std::uint32_t(picture.Height));
    header += char(bitDepth);
    header += char(3); // palette colours
    header += std::string(3, '\0'); // deflate, adaptive filtering, no interlace
    std::string palette;
    for (const PngColour& colour : picture.Palette)
        palette.append({char(colour[0]), char(colour[1]), char(colour[2])});

    bytes.assign("\x89PNG\r\n\x1a\n", 8);
    PutChunk(bytes, "IHDR", header);
    PutChunk(bytes, "PLTE", palette);
    PutChunk(bytes, "IDAT", std::string_view(compressed_.data(), stream_.total_out));
    PutChunk(bytes, "IEND", {});
    return true;
}

bool FaxkeyEncodePng(const PngPicture& picture, std::string& bytes)
{
    FaxkeyPngEncoder encoder;
    return encoder.Encode(picture, bytes);
}

FaxkeyPngEncoder* FaxkeyPngEncoderNew()
{
    return new (std::nothrow) FaxkeyPngEncoder;
}

bool FaxkeyPngEncoderEncode(FaxkeyPngEncoder* encoder, const PngPicture& picture, std::string& bytes)
{
    try {
        return encoder && encoder->Encode(picture, bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void FaxkeyPngEncoderFree(FaxkeyPngEncoder* encoder)
{
    delete encoder;
}
