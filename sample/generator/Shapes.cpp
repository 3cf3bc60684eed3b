/*
 * Describes each shape as a test that says whether a point is inside, paired with a box around it.
 * Combined shapes call the tests of their parts and merge the boxes. The tests capture their
 * values by copy or move, so a shape does not depend on the arguments it was made from. A box has
 * to enclose whatever its test accepts, since ClipRows takes its left and right limits from it.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace trovex::sample {

// Right and bottom are excluded, so two rectangles that share an edge never both claim a point on
// it.
Shape Rectangle(double left, double top, double right, double bottom) {
    return {[=](double x, double y) { return x >= left && x < right && y >= top && y < bottom; },
            {left, top, right, bottom}};
}

Shape RoundedRectangle(double left, double top, double right, double bottom, double radius) {
    return {[=](double x, double y) {
                if (x < left || x >= right || y < top || y >= bottom) return false;
                // Finds the nearest point of the inner rectangle, which is the corner's centre
                // near a corner. From 0 to 10 with radius 3, the point (1, 1) is measured from (3,
                // 3): 8 <= 9, inside. The radius must not exceed half the shorter side, or the
                // clamp limits would cross.
                double cx = std::clamp(x, left + radius, right - radius);
                double cy = std::clamp(y, top + radius, bottom - radius);
                double dx = x - cx, dy = y - cy;
                return dx * dx + dy * dy <= radius * radius;
            },
            {left, top, right, bottom}};
}

Shape Circle(double cx, double cy, double radius) { return Ellipse(cx, cy, radius, radius); }

// Turns the point into the ellipse's own axes and scales it to a unit circle, so neither radius
// may be zero.
Shape Ellipse(double cx, double cy, double rx, double ry, double degrees) {
    double a = degrees * std::numbers::pi / 180.0;
    double c = std::cos(a), s = std::sin(a);
    // The longer radius in every direction covers any rotation, at the price of a box larger than
    // needed.
    double reach = std::max(rx, ry);
    return {[=](double x, double y) {
                double dx = x - cx, dy = y - cy;
                double u = (dx * c + dy * s) / rx;
                double v = (-dx * s + dy * c) / ry;
                return u * u + v * v <= 1.0;
            },
            {cx - reach, cy - reach, cx + reach, cy + reach}};
}

// Needs at least one point. The box is worked out first because the test then takes the points
// over by move.
Shape Polygon(std::vector<Point> points) {
    Box box{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const Point& p : points) {
        box.Left = std::min(box.Left, p.X);
        box.Right = std::max(box.Right, p.X);
        box.Top = std::min(box.Top, p.Y);
        box.Bottom = std::max(box.Bottom, p.Y);
    }
    // Even-odd rule by counting the edges a ray to the right crosses.
    return {[pts = std::move(points)](double x, double y) {
                bool inside = false;
                for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    const Point& a = pts[i];
                    const Point& b = pts[j];
                    // An edge counts only if its ends lie on different sides of y. That skips
                    // level edges, which would divide by zero, and counts a vertex shared by two
                    // edges correctly.
                    if ((a.Y > y) != (b.Y > y) && x < (b.X - a.X) * (y - a.Y) / (b.Y - a.Y) + a.X)
                        inside = !inside;
                }
                return inside;
            },
            box};
}

// Offsets both ends by half the width at right angles to the line; the ends are flat. The two
// points must differ, because the offset is divided by their distance.
Shape Bar(Point from, Point to, double width) {
    double dx = to.X - from.X, dy = to.Y - from.Y;
    double len = std::hypot(dx, dy);
    double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    return Polygon({{from.X + nx, from.Y + ny},
                    {to.X + nx, to.Y + ny},
                    {to.X - nx, to.Y - ny},
                    {from.X - nx, from.Y - ny}});
}

Shape ClipRows(Shape shape, double top, double bottom) {
    // Built in its own statement because it reads the bounds of `shape`, which the next line moves
    // away.
    Shape rows = Rectangle(shape.Bounds.Left, top, shape.Bounds.Right, bottom);
    return Intersection(std::move(shape), std::move(rows));
}

// `top` only limits the box and is not tested, so it must lie at or above the highest point of the
// curve. The function is copied, but variables it captured by reference must outlive the shape.
Shape BelowCurve(std::function<double(double x)> edge, double left, double right, double top, double bottom) {
    return {[=](double x, double y) { return x >= left && x < right && y < bottom && y >= edge(x); },
            {left, top, right, bottom}};
}

Shape Union(Shape a, Shape b) {
    Box box{std::min(a.Bounds.Left, b.Bounds.Left), std::min(a.Bounds.Top, b.Bounds.Top),
            std::max(a.Bounds.Right, b.Bounds.Right), std::max(a.Bounds.Bottom, b.Bounds.Bottom)};
    return {
        [a = std::move(a.Inside), b = std::move(b.Inside)](double x, double y) { return a(x, y) || b(x, y); },
        box};
}

// When the two boxes do not overlap, the resulting box has its left beyond its right or its top
// beyond its bottom.
Shape Intersection(Shape a, Shape b) {
    Box box{std::max(a.Bounds.Left, b.Bounds.Left), std::max(a.Bounds.Top, b.Bounds.Top),
            std::min(a.Bounds.Right, b.Bounds.Right), std::min(a.Bounds.Bottom, b.Bounds.Bottom)};
    return {
        [a = std::move(a.Inside), b = std::move(b.Inside)](double x, double y) { return a(x, y) && b(x, y); },
        box};
}

}  // namespace trovex::sample
