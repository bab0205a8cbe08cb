#include "ScanReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <tuple>
#include <vector>

namespace {

constexpr double GridCols = MaxPixelCols;
constexpr double GridRows = MaxPixelRows;
// The least the reader can work with; below it neighbouring subpixels blur
// into one another.
constexpr double LeastPixelsPerSubpixel = 1.5;

// The picture cut into cells of fx x fy pixels: their mean grey and the
// darkness of the ink in them against the paper around them (0 paper, 1 as
// black as the blackest ink).
struct CellMap {
    int Cols = 0, Rows = 0;
    int Fx = 1, Fy = 1;
    int X0 = 0, Y0 = 0; // the picture pixel at the first cell's top-left corner
    std::vector<float> Ink;
    float& operator()(int x, int y) { return Ink[std::size_t(y) * std::size_t(Cols) + std::size_t(x)]; }
    float operator()(int x, int y) const { return Ink[std::size_t(y) * std::size_t(Cols) + std::size_t(x)]; }
};

// A box mean of `radius` cells each way, by running sums.
std::vector<float> BoxMean(const std::vector<float>& in, int cols, int rows, int radius)
{
    std::vector<float> across(in.size()), out(in.size());
    for (int y = 0; y < rows; ++y) {
        const float* row = &in[std::size_t(y) * std::size_t(cols)];
        float* dst = &across[std::size_t(y) * std::size_t(cols)];
        double sum = 0;
        int lo = 0, hi = -1;
        for (int x = 0; x < cols; ++x) {
            while (hi < std::min(cols - 1, x + radius))
                sum += row[++hi];
            while (lo < x - radius)
                sum -= row[lo++];
            dst[x] = float(sum / (hi - lo + 1));
        }
    }
    for (int x = 0; x < cols; ++x) {
        double sum = 0;
        int lo = 0, hi = -1;
        for (int y = 0; y < rows; ++y) {
            while (hi < std::min(rows - 1, y + radius))
                sum += across[std::size_t(++hi) * std::size_t(cols) + std::size_t(x)];
            while (lo < y - radius)
                sum -= across[std::size_t(lo++) * std::size_t(cols) + std::size_t(x)];
            out[std::size_t(y) * std::size_t(cols) + std::size_t(x)] = float(sum / (hi - lo + 1));
        }
    }
    return out;
}

// The largest of `count` values from `in` (every `step`-th) within `radius`
// of each, into `out`: van Herk's running maximum, three comparisons a value
// whatever the radius. Values are never negative, so 0 pads the ends.
void RunningMax(const float* in, float* out, int count, std::ptrdiff_t step, int radius, std::vector<float>& ahead,
                std::vector<float>& behind)
{
    const int window = 2 * radius + 1;
    const int padded = ((count + 2 * radius + window - 1) / window) * window;
    ahead.assign(std::size_t(padded), 0);
    behind.assign(std::size_t(padded), 0);
    auto value = [&](int i) {
        return i >= radius && i < radius + count ? in[std::ptrdiff_t(i - radius) * step] : 0.0f;
    };
    for (int start = 0; start < padded; start += window) {
        float best = 0;
        for (int i = start; i < start + window; ++i)
            ahead[std::size_t(i)] = best = std::max(best, value(i));
        best = 0;
        for (int i = start + window - 1; i >= start; --i)
            behind[std::size_t(i)] = best = std::max(best, value(i));
    }
    // The window of value i (padded index i + radius) is padded i .. i + 2r.
    for (int i = 0; i < count; ++i)
        out[std::ptrdiff_t(i) * step] = std::max(behind[std::size_t(i)], ahead[std::size_t(i + 2 * radius)]);
}

// The largest of `in` within `radius` cells each way (a square), in two
// passes of one dimension each.
std::vector<float> BoxMax(const std::vector<float>& in, int cols, int rows, int radius)
{
    std::vector<float> across(in.size()), out(in.size());
    std::vector<float> ahead, behind;
    for (int y = 0; y < rows; ++y)
        RunningMax(&in[std::size_t(y) * std::size_t(cols)], &across[std::size_t(y) * std::size_t(cols)], cols, 1,
                   radius, ahead, behind);
    for (int x = 0; x < cols; ++x)
        RunningMax(&across[std::size_t(x)], &out[std::size_t(x)], rows, cols, radius, ahead, behind);
    return out;
}

// The cells of `page`, their ink smoothed over `smoothRadius` cells. The
// paper's grey is the brightest cell far around, so uneven light, a grey
// scanner background or a shadow over part of a photo count as paper.
CellMap MakeCells(const GreyImage& page, int fx, int fy, int smoothRadius, int paperRadius, int x0 = 0, int y0 = 0,
                  int x1 = -1, int y1 = -1)
{
    x1 = x1 < 0 ? page.Width : x1, y1 = y1 < 0 ? page.Height : y1;
    CellMap cells;
    cells.Fx = fx, cells.Fy = fy;
    cells.X0 = x0, cells.Y0 = y0;
    cells.Cols = std::max(1, (x1 - x0) / fx);
    cells.Rows = std::max(1, (y1 - y0) / fy);
    const std::size_t count = std::size_t(cells.Cols) * std::size_t(cells.Rows);
    std::vector<float> mean(count, 0), brightest(count, 0);
    std::vector<std::uint32_t> sum(std::size_t(cells.Cols));
    std::vector<std::uint8_t> top(std::size_t(cells.Cols));
    for (int cy = 0; cy < cells.Rows; ++cy) {
        std::fill(sum.begin(), sum.end(), 0);
        std::fill(top.begin(), top.end(), 0);
        for (int y = y0 + cy * fy; y < std::min(y1, y0 + (cy + 1) * fy); ++y) {
            const std::uint8_t* row = &page.Pixels[std::size_t(y) * std::size_t(page.Width)];
            for (int cx = 0; cx < cells.Cols; ++cx) {
                std::uint32_t s = 0;
                std::uint8_t t = 0;
                for (int x = x0 + cx * fx; x < std::min(x1, x0 + (cx + 1) * fx); ++x) {
                    s += row[x];
                    t = std::max(t, row[x]);
                }
                sum[std::size_t(cx)] += s;
                top[std::size_t(cx)] = std::max(top[std::size_t(cx)], t);
            }
        }
        const int h = std::min(y1, y0 + (cy + 1) * fy) - (y0 + cy * fy);
        for (int cx = 0; cx < cells.Cols; ++cx) {
            const int w = std::min(x1, x0 + (cx + 1) * fx) - (x0 + cx * fx);
            const std::size_t i = std::size_t(cy) * std::size_t(cells.Cols) + std::size_t(cx);
            mean[i] = float(sum[std::size_t(cx)]) / float(std::max(1, w * h));
            brightest[i] = top[std::size_t(cx)];
        }
    }
    // The paper: the brightest over `paperRadius` cells, smoothed.
    const std::vector<float> paper =
        BoxMean(BoxMax(brightest, cells.Cols, cells.Rows, paperRadius), cells.Cols, cells.Rows, paperRadius);
    std::vector<float> ink(count);
    for (std::size_t i = 0; i < count; ++i)
        ink[i] = std::clamp((paper[i] - mean[i]) / std::max(paper[i], 32.0f), 0.0f, 1.0f);
    cells.Ink = smoothRadius > 0 ? BoxMean(ink, cells.Cols, cells.Rows, smoothRadius) : ink;
    return cells;
}

// The cells at or above `threshold`, opened by a 3 x 3 square so that thin
// lines (streaks, marks, letters) fall away.
std::vector<std::uint8_t> Opened(const CellMap& cells, float threshold)
{
    const int cols = cells.Cols, rows = cells.Rows;
    std::vector<std::uint8_t> on(cells.Ink.size()), eroded(cells.Ink.size(), 0), out(cells.Ink.size(), 0);
    for (std::size_t i = 0; i < on.size(); ++i)
        on[i] = cells.Ink[i] >= threshold;
    auto at = [&](const std::vector<std::uint8_t>& map, int x, int y) {
        return x >= 0 && y >= 0 && x < cols && y < rows && map[std::size_t(y) * std::size_t(cols) + std::size_t(x)];
    };
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            bool all = true;
            for (int dy = -1; dy <= 1 && all; ++dy)
                for (int dx = -1; dx <= 1 && all; ++dx)
                    all = at(on, x + dx, y + dy);
            eroded[std::size_t(y) * std::size_t(cols) + std::size_t(x)] = all;
        }
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            bool any = false;
            for (int dy = -1; dy <= 1 && !any; ++dy)
                for (int dx = -1; dx <= 1 && !any; ++dx)
                    any = at(eroded, x + dx, y + dy);
            out[std::size_t(y) * std::size_t(cols) + std::size_t(x)] = any;
        }
    return out;
}

