// A picture to paint on: shapes filled with a colour or with a colour that
// depends on the point, blended over what is there. Edges are smoothed by
// testing samples x samples points per pixel; one sample per pixel gives
// the hard edges that pictures with few colours want.
#pragma once

#include <functional>
#include <vector>

#include "Colour.h"
#include "Shapes.h"
#include "platform/Pixmap.h"

namespace trovex::sample {

using Paint = std::function<Colour(double x, double y)>;

class Canvas {
public:
    Canvas(int width, int height, Colour background = Colour{0, 0, 0, 0});

    int Width() const { return width_; }
    int Height() const { return height_; }

    void Fill(const Shape& shape, const Paint& paint, int samples = 4);
    void Fill(const Shape& shape, Colour colour, int samples = 4);

    // The picture with straight alpha; pixels that are more than half
    // covered count as opaque where a caller needs a mask.
    Pixmap Picture() const;

private:
    struct Premultiplied {
        double R = 0, G = 0, B = 0, A = 0;
    };
    int width_;
    int height_;
    std::vector<Premultiplied> pixels_;
};

// Colour stops along a line from p0 (t = 0) to p1 (t = 1).
struct Stop {
    double T;
    Colour C;
};
Colour Gradient(const std::vector<Stop>& stops, double t);
Paint LinearGradient(Point p0, Point p1, std::vector<Stop> stops);
Paint RadialGradient(Point centre, double radius, std::vector<Stop> stops);

}  // namespace trovex::sample
