/*
 * Paints a sunset over water on one canvas from back to front: sky, stars, sun, birds, two ridges,
 * water with its ripples, a boat, and an island with a palm. Later fills cover earlier ones, so
 * the order of the blocks is the depth of the scene. Positions and lengths are fractions of the
 * height, which lets one description serve several sizes. Stars and ripples draw from a single
 * seeded generator, so an added or removed draw changes everything random that comes after it.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

#include "Artwork.h"
#include "Canvas.h"

namespace trovex::sample {

namespace {

// A small linear congruential generator: the same "random" stars and
// ripples on every machine and every run.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : state_(seed) {}
    // The unsigned state wraps modulo 2^32. The shift drops the low eight bits, which repeat
    // quickly in such a generator, and the remaining 24 bits are divided by 2^24, so the result is
    // at least 0 and below 1.
    double Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) / 16777216.0;
    }

private:
    std::uint32_t state_;
};

}  // namespace

Pixmap DrawLandscape(int width, int height) {
    // Both axes scale by the height, so circles stay round at any aspect ratio. At 800 by 600,
    // X(0.17) is 400 + 0.17 * 600 = 502.
    const double s = height;
    // Scene units: the picture is 1 high, x = 0 is the middle.
    auto X = [&](double f) { return width / 2.0 + f * s; };
    // Adds no offset, so it also converts plain lengths such as radii and widths.
    auto Y = [&](double f) { return f * s; };
    const double horizon = Y(0.60);
    const double halfWidth = width / 2.0 / s;

    Canvas canvas(width, height, Rgb(0x000000));
    const Shape everything = Rectangle(0, 0, width, height);

    canvas.Fill(ClipRows(everything, 0, horizon), LinearGradient({0, 0}, {0, horizon},
                                                                 {{0.00, Rgb(0x0E1642)},
                                                                  {0.35, Rgb(0x302D6C)},
                                                                  {0.62, Rgb(0x8A4A8C)},
                                                                  {0.83, Rgb(0xE47B68)},
                                                                  {1.00, Rgb(0xFFCB8C)}}));

    Dice dice(2011);
    // The count follows the aspect ratio to keep the density even: 45 stars in a square, 60 at 800
    // by 600.
    int stars = static_cast<int>(45 * width / s);
    for (int i = 0; i < stars; ++i) {
        double x = dice.Next() * width;
        double y = dice.Next() * Y(0.32);
        // The floor matters on small pictures: at a height of 256 the smallest radius would be
        // 0.56 pixels.
        double r = std::max(0.6, Y(0.0022 + 0.0025 * dice.Next()));
        // Stars fade towards the horizon. Since y stays below Y(0.32), the factor never drops
        // under 1 - 0.32 / 0.34, about 0.06.
        canvas.Fill(Circle(x, y, r), Rgb(0xFFF8E8, 1.0 - y / Y(0.34)));
    }

    const Point sun{X(0.17), Y(0.545)};
    canvas.Fill(ClipRows(Circle(sun.X, sun.Y, Y(0.34)), 0, horizon),
                RadialGradient(sun, Y(0.34), {{0.0, Rgb(0xFFE2A8, 0.65)}, {1.0, Rgb(0xFFB070, 0.0)}}));
    // The disc reaches down to 0.545 + 0.085 = 0.63, past the horizon at 0.60, so the clipping
    // makes the sun look partly set.
    canvas.Fill(
        ClipRows(Circle(sun.X, sun.Y, Y(0.085)), 0, horizon),
        RadialGradient(sun, Y(0.085), {{0.0, Rgb(0xFFFBEA)}, {0.6, Rgb(0xFFE39A)}, {1.0, Rgb(0xFFB85C)}}));

    // Three birds, each two slim wings meeting in a point.
    const std::tuple<double, double, double> birds[] = {
        {-0.28, 0.20, 0.034}, {-0.20, 0.25, 0.026}, {-0.33, 0.28, 0.022}};
    for (auto [bx, by, size] : birds) {
        double w = Y(size);
        // The wing centres lie half a w to either side, and 0.55 * cos(22 degrees) is about 0.51,
        // so the inner tips just meet. With y growing downwards the opposite tilts form a shallow
        // V.
        canvas.Fill(Ellipse(X(bx) - w * 0.5, Y(by), w * 0.55, w * 0.12, 22), Rgb(0x241A3A));
        canvas.Fill(Ellipse(X(bx) + w * 0.5, Y(by), w * 0.55, w * 0.12, -22), Rgb(0x241A3A));
    }

    // The sines add up to at most 0.063, so the crest lies between 0.462 and 0.588 of the height.
    // The top of 0.45 given to BelowCurve has to stay above that range.
    auto farRidge = [&](double x) {
        double f = (x - width / 2.0) / s;
        return Y(0.60 - (0.075 + 0.035 * std::sin(9.0 * f + 0.5) + 0.02 * std::sin(23.0 * f + 1.3) +
                         0.008 * std::sin(61.0 * f + 2.0)));
    };
    canvas.Fill(BelowCurve(farRidge, 0, width, Y(0.45), horizon),
                LinearGradient({0, Y(0.47)}, {0, horizon}, {{0.0, Rgb(0x6A4784)}, {1.0, Rgb(0xB06F8E)}}));
    auto nearRidge = [&](double x) {
        double f = (x - width / 2.0) / s;
        double lift = 0.03 + 0.028 * std::sin(5.0 * f + 2.4) + 0.012 * std::sin(17.0 * f + 0.7);
        // The hills fall away towards the sun so that it sets over open water.
        double open = std::clamp((std::fabs(f - 0.12) - 0.10) / 0.18, 0.0, 1.0);
        // Within 0.10 of f = 0.12 the factor is 0 and the ridge sinks to the horizon; it grows to
        // 1 at a distance of 0.28. At f = 0.31 it is (0.19 - 0.10) / 0.18 = 0.5. The added 0.02
        // keeps the hill above the horizon where lift itself dips to -0.01.
        return Y(0.60 - (lift + 0.02) * open);
    };
    canvas.Fill(BelowCurve(nearRidge, 0, width, Y(0.50), horizon),
                LinearGradient({0, Y(0.52)}, {0, horizon}, {{0.0, Rgb(0x3A285A)}, {1.0, Rgb(0x5E3C70)}}));

    canvas.Fill(
        Rectangle(0, horizon, width, height),
        LinearGradient(
            {0, horizon}, {0, static_cast<double>(height)},
            {{0.00, Rgb(0xF2A470)}, {0.12, Rgb(0xB9678A)}, {0.45, Rgb(0x5A3F7C)}, {1.00, Rgb(0x1C1F50)}}));

    // The sun's path on the water: ripples that grow wider and fainter
    // towards the viewer.
    for (int k = 0; k < 22; ++k) {
        double t = k / 21.0;
        // The square term crowds the ripples near the horizon and spreads them towards the viewer:
        // the offset runs from 0.006 at k = 0 to 0.356 at k = 21.
        double y = horizon + Y(0.006 + 0.30 * t * t + 0.05 * t);
        double w = Y(0.07 + 0.06 * t) * (0.7 + 0.6 * dice.Next());
        // The sideways scatter grows with t, from at most 0.01 of the height either way to at most
        // 0.04.
        double x = sun.X + Y(0.02) * (dice.Next() - 0.5) * (1 + 3 * t);
        canvas.Fill(Ellipse(x, y, w, std::max(0.6, Y(0.0035 + 0.004 * t))),
                    Rgb(0xFFE3AE, 0.85 * (1.0 - 0.75 * t)));
    }
    for (int k = 0; k < static_cast<int>(60 * width / s); ++k) {
        double x = dice.Next() * width;
        double t = dice.Next();
        double y = horizon + Y(0.02 + 0.38 * t);
        canvas.Fill(Ellipse(x, y, Y(0.01 + 0.03 * t), std::max(0.5, Y(0.002 + 0.003 * t))),
                    Rgb(0xF6B8A0, 0.25 + 0.2 * dice.Next()));
    }

    // A sailing boat on the right.
    {
        // u is half the length of the deck and the unit for the rest of the boat. The minimum
        // keeps the boat's middle 0.12 inside the right edge when the picture is narrow; a square
        // one still uses 0.34.
        double bx = X(std::min(0.34, halfWidth - 0.12)), by = Y(0.685), u = Y(0.05);
        const Colour dark = Rgb(0x1E1636);
        canvas.Fill(
            Polygon(
                {{bx - u, by}, {bx + u, by}, {bx + 0.7 * u, by + 0.28 * u}, {bx - 0.75 * u, by + 0.28 * u}}),
            dark);
        canvas.Fill(Polygon({{bx - 0.05 * u, by - 1.5 * u},
                             {bx - 0.05 * u, by - 0.08 * u},
                             {bx - 0.85 * u, by - 0.08 * u}}),
                    Rgb(0x2A1F47));
        canvas.Fill(Polygon({{bx + 0.05 * u, by - 1.25 * u},
                             {bx + 0.05 * u, by - 0.08 * u},
                             {bx + 0.65 * u, by - 0.08 * u}}),
                    Rgb(0x2A1F47));
        // The mast stands in the gap of 0.1 * u that the two sails leave between them.
        canvas.Fill(Bar({bx, by - 1.6 * u}, {bx, by}, std::max(0.8, 0.07 * u)), dark);
    }

    // The island with its palm in the foreground.
    const Colour silhouette = Rgb(0x130D24);
    // The centre lies below the picture, so only the cap from 0.94 of the height downwards shows.
    // The trunk starts inside it at 0.98.
    canvas.Fill(Ellipse(X(-0.40), Y(1.05), Y(0.32), Y(0.11)), silhouette);
    const Point base{X(-0.38), Y(0.98)}, bend{X(-0.44), Y(0.80)}, top{X(-0.31), Y(0.64)};
    for (int i = 0; i < 24; ++i) {
        // A quadratic Bézier curve: the three weights add up to 1, so t = 0 gives base and t = 1
        // gives top, while bend only pulls the curve sideways.
        auto at = [&](double t) {
            double a = (1 - t) * (1 - t), b = 2 * (1 - t) * t, c = t * t;
            return Point{a * base.X + b * bend.X + c * top.X, a * base.Y + b * bend.Y + c * top.Y};
        };
        double t0 = i / 24.0, t1 = (i + 1) / 24.0;
        // Each piece runs 0.01 past its end to overlap the next, which hides the seams between
        // pieces of different slope.
        canvas.Fill(Bar(at(t0), at(t1 + 0.01), Y(0.03 - 0.014 * t0)), silhouette);
    }
    // Fronds: leaves that swell and taper along a line bending down as it
    // reaches out, with a notch of small gaps for the leaflets.
    const std::tuple<double, double> fronds[] = {{-172, 0.20}, {-145, 0.19}, {-112, 0.13}, {-75, 0.14},
                                                 {-40, 0.19},  {-10, 0.21},  {28, 0.15},   {148, 0.15}};
    for (auto [angle, length] : fronds) {
        constexpr int kSteps = 28;
        double bend = std::cos(angle * std::numbers::pi / 180.0) >= 0 ? 1.0 : -1.0;
        std::vector<Point> spine;
        std::vector<double> heading;
        Point p = top;
        double a = angle;
        // Records 29 points with their headings. The heading turns by 28 * 3.2 = 89.6 degrees in
        // all, so a frond that starts at -10 ends at 79.6, almost straight down.
        for (int i = 0; i <= kSteps; ++i) {
            spine.push_back(p);
            heading.push_back(a);
            double rad = a * std::numbers::pi / 180.0;
            p = Point{p.X + std::cos(rad) * Y(length) / kSteps, p.Y + std::sin(rad) * Y(length) / kSteps};
            a += bend * 3.2;  // droops clockwise on the right, anticlockwise on the left
        }
        std::vector<Point> outline;
        // Goes out along one side of the spine and back along the other, so the points form one
        // closed outline.
        for (int side : {1, -1}) {
            for (int j = 0; j <= kSteps; ++j) {
                int i = side == 1 ? j : kSteps - j;
                double t = static_cast<double>(i) / kSteps;
                // The minimum stops the sine from turning negative near the tip, where the
                // fractional power would give NaN. The leaf is widest at t = 0.43 and has
                // practically no width from t = 0.87 on.
                double half = Y(0.013) * std::pow(std::sin(std::numbers::pi * std::min(1.0, t * 1.15)), 0.8);
                // Leaflet tips: every other point sticks out, more on the lower side.
                if (i % 2 == 1 && i < kSteps) half *= side == -1 ? 1.8 : 1.3;
                double rad = (heading[i] + 90.0 * side) * std::numbers::pi / 180.0;
                outline.push_back({spine[i].X + std::cos(rad) * half, spine[i].Y + std::sin(rad) * half});
            }
        }
        canvas.Fill(Polygon(outline), silhouette);
    }
    canvas.Fill(Circle(top.X + Y(0.012), top.Y + Y(0.018), Y(0.012)), silhouette);
    canvas.Fill(Circle(top.X - Y(0.008), top.Y + Y(0.022), Y(0.011)), silhouette);
    return canvas.Picture();
}

}  // namespace trovex::sample
