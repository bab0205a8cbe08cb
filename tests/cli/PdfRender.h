#pragma once

// PDF pages rendered with pdftoppm into plain grey maps, so that no picture
// library is needed, and what a page must show.

#include "FaxStore.h"
#include "TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A rendered page: one byte of grey per device pixel.
struct GreyPage {
    int Width = 0;
    int Height = 0;
    std::string Pixels;
    bool Black(int x, int y) const { return static_cast<unsigned char>(Pixels[std::size_t(y) * Width + x]) < 128; }
};

inline GreyPage Render(const std::filesystem::path& pdf, int page, int dotsPerInch)
{
    const std::filesystem::path prefix = pdf.string() + "-" + std::to_string(page);
    const std::string command = "pdftoppm -gray -aa no -aaVector no -r " + std::to_string(dotsPerInch) + " -f " +
                                std::to_string(page) + " -l " + std::to_string(page) + " -singlefile '" + pdf.string() +
                                "' '" + prefix.string() + "'";
    GreyPage grey;
    if (std::system(command.c_str()) != 0)
        return grey;
    std::ifstream in(prefix.string() + ".pgm", std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> grey.Width >> grey.Height >> maxValue;
    in.get();
    grey.Pixels.resize(std::size_t(grey.Width) * grey.Height);
    in.read(grey.Pixels.data(), std::streamsize(grey.Pixels.size()));
    return grey;
}

inline std::string PdfInfo(const std::filesystem::path& pdf, const std::string& field)
{
    const std::filesystem::path out = pdf.string() + ".info";
    if (std::system(("pdfinfo '" + pdf.string() + "' > '" + out.string() + "'").c_str()) != 0)
        return {};
    std::istringstream lines(ReadBytes(out));
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(field + ":")) {
            const std::size_t value = line.find_first_not_of(' ', field.size() + 1);
            return line.substr(value);
        }
    return {};
}

// The page shows `pixels`, each subpixel `size` mm square, centred across the
// page 25 mm from its top, rendered at `dotsPerMm`.
inline void ExpectPageShows(const GreyPage& page, const PixelGrid& pixels, double size, int dotsPerMm)
{
    // A4 is 595 x 842 points, a little less than 210 x 297 mm.
    ASSERT_NEAR(page.Width, 210 * dotsPerMm, dotsPerMm / 5);
    ASSERT_NEAR(page.Height, 297 * dotsPerMm, dotsPerMm / 5);
    const double left = (210 - 152 * size) / 2;
    const double top = 25;
    int black = 0;
    for (int x = 0; x < 152; ++x)
        for (int y = 0; y < 112; ++y) {
            const int px = int((left + (x + 0.5) * size) * dotsPerMm);
            const int py = int((top + (y + 0.5) * size) * dotsPerMm);
            ASSERT_EQ(page.Black(px, py), pixels(x, y)) << x << "," << y;
            black += pixels(x, y) ? 1 : 0;
        }
    EXPECT_GT(black, 0);
    // The first row with a black subpixel starts where its row does.
    int firstRow = 0;
    while (firstRow < 112 && [&] {
        for (int x = 0; x < 152; ++x)
            if (pixels(x, firstRow))
                return false;
        return true;
    }())
        ++firstRow;
    // Searched a millimetre either side, inside the picture's columns.
    const int expected = int((top + firstRow * size) * dotsPerMm);
    int firstBlack = expected + dotsPerMm;
    for (int py = expected + dotsPerMm; py >= expected - dotsPerMm; --py)
        for (int x = 0; x < 152; ++x)
            if (page.Black(int((left + (x + 0.5) * size) * dotsPerMm), py))
                firstBlack = py;
    EXPECT_NEAR(firstBlack, expected, 1);
    // Nothing else on the page between the picture and the marks.
    EXPECT_FALSE(page.Black(int((left - 1) * dotsPerMm), int((top + 10) * dotsPerMm)));
}
