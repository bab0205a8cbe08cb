#pragma once

// A printed share page as a fax machine, a scanner or a phone camera would
// see it, made by the tests' own code: the page laid out by LayOutPrintPage
// (picture, corner marks, caption lines drawn as bars of text-like ink),
// seen through a tilted, turned, squashed or slanted camera, then blurred,
// lit unevenly, noised, specked, streaked and, for a fax, cut to black and
// white. Only the page's neighbourhood is drawn, to keep the pictures small.

#include "FaxStore.h"
#include "GreyImage.h"
#include "PrintPage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

struct ShotSettings {
    double PixelsPerSubpixelX = 3; // along the picture's rows, before the tilt
    double PixelsPerSubpixelY = 3;
    double TiltDegrees = 0;
    int TurnDegrees = 0; // the page turned clockwise in the picture
    double Slant = 0; // perspective: the far edge this much narrower (0.2 = 20 %)
    double BlurPixels = 0; // box blur radius, in picture pixels
    double NoiseGrey = 0; // standard deviation, in grey levels
    int Specks = 0; // black dots of about a subpixel
    int Streaks = 0; // thin dark lines across the whole picture, as a dirty glass draws them
    double LightFalloff = 0; // the far corner this much darker (0.4 = 40 %)
    bool Marks = true; // the printed page's corner marks and caption
    bool BlackAndWhite = false; // a fax: every pixel cut to black or white
    std::uint32_t Seed = 1;
};

namespace printed_shot {

// Ink (0 paper .. 1 black) at page point (x, y) in millimetres.
inline bool InkAt(const PrintPage& page, const PixelGrid& pixels, bool marks, double x, double y)
{
    const PageRect& p = page.Picture;
    if (x >= p.Left && y >= p.Top && x < p.Left + p.Width && y < p.Top + p.Height) {
        const int cx = std::clamp(int((x - p.Left) / page.SubpixelMm), 0, MaxPixelCols - 1);
        const int cy = std::clamp(int((y - p.Top) / page.SubpixelMm), 0, MaxPixelRows - 1);
        return pixels(cx, cy);
    }
    if (!marks)
        return false;
    for (const PageLine& line : page.Marks) {
        const double half = page.MarkLineMm / 2 + 0.05;
        if (x >= std::min(line.X1, line.X2) - half && x <= std::max(line.X1, line.X2) + half &&
            y >= std::min(line.Y1, line.Y2) - half && y <= std::max(line.Y1, line.Y2) + half)
            return true;
    }
    // The caption's lines as rows of letters: bars 2 mm high, 1.4 mm wide,
    // with a gap every fifth letter.
    for (std::size_t i = 0; i < page.Caption.size(); ++i) {
        const double base = page.CaptionBaselineMm + double(i) * page.CaptionLineMm;
        const double length = std::min(page.CaptionRoomMm, 1.9 * double(page.Caption[i].size()));
        if (y > base - 2.4 && y < base && x > page.CaptionLeftMm && x < page.CaptionLeftMm + length) {
            const double letter = std::fmod(x - page.CaptionLeftMm, 1.9);
            const int index = int((x - page.CaptionLeftMm) / 1.9);
            return letter < 1.3 && index % 5 != 4 &&
                   (letter < 0.35 || letter > 0.95 || y > base - 0.4 || y < base - 2.0);
        }
    }
    return false;
}

} // namespace printed_shot

