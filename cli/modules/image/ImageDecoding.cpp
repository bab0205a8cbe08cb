/*
 * Turns the bytes of a picture file into 8-bit grey pixels through Leptonica, in two calls:
 * FaxkeyImagePages checks the format and the sizes in the headers and counts the pages, then
 * FaxkeyImagePage decodes one of them. Both begin with Quiet, which empties the thread's
 * Complaints. What Leptonica reports after that lands there through Keep, and text found there
 * makes a TIFF or a decoded page count as damaged.
 */
#include "ImageDecoding.h"

#include <leptonica/allheaders.h>

#include <memory>

namespace {

struct PixFree {
    void operator()(PIX* pix) const { pixDestroy(&pix); }
};
using PixPointer = std::unique_ptr<PIX, PixFree>;

const l_uint8* Data(const std::string& bytes)
{
    return reinterpret_cast<const l_uint8*>(bytes.data());
}

// Leptonica would print its own complaints on stderr; faxkey says what went
// wrong in one line of its own. What Leptonica still has to say (a TIFF
// that ends inside a page or a directory, say) is kept here instead: the
// handler is a plain function, so its text has to live outside any call.
thread_local std::string Complaints;

void Keep(const char* text)
{
    Complaints += text ? text : "";
}

void Quiet()
{
    setMsgSeverity(L_SEVERITY_NONE);
    leptSetStderrHandler(Keep);
    // Text left by an earlier call on this thread would otherwise condemn a good file.
    Complaints.clear();
}

constexpr const char* CutShort = "the file is damaged or cut short";

std::string SizeProblem(l_int32 width, l_int32 height, std::size_t maxPixels)
{
    return "the page is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than the " +
           std::to_string(maxPixels / 1000000) + " million a page may have";
}

bool SizeAllowed(l_int32 width, l_int32 height, std::size_t maxPixels)
{
    // The signs are tested first, since a negative size would turn into a huge std::size_t; the
    // product is taken in that type because 50000 x 50000 = 2500000000 does not fit l_int32.
    return width > 0 && height > 0 && std::size_t(width) * std::size_t(height) <= maxPixels;
}

} // namespace

bool FaxkeyImagePages(const std::string& bytes, std::size_t maxPixels, int& pages, std::string& problem)
{
    Quiet();
    pages = 0;
    l_int32 format = IFF_UNKNOWN;
    // findFileFormatBuffer gets no length and looks at the first 12 bytes, so shorter input has to
    // be refused before the call.
    if (bytes.size() < 12 || findFileFormatBuffer(Data(bytes), &format) != 0 || format == IFF_UNKNOWN) {
        problem = "not a picture file (TIFF, PNG, JPEG, PBM, PGM or PPM)";
        return false;
    }
    const bool tiff = format == IFF_TIFF || format == IFF_TIFF_PACKBITS || format == IFF_TIFF_RLE ||
                      format == IFF_TIFF_G3 || format == IFF_TIFF_G4 || format == IFF_TIFF_LZW ||
                      format == IFF_TIFF_ZIP || format == IFF_TIFF_JPEG;
    if (!tiff) {
        l_int32 w = 0, h = 0, bps = 0, spp = 0, cmap = 0;
        if (pixReadHeaderMem(Data(bytes), bytes.size(), &format, &w, &h, &bps, &spp, &cmap) != 0) {
            problem = "the picture's header is not readable";
            return false;
        }
        if (!SizeAllowed(w, h, maxPixels)) {
            problem = SizeProblem(w, h, maxPixels);
            return false;
        }
        pages = 1;
        return true;
    }
    // Every page's header, before any page is decoded.
    for (l_int32 n = 0; n < 10000; ++n) {
        l_int32 w = 0, h = 0, bps = 0, spp = 0, res = 0, cmap = 0, compression = 0;
        if (readHeaderMemTiff(Data(bytes), bytes.size(), n, &w, &h, &bps, &spp, &res, &cmap, &compression) != 0)
            break;
        if (!SizeAllowed(w, h, maxPixels)) {
            problem = "page " + std::to_string(n + 1) + ": " + SizeProblem(w, h, maxPixels);
            return false;
        }
        pages = n + 1;
    }
    // The loop also ends at an unreadable header when the file is simply over; a complaint tells
    // damage from that. Three good headers and then a complaint leave `pages` at 3 and name page
    // 4.
    if (pages == 0 || !Complaints.empty()) {
        problem = pages == 0 ? std::string("the TIFF file's first page is not readable")
                             : "page " + std::to_string(pages + 1) + ": " + CutShort;
        return false;
    }
    return true;
}

// Expects bytes that FaxkeyImagePages has accepted: the 12-byte minimum is not tested again here.
bool FaxkeyImagePage(const std::string& bytes, int page, std::size_t maxPixels, GreyImage& image, std::string& problem)
{
    Quiet();
    l_int32 format = IFF_UNKNOWN;
    findFileFormatBuffer(Data(bytes), &format);
    // Only the TIFF reader takes a page number; for the other kinds `page` is not looked at.
    PixPointer pix(format == IFF_PNG || format == IFF_JFIF_JPEG || format == IFF_PNM || format == IFF_BMP ||
                           format == IFF_GIF || format == IFF_WEBP
                       ? pixReadMem(Data(bytes), bytes.size())
                       : pixReadMemTiff(Data(bytes), bytes.size(), page));
    // A pix can come back although the reader complained, so the kept text is tested as well.
    if (!pix || !Complaints.empty()) {
        problem = std::string("the page cannot be decoded: ") + CutShort;
        return false;
    }
    if (!SizeAllowed(pixGetWidth(pix.get()), pixGetHeight(pix.get()), maxPixels)) {
        problem = SizeProblem(pixGetWidth(pix.get()), pixGetHeight(pix.get()), maxPixels);
        return false;
    }
    // Colour and palettes to grey, 1 to 16 bits to 8; 1-bit pages keep
    // Leptonica's sense, 1 black.
    PixPointer grey(pixConvertTo8(pix.get(), 0));
    if (!grey) {
        problem = "the page's pixels cannot be turned into grey";
        return false;
    }
    image.Width = pixGetWidth(grey.get());
    image.Height = pixGetHeight(grey.get());
    image.XDpi = pixGetXRes(pix.get());
    image.YDpi = pixGetYRes(pix.get());
    image.Pixels.resize(std::size_t(image.Width) * std::size_t(image.Height));
    const l_uint32* data = pixGetData(grey.get());
    const l_int32 wpl = pixGetWpl(grey.get());
    for (int y = 0; y < image.Height; ++y) {
        // Rows of the pix are padded to whole 32-bit words, those of Pixels are not: at width 5,
        // row 1 starts at word 2 (byte 8) of the data but at byte 5 of Pixels.
        const l_uint32* line = data + std::ptrdiff_t(y) * wpl;
        std::uint8_t* out = &image.Pixels[std::size_t(y) * std::size_t(image.Width)];
        for (int x = 0; x < image.Width; ++x)
            out[x] = std::uint8_t(GET_DATA_BYTE(line, x));
    }
    return true;
}