struct Blob {
    int Cells = 0;
    int MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    std::vector<int> Members; // cell indices
};

// The 8-connected blobs of `on`, largest first.
std::vector<Blob> Blobs(const std::vector<std::uint8_t>& on, int cols, int rows)
{
    std::vector<int> label(on.size(), -1);
    std::vector<Blob> blobs;
    std::vector<int> stack;
    for (std::size_t start = 0; start < on.size(); ++start) {
        if (!on[start] || label[start] >= 0)
            continue;
        Blob blob;
        blob.MinX = cols, blob.MinY = rows, blob.MaxX = -1, blob.MaxY = -1;
        const int id = int(blobs.size());
        stack.assign(1, int(start));
        label[start] = id;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            blob.Members.push_back(i);
            const int x = i % cols, y = i / cols;
            blob.MinX = std::min(blob.MinX, x), blob.MaxX = std::max(blob.MaxX, x);
            blob.MinY = std::min(blob.MinY, y), blob.MaxY = std::max(blob.MaxY, y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= cols || ny >= rows)
                        continue;
                    const std::size_t n = std::size_t(ny) * std::size_t(cols) + std::size_t(nx);
                    if (on[n] && label[n] < 0) {
                        label[n] = id;
                        stack.push_back(int(n));
                    }
                }
        }
        blob.Cells = int(blob.Members.size());
        blobs.push_back(std::move(blob));
    }
    std::sort(blobs.begin(), blobs.end(), [](const Blob& a, const Blob& b) { return a.Cells > b.Cells; });
    return blobs;
}

