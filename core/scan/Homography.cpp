/*
 * Finds the projective map through four point pairs by turning each pair into two linear equations
 * and reducing the table until each row gives one unknown.
 */
#include "Homography.h"

#include <cmath>
#include <utility>

Homography HomographyOf(const std::array<Point, 4>& from, const std::array<Point, 4>& to)
{
    // Eight equations in h0..h7 (h8 = 1), solved by elimination with
    // partial pivoting.
    double a[8][9] = {};
    for (int i = 0; i < 4; ++i) {
        const double x = from[std::size_t(i)].X, y = from[std::size_t(i)].Y;
        const double u = to[std::size_t(i)].X, v = to[std::size_t(i)].Y;
        double* r = a[2 * i];
        // From u = (h0 x + h1 y + h2) / (h6 x + h7 y + 1), multiplied out to be linear in h: x =
        // 2, y = 0, u = 6 gives 2 h0 + h2 - 12 h6 = 6.
        r[0] = x, r[1] = y, r[2] = 1, r[6] = -u * x, r[7] = -u * y, r[8] = u;
        r = a[2 * i + 1];
        r[3] = x, r[4] = y, r[5] = 1, r[6] = -v * x, r[7] = -v * y, r[8] = v;
    }
    for (int col = 0; col < 8; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 8; ++row)
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col]))
                pivot = row;
        // Without a usable pivot the division below would blow up; a default Homography is the
        // identity.
        if (std::fabs(a[pivot][col]) < 1e-12)
            return {};
        for (int k = 0; k < 9; ++k)
            std::swap(a[col][k], a[pivot][k]);
        // Rows above the pivot are cleared too, so no back substitution is needed.
        for (int row = 0; row < 8; ++row) {
            if (row == col)
                continue;
            const double factor = a[row][col] / a[col][col];
            for (int k = col; k < 9; ++k)
                a[row][k] -= factor * a[col][k];
        }
    }
    Homography result;
    for (int i = 0; i < 8; ++i)
        result.H[std::size_t(i)] = a[i][8] / a[i][i];
    result.H[8] = 1;
    return result;
}
