#pragma once

// What the window must show and hold after each step of a session, worked out
// here from the share files alone, without the window or the core's
// operations, so that a test compares the real window with an independent
// account of it.

#include "FaxStore.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// A share file as the test wrote it.
struct ShareFileContent {
    PixelGrid Pixels;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

// A view's picture: none before the first drawing, else black or white per pixel.
struct ViewPicture {
    static constexpr int Width = 152;
    static constexpr int Height = 112;

    bool Exists = false;
    std::array<bool, std::size_t(Width) * Height> Black{};

    bool BlackAt(int x, int y) const { return Black[std::size_t(y) * Width + x]; }
};

class WindowModel {
public:
    PerShare<PixelGrid> Pixels;
    PerShare<BlockGrid> Blocks;
    PerShare<BlockGrid> Diff;
    std::int32_t Width = 0, Height = 0, BlockCols = 0, BlockRows = 0;
    int Ref = 0;
    PerShare<ViewPicture> Views;

    // Start-up: reference 1, then shares 1 to 6 until the first one missing
    // (an empty slot), all six views redrawn after each share read.
    void Start(const PerShare<std::optional<ShareFileContent>>& files)
    {
        Ref = 1;
        for (int share = 1; share <= FaxCount; ++share) {
            if (!files[share])
                return;
            const ShareFileContent& file = *files[share];
            Width = file.Width;
            Height = file.Height;
            for (int x = 0; x < Width; ++x)
                for (int y = 0; y < Height; ++y)
                    Pixels[share](x, y) = file.Pixels(x, y);
            BlockCols = Width / 2;
            BlockRows = Height / 2;
            for (int c = 0; c < BlockCols; ++c)
                for (int r = 0; r < BlockRows; ++r)
                    Blocks[share](c, r) = !Pixels[share](2 * c, 2 * r);
            Reset();
        }
    }

    void Select(int ref) { Ref = ref; }

    // "Differenzen"
    void Differenzen()
    {
        for (int share = 1; share <= FaxCount; ++share) {
            if (share == Ref)
                continue;
            for (int c = 0; c < BlockCols; ++c)
                for (int r = 0; r < BlockRows; ++r)
                    Diff[share](c, r) = Blocks[share](c, r) != Blocks[Ref](c, r);
            Draw(Views[share], Diff[share], BlockCols, BlockRows, 2);
        }
        Draw(Views[Ref], Pixels[Ref], Width, Height, 1);
    }

    // "Und Vkn (alle)"
    void UndVkn()
    {
        for (int c = 0; c < BlockCols; ++c)
            for (int r = 0; r < BlockRows; ++r) {
                bool all = true;
                for (int share = 1; share <= FaxCount; ++share)
                    if (share != Ref)
                        all = all && Diff[share](c, r);
                Diff[Ref](c, r) = all;
            }
        Draw(Views[Ref], Diff[Ref], BlockCols, BlockRows, 2);
    }

    // "Reset"
    void Reset()
    {
        for (int share = 1; share <= FaxCount; ++share)
            Draw(Views[share], Pixels[share], Width, Height, 1);
    }

    // The foil "Folie erstellen" builds of the current reference, drawn over
    // `blocks` and `pixels`: the reference's block bits, flipped where its
    // difference slot is set, each block then drawn as its diagonal. Cells
    // beyond the blocks keep what they held.
    void DrawFolie(BlockGrid& blocks, PixelGrid& pixels) const
    {
        for (int c = 0; c < BlockCols; ++c)
            for (int r = 0; r < BlockRows; ++r) {
                // Anti-diagonal (top-left white) for a set bit.
                const bool antiDiagonal = Blocks[Ref](c, r) != Diff[Ref](c, r);
                blocks(c, r) = antiDiagonal;
                pixels(2 * c, 2 * r) = !antiDiagonal;
                pixels(2 * c + 1, 2 * r) = antiDiagonal;
                pixels(2 * c, 2 * r + 1) = antiDiagonal;
                pixels(2 * c + 1, 2 * r + 1) = !antiDiagonal;
            }
    }

    // The foil "Folie erstellen" writes now, white beyond the blocks.
    PixelGrid Folie() const
    {
        BlockGrid blocks{};
        PixelGrid foil{};
        DrawFolie(blocks, foil);
        return foil;
    }

private:
    template <int Cols, int Rows>
    static void Draw(ViewPicture& view, const Grid<Cols, Rows>& grid, int cols, int rows, int scale)
    {
        if (!view.Exists) {
            view.Exists = true;
            view.Black.fill(false);
        }
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cols; ++x)
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        view.Black[std::size_t(y * scale + dy) * ViewPicture::Width + x * scale + dx] = grid(x, y);
    }
};
