// Shapes for the drawing code: an inside test on a point plus the box that
// holds every inside point (so filling only visits that box). Coordinates
// are pixels, x to the right, y downwards; pixel (i, j) covers
// [i, i + 1) x [j, j + 1).
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace trovex::sample {

struct Point {
    double X = 0, Y = 0;
};

struct Box {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct Shape {
    std::function<bool(double x, double y)> Inside;
    Box Bounds;
};

Shape Rectangle(double left, double top, double right, double bottom);
Shape RoundedRectangle(double left, double top, double right, double bottom, double radius);
Shape Circle(double cx, double cy, double radius);
// An ellipse with half axes rx and ry, turned by `degrees` (clockwise on
// screen, since y grows downwards).
Shape Ellipse(double cx, double cy, double rx, double ry, double degrees = 0);
Shape Polygon(std::vector<Point> points);
// A straight stroke of the given width with square ends.
Shape Bar(Point from, Point to, double width);
// Everything of `shape` between the rows top and bottom.
Shape ClipRows(Shape shape, double top, double bottom);
// The points between left and right, above `bottom`, and on or below the
// curve y = edge(x) (y grows downwards): hills and skylines. `top` only
// bounds the area to fill: no point of the curve may lie above it.
Shape BelowCurve(std::function<double(double x)> edge, double left, double right, double top, double bottom);

Shape Union(Shape a, Shape b);
Shape Intersection(Shape a, Shape b);

}  // namespace trovex::sample