// A line x = A * t + B through points (t, x), fitted by least squares, the
// points far from the first fit left out of the second.
struct Line {
    double A = 0, B = 0;
};

Line FitLine(const std::vector<Point>& points, double keepWithin)
{
    Line line;
    std::vector<bool> use(points.size(), true);
    for (int round = 0; round < 3; ++round) {
        double n = 0, st = 0, sx = 0, stt = 0, stx = 0;
        for (std::size_t i = 0; i < points.size(); ++i)
            if (use[i]) {
                n += 1, st += points[i].X, sx += points[i].Y;
                stt += points[i].X * points[i].X, stx += points[i].X * points[i].Y;
            }
        if (n < 2)
            break;
        const double det = n * stt - st * st;
        line.A = std::fabs(det) < 1e-9 ? 0 : (n * stx - st * sx) / det;
        line.B = (sx - line.A * st) / n;
        for (std::size_t i = 0; i < points.size(); ++i)
            use[i] = std::fabs(points[i].Y - (line.A * points[i].X + line.B)) <= keepWithin;
    }
    return line;
}

// Where the ink crosses `threshold` between cell a (outside) and cell b
// (inside), as a position in cells along the line joining their centres.
double Crossing(float outside, float inside, float threshold)
{
    if (inside - outside < 1e-6f)
        return 0.5;
    return std::clamp(double(threshold - outside) / double(inside - outside), 0.0, 1.0);
}

