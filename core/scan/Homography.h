#pragma once

#include <array>

struct Point {
    double X = 0, Y = 0;
};

// A projective map of the plane, as a camera sees a flat page: straight lines
// stay straight, parallels may meet.
struct Homography {
    std::array<double, 9> H{1, 0, 0, 0, 1, 0, 0, 0, 1};

    Point Map(double x, double y) const
    {
        const double w = H[6] * x + H[7] * y + H[8];
        return {(H[0] * x + H[1] * y + H[2]) / w, (H[3] * x + H[4] * y + H[5]) / w};
    }
};

// The map taking `from`[i] to `to`[i]; the identity where the four points
// do not determine one (three of them on a line).
Homography HomographyOf(const std::array<Point, 4>& from, const std::array<Point, 4>& to);
