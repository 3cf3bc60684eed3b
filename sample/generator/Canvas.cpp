/*
 * Paints shapes into a grid of premultiplied floating-point pixels and turns the result into an
 * 8-bit picture. Fill blends over what earlier calls left, so the order of calls decides what ends
 * up on top. Colour comes from a Paint asked at points in pixel coordinates; the gradient makers
 * build such paints by turning a point into a position t and looking it up among stops. Channels
 * are rounded to bytes only in Picture, so layers add no rounding errors.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace trovex::sample {

Canvas::Canvas(int width, int height, Colour background)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * height,
              Premultiplied{background.R * background.A, background.G * background.A,
                            background.B * background.A, background.A}) {}

void Canvas::Fill(const Shape& shape, const Paint& paint, int samples) {
    int x0 = std::max(0, static_cast<int>(std::floor(shape.Bounds.Left)));
    int y0 = std::max(0, static_cast<int>(std::floor(shape.Bounds.Top)));
    int x1 = std::min(width_, static_cast<int>(std::ceil(shape.Bounds.Right)) + 1);
    int y1 = std::min(height_, static_cast<int>(std::ceil(shape.Bounds.Bottom)) + 1);
    double step = 1.0 / samples;
    std::vector<std::pair<double, double>> hits;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            hits.clear();
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    // With samples = 4 the points lie at 0.125, 0.375, 0.625 and 0.875 of the
                    // pixel; with 1 the only point is its centre.
                    double px = x + (sx + 0.5) * step, py = y + (sy + 0.5) * step;
                    if (shape.Inside(px, py)) hits.emplace_back(px, py);
                }
            if (hits.empty()) continue;
            // A pixel the shape covers whole takes the paint at its centre;
            // only edge pixels average the paint of the samples inside.
            std::size_t all = static_cast<std::size_t>(samples) * samples;
            bool whole = hits.size() == all;
            if (whole) hits.assign(1, {x + 0.5, y + 0.5});
            // Samples that miss still count in the divisor: 8 hits of 16 with an opaque paint give
            // src.A = 0.5, and the old pixel keeps the other half.
            double share = whole ? 1.0 : 1.0 / static_cast<double>(all);
            Premultiplied src;
            for (const auto& [px, py] : hits) {
                Colour c = paint(px, py);
                src.R += c.R * c.A * share;
                src.G += c.G * c.A * share;
                src.B += c.B * c.A * share;
                src.A += c.A * share;
            }
            if (src.A == 0) continue;
            Premultiplied& dst = pixels_[static_cast<std::size_t>(y) * width_ + x];
            double keep = 1.0 - src.A;
            dst.R = src.R + dst.R * keep;
            dst.G = src.G + dst.G * keep;
            dst.B = src.B + dst.B * keep;
            dst.A = src.A + dst.A * keep;
        }
    }
}

void Canvas::Fill(const Shape& shape, Colour colour, int samples) {
    Fill(
        shape, [colour](double, double) { return colour; }, samples);
}

Pixmap Canvas::Picture() const {
    Pixmap out(width_, height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Premultiplied& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
            // Skipped because the next step divides by alpha to undo the premultiplication.
            if (p.A <= 0) continue;
            Colour c{p.R / p.A, p.G / p.A, p.B / p.A, p.A};
            out.At(x, y) = (std::uint32_t{ToByte(c.A)} << 24) | PackRgb(c);
        }
    }
    return out;
}

// Needs at least one stop, sorted by rising T; beyond the ends the end colours hold. With stops at
// 0, 0.45 and 1, t = 0.225 mixes the first two half and half.
Colour Gradient(const std::vector<Stop>& stops, double t) {
    if (t <= stops.front().T) return stops.front().C;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].T) {
            double span = stops[i].T - stops[i - 1].T;
            return Mix(stops[i - 1].C, stops[i].C, span > 0 ? (t - stops[i - 1].T) / span : 1.0);
        }
    }
    return stops.back().C;
}

// Projects the point onto the line from p0 to p1, which must differ because len2 is the divisor.
// From (0, 0) to (4, 0), the point (1, 3) gives 4 / 16 = 0.25.
Paint LinearGradient(Point p0, Point p1, std::vector<Stop> stops) {
    double dx = p1.X - p0.X, dy = p1.Y - p0.Y;
    double len2 = dx * dx + dy * dy;
    return [=, s = std::move(stops)](double x, double y) {
        return Gradient(s, ((x - p0.X) * dx + (y - p0.Y) * dy) / len2);
    };
}

Paint RadialGradient(Point centre, double radius, std::vector<Stop> stops) {
    return [=, s = std::move(stops)](double x, double y) {
        return Gradient(s, std::hypot(x - centre.X, y - centre.Y) / radius);
    };
}

}  // namespace trovex::sample