// The four corners of the blob's outline, in the picture's pixels: top-left,
// top-right, bottom-right, bottom-left as the picture shows them. Each side
// is a line fitted through the blob's edge along its middle, so that neither
// rounded corners nor a speck at the edge move it.
std::array<Point, 4> Outline(const CellMap& cells, const std::vector<std::uint8_t>& on, const Blob& blob,
                             float threshold)
{
    const int cols = cells.Cols;
    auto isOn = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < cols && y < cells.Rows &&
               on[std::size_t(y) * std::size_t(cols) + std::size_t(x)];
    };
    auto ink = [&](int x, int y) {
        x = std::clamp(x, 0, cols - 1), y = std::clamp(y, 0, cells.Rows - 1);
        return cells(x, y);
    };
    // The rough corners: the blob's extremes along the diagonals.
    Point extreme[4];
    double best[4] = {1e18, -1e18, -1e18, 1e18};
    for (const int i : blob.Members) {
        const double x = i % cols, y = i / cols;
        const double sum = x + y, diff = x - y;
        if (sum < best[0])
            best[0] = sum, extreme[0] = {x, y};
        if (diff > best[1])
            best[1] = diff, extreme[1] = {x, y};
        if (sum > best[2])
            best[2] = sum, extreme[2] = {x, y};
        if (diff < best[3])
            best[3] = diff, extreme[3] = {x, y};
    }
    std::vector<Point> left, right, top, bottom;
    auto middle = [](double a, double b, double& from, double& to) {
        from = std::min(a, b), to = std::max(a, b);
        const double trim = (to - from) * 0.15;
        from += trim, to -= trim;
    };
    double from = 0, to = 0;
    middle(extreme[0].Y, extreme[3].Y, from, to);
    for (int y = int(std::ceil(from)); y <= int(to); ++y)
        for (int x = blob.MinX; x <= blob.MaxX; ++x)
            if (isOn(x, y)) {
                left.push_back({cells.Y0 + (y + 0.5) * cells.Fy,
                                cells.X0 + (x - 0.5 + Crossing(ink(x - 1, y), ink(x, y), threshold)) * cells.Fx});
                break;
            }
    middle(extreme[1].Y, extreme[2].Y, from, to);
    for (int y = int(std::ceil(from)); y <= int(to); ++y)
        for (int x = blob.MaxX; x >= blob.MinX; --x)
            if (isOn(x, y)) {
                right.push_back({cells.Y0 + (y + 0.5) * cells.Fy,
                                 cells.X0 + (x + 1.5 - Crossing(ink(x + 1, y), ink(x, y), threshold)) * cells.Fx});
                break;
            }
    middle(extreme[0].X, extreme[1].X, from, to);
    for (int x = int(std::ceil(from)); x <= int(to); ++x)
        for (int y = blob.MinY; y <= blob.MaxY; ++y)
            if (isOn(x, y)) {
                top.push_back({cells.X0 + (x + 0.5) * cells.Fx,
                               cells.Y0 + (y - 0.5 + Crossing(ink(x, y - 1), ink(x, y), threshold)) * cells.Fy});
                break;
            }
    middle(extreme[3].X, extreme[2].X, from, to);
    for (int x = int(std::ceil(from)); x <= int(to); ++x)
        for (int y = blob.MaxY; y >= blob.MinY; --y)
            if (isOn(x, y)) {
                bottom.push_back({cells.X0 + (x + 0.5) * cells.Fx,
                                  cells.Y0 + (y + 1.5 - Crossing(ink(x, y + 1), ink(x, y), threshold)) * cells.Fy});
                break;
            }
    const Line l = FitLine(left, 2.0 * cells.Fx), r = FitLine(right, 2.0 * cells.Fx);
    const Line t = FitLine(top, 2.0 * cells.Fy), b = FitLine(bottom, 2.0 * cells.Fy);
    // x = A y + B (sides) meets y = C x + D (top, bottom).
    auto meet = [](const Line& side, const Line& edge) {
        const double denominator = 1 - side.A * edge.A;
        const double x = std::fabs(denominator) < 1e-9 ? side.B : (side.A * edge.B + side.B) / denominator;
        return Point{x, edge.A * x + edge.B};
    };
    return {meet(l, t), meet(r, t), meet(r, b), meet(l, b)};
}