// The picture of `pixels` printed at `subpixelMm` and shot as `settings` say.
inline GreyImage ShootPrintedShare(const PixelGrid& pixels, const ShotSettings& settings, double subpixelMm = 0.5)
{
    const PrintPage page =
        LayOutPrintPage(pixels, MaxPixelCols, MaxPixelRows, subpixelMm, {"crypt1_fax.pbm", 0, "../faxe"});
    // The part of the page drawn: the picture, its marks and caption, and a
    // margin of paper.
    const double left = page.Picture.Left - 12, top = page.Picture.Top - 12;
    const double width = page.Picture.Width + 24;
    const double height = page.Picture.Height + 12 + (page.CaptionBaselineMm - page.Picture.Top - page.Picture.Height) +
                          double(page.Caption.size()) * page.CaptionLineMm + 6;
    const double sx = settings.PixelsPerSubpixelX / subpixelMm, sy = settings.PixelsPerSubpixelY / subpixelMm;
    const bool quarter = settings.TurnDegrees % 180 != 0;
    // Room for the turned and tilted page.
    const double across = quarter ? height : width, down = quarter ? width : height;
    const double tilt = std::fabs(settings.TiltDegrees) * std::numbers::pi / 180;
    GreyImage image;
    image.Width = int((across * std::cos(tilt) + down * std::sin(tilt)) * sx) + 8;
    image.Height = int((down * std::cos(tilt) + across * std::sin(tilt)) * sy) + 8;
    image.XDpi = sx * 25.4, image.YDpi = sy * 25.4;
    image.Pixels.assign(std::size_t(image.Width) * std::size_t(image.Height), 0);

    // Picture pixel -> page millimetres: undo the scale, the slant (about the
    // picture's centre, the top edge narrower), the turn and the tilt.
    const double angle = (settings.TurnDegrees + settings.TiltDegrees) * std::numbers::pi / 180;
    const double cosA = std::cos(angle), sinA = std::sin(angle);
    const double centreX = left + width / 2, centreY = top + height / 2;
    auto toPage = [&](double px, double py, double& x, double& y) {
        double u = (px - image.Width / 2.0) / sx, v = (py - image.Height / 2.0) / sy;
        // Rows further up are seen smaller: a camera tilted towards the
        // page's top.
        const double scale = 1 + settings.Slant * (v / (image.Height / sy));
        u /= scale, v /= scale;
        // Turned clockwise by `angle` in the picture: turn back.
        x = centreX + u * cosA + v * sinA;
        y = centreY - u * sinA + v * cosA;
    };
    std::vector<float> grey(image.Pixels.size());
    constexpr int Samples = 3;
    for (int py = 0; py < image.Height; ++py)
        for (int px = 0; px < image.Width; ++px) {
            int ink = 0;
            for (int i = 0; i < Samples; ++i)
                for (int j = 0; j < Samples; ++j) {
                    double x = 0, y = 0;
                    toPage(px + (i + 0.5) / Samples, py + (j + 0.5) / Samples, x, y);
                    ink += printed_shot::InkAt(page, pixels, settings.Marks, x, y);
                }
            // Paper 235, ink 30, as a print under a scanner's lamp.
            grey[std::size_t(py) * std::size_t(image.Width) + std::size_t(px)] =
                235.0f - 205.0f * float(ink) / (Samples * Samples);
        }
    const int cols = image.Width, rows = image.Height;
    auto at = [&](std::vector<float>& g, int x, int y) -> float& {
        return g[std::size_t(y) * std::size_t(cols) + std::size_t(x)];
    };
    const int radius = int(std::lround(settings.BlurPixels));
    for (int pass = 0; pass < 2 && radius > 0; ++pass) {
        std::vector<float> blurred(grey.size());
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cols; ++x) {
                float sum = 0;
                int n = 0;
                for (int k = std::max(0, x - radius); k <= std::min(cols - 1, x + radius); ++k)
                    sum += at(grey, k, y), ++n;
                at(blurred, x, y) = sum / float(n);
            }
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cols; ++x) {
                float sum = 0;
                int n = 0;
                for (int k = std::max(0, y - radius); k <= std::min(rows - 1, y + radius); ++k)
                    sum += at(blurred, x, k), ++n;
                at(grey, x, y) = sum / float(n);
            }
    }
    std::mt19937 random(settings.Seed);
    std::uniform_real_distribution<double> unit(0, 1);
    const double speck = std::max(1.0, settings.PixelsPerSubpixelX * 0.8);
    for (int s = 0; s < settings.Specks; ++s) {
        const double cx = unit(random) * cols, cy = unit(random) * rows;
        for (int y = int(cy - speck); y <= int(cy + speck); ++y)
            for (int x = int(cx - speck); x <= int(cx + speck); ++x)
                if (x >= 0 && y >= 0 && x < cols && y < rows && std::hypot(x - cx, y - cy) <= speck / 1.5)
                    at(grey, x, y) = 30;
    }
    for (int s = 0; s < settings.Streaks; ++s) {
        // A scanner's streak runs along the feed: a column of darker grey.
        const int x = int(unit(random) * cols);
        for (int y = 0; y < rows; ++y)
            at(grey, x, y) = std::min(at(grey, x, y), 90.0f);
    }
    std::normal_distribution<double> noise(0, std::max(settings.NoiseGrey, 1e-9));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            const double light = 1 - settings.LightFalloff * (double(x) / cols + double(y) / rows) / 2;
            double value = at(grey, x, y) * light + (settings.NoiseGrey > 0 ? noise(random) : 0);
            if (settings.BlackAndWhite)
                value = value < 140 ? 0 : 255;
            image.Pixels[std::size_t(y) * std::size_t(cols) + std::size_t(x)] =
                std::uint8_t(std::clamp(std::lround(value), 0L, 255L));
        }
    return image;
}
