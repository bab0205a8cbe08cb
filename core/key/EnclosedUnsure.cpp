#include "EnclosedUnsure.h"

#include <array>
#include <vector>

void MarkEnclosedUnsure(BlockConfidence& confidence, std::int32_t cols, std::int32_t rows, int largest)
{
    cols = ClampToGrid(cols, MaxBlockCols);
    rows = ClampToGrid(rows, MaxBlockRows);
    const auto sure = [&](int c, int r) { return confidence(c, r) >= SureConfidence; };
    std::vector<std::uint8_t> seen(std::size_t(MaxBlockCols) * MaxBlockRows, 0);
    std::vector<std::array<int, 2>> area;
    for (int c0 = 0; c0 < cols; ++c0) {
        for (int r0 = 0; r0 < rows; ++r0) {
            if (seen[std::size_t(c0) * MaxBlockRows + std::size_t(r0)] || !sure(c0, r0))
                continue;
            // The sure area through (c0, r0), blocks beside each other
            // left, right, above or below; the list is the fill's queue.
            area.assign(1, {c0, r0});
            seen[std::size_t(c0) * MaxBlockRows + std::size_t(r0)] = 1;
            bool enclosed = true;
            for (std::size_t next = 0; next < area.size(); ++next) {
                const auto [c, r] = area[next];
                enclosed = enclosed && c > 0 && r > 0 && c < cols - 1 && r < rows - 1;
                constexpr std::array<std::array<int, 2>, 4> Steps{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
                for (const auto& step : Steps) {
                    const int nc = c + step[0], nr = r + step[1];
                    if (nc < 0 || nr < 0 || nc >= cols || nr >= rows || !sure(nc, nr))
                        continue;
                    std::uint8_t& was = seen[std::size_t(nc) * MaxBlockRows + std::size_t(nr)];
                    if (!was) {
                        was = 1;
                        area.push_back({nc, nr});
                    }
                }
            }
            if (enclosed && int(area.size()) <= largest)
                for (const auto [c, r] : area)
                    confidence(c, r) = SureConfidence - 1;
        }
    }
}