// Bilinear grey of the picture at (x, y); paper white beyond its edges.
struct Sampler {
    const GreyImage& Page;
    float operator()(double x, double y) const
    {
        x -= 0.5, y -= 0.5;
        const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        const double fx = x - x0, fy = y - y0;
        auto at = [&](int px, int py) -> double {
            if (px < 0 || py < 0 || px >= Page.Width || py >= Page.Height)
                return 255.0;
            return Page.At(px, py);
        };
        return float((at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
                     (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy);
    }
};

// How much brighter the anti-diagonal of block (c, r) is than its main
// diagonal, with the grid shifted by (du, dv) subpixels: positive for an
// anti-diagonal block (bit true), negative for a main-diagonal one. Each
// quarter is the mean of `spread` x `spread` samples around its centre.
double BlockScore(const Sampler& grey, const Homography& grid, int c, int r, double du, double dv, int spread)
{
    double quarter[4] = {};
    for (int q = 0; q < 4; ++q) {
        const double u = 2 * c + (q % 2) + 0.5 + du, v = 2 * r + (q / 2) + 0.5 + dv;
        double sum = 0;
        for (int i = 0; i < spread; ++i)
            for (int j = 0; j < spread; ++j) {
                const double ou = spread == 1 ? 0 : (i - (spread - 1) / 2.0) * 0.3 / (spread - 1) * 2;
                const double ov = spread == 1 ? 0 : (j - (spread - 1) / 2.0) * 0.3 / (spread - 1) * 2;
                const Point p = grid.Map(u + ou, v + ov);
                sum += grey(p.X, p.Y);
            }
        quarter[q] = sum / (spread * spread);
    }
    // Bit true: top-left and bottom-right white.
    return (quarter[0] + quarter[3]) - (quarter[1] + quarter[2]);
}

// How clearly the grid falls on the blocks: the mean strength of their
// diagonals, every `stride`-th block each way.
double Clarity(const Sampler& grey, const Homography& grid, int stride, double du = 0, double dv = 0)
{
    double sum = 0;
    int n = 0;
    for (int c = stride / 2; c < MaxBlockCols; c += stride)
        for (int r = stride / 2; r < MaxBlockRows; r += stride) {
            sum += std::fabs(BlockScore(grey, grid, c, r, du, dv, 1));
            ++n;
        }
    return sum / std::max(1, n);
}

const std::array<Point, 4> GridCorners{{{0, 0}, {GridCols, 0}, {GridCols, GridRows}, {0, GridRows}}};

// The picture's corners (top-left first, clockwise) given to the grid's
// corners for a page turned clockwise by `turn` degrees.
Homography GridFor(const std::array<Point, 4>& pictureCorners, int turn)
{
    std::array<Point, 4> to;
    for (int k = 0; k < 4; ++k)
        to[std::size_t(k)] = pictureCorners[std::size_t((k + turn / 90) % 4)];
    return HomographyOf(GridCorners, to);
}

// The ink in a band beside the picture's bottom edge (below > 0) or its top
// edge (below < 0), between its first and last eighth: where the caption is.
double BandInk(const Sampler& grey, const Homography& grid, bool below)
{
    double sum = 0;
    int n = 0;
    for (double v = 4; v <= 60; v += 1)
        for (double u = GridCols / 8; u <= GridCols * 7 / 8; u += 1) {
            const Point p = grid.Map(u, below ? GridRows + v : -v);
            if (p.X < 0 || p.Y < 0 || p.X >= grey.Page.Width || p.Y >= grey.Page.Height)
                continue;
            sum += grey(p.X, p.Y) < 128 ? 1 : 0;
            ++n;
        }
    return n == 0 ? 0 : sum / n;
}

// The corners moved until the blocks' diagonals are clearest: from afar
// first the whole grid by up to a subpixel and a quarter each way, then each
// corner on its own in ever smaller steps; from near by only the smaller
// steps.
std::array<Point, 4> Refine(const Sampler& grey, std::array<Point, 4> corners, bool fromAfar)
{
    // In grid coordinates, so that a step is a fraction of a subpixel
    // whatever the picture's resolution: the corners moved by (du, dv) of
    // the current grid.
    auto gridOf = [](const std::array<Point, 4>& at) { return HomographyOf(GridCorners, at); };
    Homography grid = gridOf(corners);
    // Within a block each way: a move by a whole block is WholeBlocks' to
    // find. On a sharp picture the clarity is flat over a good part of a
    // subpixel, so of equal ones the smallest move wins.
    double best = -1, bestU = 0, bestV = 0;
    for (double du = -1.25; fromAfar && du <= 1.2501; du += 0.25)
        for (double dv = -1.25; dv <= 1.2501; dv += 0.25) {
            const double clarity = Clarity(grey, grid, 3, du, dv);
            const bool nearer = std::fabs(du) + std::fabs(dv) < std::fabs(bestU) + std::fabs(bestV);
            if (clarity > best * (1 + 1e-6) || (clarity >= best * (1 - 1e-6) && nearer))
                best = clarity, bestU = du, bestV = dv;
        }
    for (std::size_t k = 0; k < 4; ++k)
        corners[k] = grid.Map(GridCorners[k].X + bestU, GridCorners[k].Y + bestV);
    grid = gridOf(corners);
    // From near by, the grid is already within a quarter of a subpixel.
    best = Clarity(grey, grid, 2);
    for (double step : {0.5, 0.25, 0.125, 0.0625}) {
        if (!fromAfar && step > 0.25)
            continue;
        for (int round = 0; round < 4; ++round) {
            bool moved = false;
            for (std::size_t k = 0; k < 4; ++k)
                for (int axis = 0; axis < 2; ++axis)
                    for (double sign : {-1.0, 1.0}) {
                        std::array<Point, 4> trial = corners;
                        const Point g{GridCorners[k].X + (axis == 0 ? sign * step : 0),
                                      GridCorners[k].Y + (axis == 1 ? sign * step : 0)};
                        trial[k] = grid.Map(g.X, g.Y);
                        const Homography trialGrid = gridOf(trial);
                        const double clarity = Clarity(grey, trialGrid, 2);
                        if (clarity > best) {
                            best = clarity, corners = trial, grid = trialGrid, moved = true;
                        }
                    }
            if (!moved)
                break;
        }
    }
    return corners;
}

// The corners moved by whole blocks until the grid covers the pattern
// exactly. Refining cannot tell a grid off by a block from the right one:
// both fall on blocks. Only at the pattern's edges do they differ, where
// the wrong one reads paper instead of the outermost blocks.
std::array<Point, 4> WholeBlocks(const Sampler& grey, const std::array<Point, 4>& corners)
{
    constexpr int Reach = 3; // blocks each way
    const Homography grid = HomographyOf(GridCorners, corners);
    std::vector<double> colClarity(std::size_t(MaxBlockCols + 2 * Reach), 0);
    std::vector<double> rowClarity(std::size_t(MaxBlockRows + 2 * Reach), 0);
    for (int c = -Reach; c < MaxBlockCols + Reach; ++c)
        for (int r = -Reach; r < MaxBlockRows + Reach; ++r) {
            const double clarity = std::fabs(BlockScore(grey, grid, c, r, 0, 0, 1));
            colClarity[std::size_t(c + Reach)] += clarity;
            rowClarity[std::size_t(r + Reach)] += clarity;
        }
    // The window of 76 columns (56 rows) holding the most clarity.
    auto bestShift = [](const std::vector<double>& clarity, int count) {
        int best = 0;
        double bestSum = -1;
        for (int shift = -Reach; shift <= Reach; ++shift) {
            double sum = 0;
            for (int i = 0; i < count; ++i)
                sum += clarity[std::size_t(i + shift + Reach)];
            // Ties stay with the smaller move.
            if (sum > bestSum * (1 + 1e-9) || (sum >= bestSum && std::abs(shift) < std::abs(best)))
                bestSum = sum, best = shift;
        }
        return best;
    };
    const int du = 2 * bestShift(colClarity, MaxBlockCols), dv = 2 * bestShift(rowClarity, MaxBlockRows);
    std::array<Point, 4> moved;
    for (std::size_t k = 0; k < 4; ++k)
        moved[k] = grid.Map(GridCorners[k].X + du, GridCorners[k].Y + dv);
    return moved;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// Drawn into a grid of its own, not into the reading beside its bits: g++ 12
// at -O1 and above dropped the stores of the loop that read the bits from
// the same struct it wrote the pixels into.
PixelGrid PixelsOf(const BlockGrid& bits)
{
    PixelGrid pixels{};
    for (int c = 0; c < MaxBlockCols; ++c)
        for (int r = 0; r < MaxBlockRows; ++r)
            DrawBlock(pixels, c, r, bits(c, r));
    return pixels;
}

void DrawBits(ScanReading& reading)
{
    reading.Pixels = PixelsOf(reading.Bits);
}

} // namespace

ScanReading ReadScan(const GreyImage& page)
{
    if (page.Width < 1 || page.Height < 1 || page.Pixels.size() != std::size_t(page.Width) * std::size_t(page.Height))
        throw ScanRefusal("the picture is empty");
    // Rows per column pixel: fax pages are often twice as wide per pixel
    // as high. Cells are made about square on paper.
    const double squash = page.XDpi > 0 && page.YDpi > 0 ? page.YDpi / page.XDpi : 1.0;
    auto cellSizes = [&](double across) {
        const int fx = std::max(1, int(std::lround(across)));
        const int fy = std::max(1, int(std::lround(across * squash)));
        return std::pair{fx, fy};
    };

    // First a rough look, to learn how large the pattern is.
    const double rough = std::max(1.0, std::sqrt(double(page.Width) * page.Height / 250000.0));
    auto [fx, fy] = cellSizes(rough);
    // The paper is the brightest within about a thirtieth of the page.
    const auto paperRadius = [&](int f) { return std::max(2, std::min(page.Width, page.Height) / 30 / f); };
    CellMap cells = MakeCells(page, fx, fy, 1, paperRadius(std::max(fx, fy)));
    std::vector<Blob> blobs = Blobs(Opened(cells, 0.2f), cells.Cols, cells.Rows);
    if (blobs.empty())
        throw ScanRefusal("no share pattern found");
    const double acrossPx = (blobs[0].MaxX - blobs[0].MinX + 1) * double(cells.Fx);
    const double downPx = (blobs[0].MaxY - blobs[0].MinY + 1) * double(cells.Fy) / squash;
    const double subpixel = std::max(acrossPx, downPx) / (GridCols * 1.04);
    if (subpixel < LeastPixelsPerSubpixel * 0.8)
        throw ScanRefusal("no share pattern found (the largest dark area is too small for one)");

    // Then cells of about half a subpixel, smoothed over three subpixels,
    // at half the pattern's own darkness.
    // Only around the pattern: the rest of the page is paper, text and marks.
    // With another dark area of about its size the whole page is looked at,
    // to tell a second share from a shadow.
    const Blob& found = blobs[0];
    int x0 = 0, y0 = 0, x1 = page.Width, y1 = page.Height;
    if (blobs.size() == 1 || blobs[1].Cells <= blobs[0].Cells / 3) {
        const int marginX = int(0.1 * acrossPx + 12 * subpixel);
        const int marginY = int(0.1 * downPx * squash + 12 * subpixel * squash);
        x0 = std::max(0, found.MinX * cells.Fx - marginX), y0 = std::max(0, found.MinY * cells.Fy - marginY);
        x1 = std::min(page.Width, (found.MaxX + 1) * cells.Fx + marginX);
        y1 = std::min(page.Height, (found.MaxY + 1) * cells.Fy + marginY);
    }
    std::tie(fx, fy) = cellSizes(std::max(1.0, subpixel * 0.5));
    cells =
        MakeCells(page, fx, fy, std::max(1, int(std::lround(1.5 * subpixel / fx))), paperRadius(fx), x0, y0, x1, y1);
    blobs = Blobs(Opened(cells, 0.2f), cells.Cols, cells.Rows);
    if (blobs.empty())
        throw ScanRefusal("no share pattern found");
    std::vector<double> inside;
    for (const int i : blobs[0].Members)
        inside.push_back(cells.Ink[std::size_t(i)]);
    const float threshold = float(Median(inside) / 2);
    std::vector<std::uint8_t> on = Opened(cells, threshold);
    blobs = Blobs(on, cells.Cols, cells.Rows);
    if (blobs.empty())
        throw ScanRefusal("no share pattern found");
    if (blobs.size() > 1 && blobs[1].Cells > blobs[0].Cells / 3)
        throw ScanRefusal("two share patterns found on one page");

    std::array<Point, 4> corners = Outline(cells, on, blobs[0], threshold);
    const Sampler grey{page};
    // Wider than high on paper: upright or upside down; otherwise turned by
    // a quarter.
    auto length = [&](const Point& a, const Point& b) { return std::hypot(a.X - b.X, (a.Y - b.Y) / squash); };
    const double across = length(corners[0], corners[1]) + length(corners[3], corners[2]);
    const double down = length(corners[0], corners[3]) + length(corners[1], corners[2]);
    if (std::min(across, down) / 2 < LeastPixelsPerSubpixel * GridRows * 0.9)
        throw ScanRefusal("no share pattern found (the largest dark area is too small for one)");
    const double aspect = std::max(across, down) / std::min(across, down);
    if (aspect < 1.1 || aspect > 1.7)
        throw ScanRefusal("no share pattern found (the largest dark area is not shaped like one)");

    ScanReading reading;
    int turn = across >= down ? 0 : 90;
    // The caption stands under the picture.
    const Homography firstGuess = GridFor(corners, turn);
    const double below = BandInk(grey, firstGuess, true), above = BandInk(grey, firstGuess, false);
    if (above > 2 * below + 0.003)
        turn += 180, reading.Turn = TurnFrom::Caption;
    else if (below > 2 * above + 0.003)
        reading.Turn = TurnFrom::Caption;

    std::array<Point, 4> gridCorners;
    for (std::size_t k = 0; k < 4; ++k)
        gridCorners[k] = corners[(k + std::size_t(turn / 90)) % 4];
    // Refined again once on the right blocks: a corner off by a block
    // has pulled the others while it was.
    gridCorners = Refine(grey, WholeBlocks(grey, Refine(grey, gridCorners, true)), false);
    reading.Grid = HomographyOf(GridCorners, gridCorners);
    reading.TurnDegrees = turn;

    // A pattern of blocks is clear only on its grid: shifted by a subpixel
    // each way, the quarters fall on two blocks at once.
    const double clarity = Clarity(grey, reading.Grid, 1);
    const double shifted = Clarity(grey, reading.Grid, 1, 1, 1);
    if (!(clarity > 1.6 * shifted) || clarity < 20)
        throw ScanRefusal("no share pattern found (no grid of diagonal blocks)");

    std::vector<double> strengths;
    std::vector<double> scores(std::size_t(MaxBlockCols) * MaxBlockRows);
    for (int c = 0; c < MaxBlockCols; ++c)
        for (int r = 0; r < MaxBlockRows; ++r) {
            const double score = BlockScore(grey, reading.Grid, c, r, 0, 0, 3);
            scores[std::size_t(c) * MaxBlockRows + std::size_t(r)] = score;
            strengths.push_back(std::fabs(score));
        }
    // A block is unsure when its diagonals differ by less than a quarter of
    // what the typical block shows.
    const double typical = Median(strengths);
    for (int c = 0; c < MaxBlockCols; ++c)
        for (int r = 0; r < MaxBlockRows; ++r) {
            const double score = scores[std::size_t(c) * MaxBlockRows + std::size_t(r)];
            reading.Bits(c, r) = score > 0;
            reading.Unsure(c, r) = std::fabs(score) < typical / 4;
            reading.UnsureBlocks += reading.Unsure(c, r) ? 1 : 0;
        }
    DrawBits(reading);

    // The grid's steps at its centre, in the picture's pixels.
    const Point centre = reading.Grid.Map(GridCols / 2, GridRows / 2);
    const Point right = reading.Grid.Map(GridCols / 2 + 1, GridRows / 2);
    const Point downStep = reading.Grid.Map(GridCols / 2, GridRows / 2 + 1);
    const Point u{right.X - centre.X, right.Y - centre.Y}, v{downStep.X - centre.X, downStep.Y - centre.Y};
    const bool quarter = turn % 180 != 0;
    reading.PixelsAcross = quarter ? std::hypot(v.X, v.Y * squash) : std::hypot(u.X, u.Y * squash);
    reading.PixelsDown = quarter ? std::hypot(u.X / squash, u.Y) : std::hypot(v.X / squash, v.Y);
    const double angle = std::atan2(u.Y / squash, u.X) * 180 / M_PI - turn;
    reading.TiltDegrees = std::remainder(angle, 360.0);
    return reading;
}

void TurnHalfway(ScanReading& reading)
{
    const ScanReading before = reading;
    for (int c = 0; c < MaxBlockCols; ++c)
        for (int r = 0; r < MaxBlockRows; ++r) {
            // A diagonal turned by half a turn is the same diagonal.
            reading.Bits(c, r) = before.Bits(MaxBlockCols - 1 - c, MaxBlockRows - 1 - r);
            reading.Unsure(c, r) = before.Unsure(MaxBlockCols - 1 - c, MaxBlockRows - 1 - r);
        }
    DrawBits(reading);
    // Grid point (u, v) now lies where (152 - u, 112 - v) did.
    const Homography turnGrid =
        HomographyOf(GridCorners, {GridCorners[2], GridCorners[3], GridCorners[0], GridCorners[1]});
    Homography combined;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += before.Grid.H[std::size_t(i * 3 + k)] * turnGrid.H[std::size_t(k * 3 + j)];
            combined.H[std::size_t(i * 3 + j)] = sum;
        }
    reading.Grid = combined;
    reading.TurnDegrees = (reading.TurnDegrees + 180) % 360;
}

void ChooseTurnsByPlausibility(std::vector<ScanReading*> readings)
{
    // The shares whose turn is known; without any, the first is taken as it lies.
    std::vector<const ScanReading*> known;
    for (const ScanReading* reading : readings)
        if (reading->Turn == TurnFrom::Caption)
            known.push_back(reading);
    std::vector<ScanReading*> open;
    for (ScanReading* reading : readings)
        if (reading->Turn != TurnFrom::Caption)
            open.push_back(reading);
    if (open.empty())
        return;
    if (known.empty()) {
        if (open.size() == 1)
            return;
        known.push_back(open.front());
        open.erase(open.begin());
    }
    for (ScanReading* reading : open) {
        // Blocks that differ from the known shares, as it lies and turned.
        long straight = 0, turned = 0;
        for (const ScanReading* other : known)
            for (int c = 0; c < MaxBlockCols; ++c)
                for (int r = 0; r < MaxBlockRows; ++r) {
                    straight += reading->Bits(c, r) != other->Bits(c, r);
                    turned += reading->Bits(MaxBlockCols - 1 - c, MaxBlockRows - 1 - r) != other->Bits(c, r);
                }
        if (turned < straight)
            TurnHalfway(*reading);
        reading->Turn = TurnFrom::Plausibility;
    }
}
