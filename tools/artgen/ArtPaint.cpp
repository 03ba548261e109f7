/*
 * Provides the pixel and path helpers that picture jobs paint with: colour arithmetic, a seeded
 * PCG generator and a string hash, tileable value noise with fractal sums, cairo gradient and path
 * builders, blur-based shadow, glow and bevel effects, per-pixel shading passes, and procedural
 * stone, parchment, sand and sky textures. Pixel passes read and write the canvas buffer directly
 * as 32-bit words, with alpha in the top byte and colour premultiplied by alpha. They rebuild each
 * word through Pack, so colour never exceeds alpha, and call MarkDirty afterwards. Sizes given in
 * layout units are multiplied by the canvas density to reach pixels, while the loops run over
 * pixels.
 */
#include "ArtPaint.h"

#include <algorithm>
#include <cmath>

namespace vantero::art {

namespace {

inline uint8_t A8(uint32_t p) { return p >> 24; }
inline uint8_t R8(uint32_t p) { return (p >> 16) & 0xFF; }
inline uint8_t G8(uint32_t p) { return (p >> 8) & 0xFF; }
inline uint8_t B8(uint32_t p) { return p & 0xFF; }
inline uint32_t Pack(double a, double r, double g, double b) {
    // Values are rounded and clamped to 0..255. Each colour channel is then capped at the alpha,
    // which keeps the premultiplied invariant. Example: alpha 128 with red 200 stores red 128.
    auto c = [](double v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
    const uint32_t ai = c(a);
    auto cc = [&](double v) { return std::min(c(v), ai); };
    return (ai << 24) | (cc(r) << 16) | (cc(g) << 8) | cc(b);
}
// Smoothstep: 0 at 0, 1 at 1, with zero slope at both ends, so noise interpolation shows no
// creases at lattice lines.
inline double Smooth(double t) { return t * t * (3.0 - 2.0 * t); }

// Mixes three integers into one well-scattered 32-bit value. The noise lattice and Grain use it to
// turn coordinates and a seed into repeatable pseudo-random values.
uint32_t Hash3(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Separable box blur of a float plane, clamped at the edges.
void BoxBlurPlane(std::vector<float>& v, int w, int h, int radius) {
    // A radius of 0 or less leaves the plane untouched.
    if (radius < 1) return;
    // One scratch buffer long enough for either a row or a column serves both passes.
    std::vector<float> tmp(std::max(w, h));
    const float norm = 1.0f / (2 * radius + 1);
    for (int y = 0; y < h; ++y) {
        float* row = &v[static_cast<size_t>(y) * w];
        double sum = 0;
        // Seeds a running sum of 2*radius+1 samples, with indices clamped to the edge. For radius
        // 1 and row [a, b, c], the sum starts at 2a + b.
        for (int i = -radius; i <= radius; ++i) sum += row[std::clamp(i, 0, w - 1)];
        for (int x = 0; x < w; ++x) {
            tmp[x] = static_cast<float>(sum * norm);
            // The window slides right by adding the entering sample and removing the leaving one,
            // so each pixel costs O(1) whatever the radius. In the example the sum becomes a + b +
            // c for x = 1.
            sum += row[std::min(x + radius + 1, w - 1)] - row[std::max(x - radius, 0)];
        }
        // Results go to the scratch buffer first, because the running sum still needs the
        // unblurred samples of this row.
        std::copy(tmp.begin(), tmp.begin() + w, row);
    }
    for (int x = 0; x < w; ++x) {
        double sum = 0;
        for (int i = -radius; i <= radius; ++i) sum += v[static_cast<size_t>(std::clamp(i, 0, h - 1)) * w + x];
        for (int y = 0; y < h; ++y) {
            tmp[y] = static_cast<float>(sum * norm);
            sum += v[static_cast<size_t>(std::min(y + radius + 1, h - 1)) * w + x] -
                   v[static_cast<size_t>(std::max(y - radius, 0)) * w + x];
        }
        for (int y = 0; y < h; ++y) v[static_cast<size_t>(y) * w + x] = tmp[y];
    }
}

void GaussPlane(std::vector<float>& v, int w, int h, double radius) {
    // Three box passes of half the radius approximate a Gaussian. Radius 6 gives boxes of 3, and
    // any radius below 3 still gives boxes of 1.
    const int b = std::max(1, static_cast<int>(std::lround(radius * 0.5)));
    for (int i = 0; i < 3; ++i) BoxBlurPlane(v, w, h, b);
}

// Shape alpha as a float plane (0..1), one value per pixel.
std::vector<float> AlphaPlane(const Canvas& c) {
    const int w = c.PixelWidth(), h = c.PixelHeight(), s = c.StridePixels();
    const uint32_t* px = c.Pixels();
    std::vector<float> a(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) a[static_cast<size_t>(y) * w + x] = A8(px[y * s + x]) / 255.0f;
    return a;
}

// Canvas of w x h layout units filled with colour whose alpha comes from a plane of its pixels.
Canvas PlaneToCanvas(const std::vector<float>& a, int layoutW, int layoutH, const Rgba& color) {
    Canvas out(layoutW, layoutH);
    uint32_t* px = out.Pixels();
    const int s = out.StridePixels(), w = out.PixelWidth(), h = out.PixelHeight();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Alpha scales to 0..255 and the colour is premultiplied by it before packing.
            const double al = std::clamp(static_cast<double>(a[static_cast<size_t>(y) * w + x]), 0.0, 1.0) * color.a * 255.0;
            px[y * s + x] = Pack(al, color.r * al, color.g * al, color.b * al);
        }
    out.MarkDirty();
    return out;
}

}  // namespace

// ---- Colours ----
Rgba Hex(uint32_t rgb, double alpha) {
    // Example: 0xFF8000 gives r = 1, g = 128/255, b = 0, with the given alpha.
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}
Rgba Mix(const Rgba& x, const Rgba& y, double t) {
    // Linear interpolation of all four channels: t = 0 gives x and t = 1 gives y.
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
// Lightening and darkening keep the colour's own alpha and only move r, g and b.
Rgba Lighten(const Rgba& c, double amount) { return Mix(c, {1, 1, 1, c.a}, amount); }
Rgba Darken(const Rgba& c, double amount) { return Mix(c, {0, 0, 0, c.a}, amount); }
Rgba WithAlpha(const Rgba& c, double alpha) { return {c.r, c.g, c.b, alpha}; }
void SetSource(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// ---- Randomness ----
ArtRandom::ArtRandom(uint32_t seed) : state_(0x853C49E6748FEA9Bull ^ (static_cast<uint64_t>(seed) << 1 | 1)) {
    // Discards the first outputs so that nearby seeds do not start with similar numbers. The
    // shifted seed with its low bit set always gives an odd value in the xor.
    for (int i = 0; i < 4; ++i) Next();
}
uint32_t ArtRandom::Next() {
    // PCG-XSH-RR
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ull + 1442695040888963407ull;
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}
// The top 24 bits divided by 2^24 give a uniform value in [0, 1) exactly representable in a
// double, so the result lies in [a, b).
double ArtRandom::Real(double a, double b) { return a + (b - a) * ((Next() >> 8) * (1.0 / 16777216.0)); }
// Inclusive of both ends: Int(1, 6) returns 1 + Next() % 6.
int ArtRandom::Int(int a, int b) { return a + static_cast<int>(Next() % static_cast<uint32_t>(b - a + 1)); }
bool ArtRandom::Chance(double p) { return Real() < p; }
double ArtRandom::Normal(double mean, double sigma) {
    double s = 0;
    for (int i = 0; i < 6; ++i) s += Real();
    // The sum of six uniforms has mean 3 and variance 0.5. Multiplying by the square root of 2
    // gives unit spread, so the result approximates a normal with the requested sigma.
    return mean + (s - 3.0) * sigma * 1.41421356;
}
uint32_t HashString(const char* text, uint32_t seed) {
    uint32_t h = seed;
    for (; *text; ++text) {
        // An FNV-1a step with the caller's seed as the start value, so the same text gives
        // different hashes under different seeds.
        h ^= static_cast<uint8_t>(*text);
        h *= 16777619u;
    }
    return h;
}

// ---- Value noise ----
ValueNoise::ValueNoise(uint32_t seed, int periodX, int periodY) : seed_(seed), periodX_(periodX), periodY_(periodY) {}

double ValueNoise::Lattice(int ix, int iy, int px, int py) const {
    // Wraps the lattice index into the period, also for negatives: ix = -1 with period 4 gives 3.
    // A period of 0 means no wrapping.
    if (px > 0) ix = ((ix % px) + px) % px;
    if (py > 0) iy = ((iy % py) + py) % py;
    // Lattice values lie in [0, 1) and depend only on the wrapped indices and the seed.
    return (Hash3(static_cast<uint32_t>(ix), static_cast<uint32_t>(iy), seed_) >> 8) * (1.0 / 16777216.0);
}

double ValueNoise::At(double x, double y) const {
    // Fbm sets octaveScale_ so that an octave sampled at frequency f also repeats every period*f
    // lattice cells, which keeps every octave tileable over the same area.
    const int px = periodX_ * octaveScale_, py = periodY_ * octaveScale_;
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const double tx = Smooth(x - fx), ty = Smooth(y - fy);
    const double a = Lattice(ix, iy, px, py), b = Lattice(ix + 1, iy, px, py);
    const double c = Lattice(ix, iy + 1, px, py), d = Lattice(ix + 1, iy + 1, px, py);
    // Bilinear blend of the four corners with smoothstep weights, so the result stays within [0,
    // 1).
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double ValueNoise::Fbm(double x, double y, int octaves, double gain) const {
    double sum = 0, amp = 1, norm = 0, f = 1;
    for (int i = 0; i < octaves; ++i) {
        octaveScale_ = static_cast<int>(f);
        // Unperiodic noise shifts each octave by a different offset so the octaves do not share
        // their lattice origin. Periodic noise samples them unshifted.
        sum += amp * At(x * f + i * 17.31 * (periodX_ ? 0 : 1), y * f + i * 9.77 * (periodY_ ? 0 : 1));
        norm += amp;
        amp *= gain;
        f *= 2;
    }
    // Reset so that direct At calls use the base period again.
    octaveScale_ = 1;
    // Dividing by the sum of the amplitudes keeps the result in [0, 1). Three octaves at gain 0.5
    // weigh 1, 0.5 and 0.25 and divide by 1.75.
    return sum / norm;
}

// ---- Gradients ----
namespace {
void AddStops(cairo_pattern_t* p, const Stops& stops) {
    // Each stop is an (offset, colour) pair passed to cairo in the order given.
    for (const auto& [off, c] : stops) cairo_pattern_add_color_stop_rgba(p, off, c.r, c.g, c.b, c.a);
}
}  // namespace
// The caller owns the returned pattern and must destroy it.
cairo_pattern_t* LinearGradient(double x0, double y0, double x1, double y1, const Stops& stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    AddStops(p, stops);
    return p;
}
cairo_pattern_t* RadialGradient(double cx, double cy, double r0, double r1, const Stops& stops) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    AddStops(p, stops);
    return p;
}
// Fills and consumes the current path. The pattern is released right after the fill.
void FillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, const Stops& stops) {
    cairo_pattern_t* p = LinearGradient(x0, y0, x1, y1, stops);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}
void FillRadial(cairo_t* cr, double cx, double cy, double r0, double r1, const Stops& stops) {
    cairo_pattern_t* p = RadialGradient(cx, cy, r0, r1, stops);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}
// Paints the whole canvas under its current clip. The save and restore keep the caller's source.
void PaintLinear(Canvas& c, double x0, double y0, double x1, double y1, const Stops& stops) {
    cairo_t* cr = c.Cr();
    cairo_save(cr);
    cairo_pattern_t* p = LinearGradient(x0, y0, x1, y1, stops);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// ---- Shapes ----
void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is capped at half the shorter side, so the arcs never overlap. r = 10 on a
    // 12-wide box becomes 6.
    r = std::min({r, w / 2, h / 2});
    // A new sub-path avoids a line from any current point, so several shapes can share one fill.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}
void StarPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double rotation) {
    cairo_new_sub_path(cr);
    // 2*points vertices alternate outer and inner. The -pi/2 puts the first outer point straight
    // up in cairo's y-down space. Five points give ten vertices 36 degrees apart.
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? rOuter : rInner;
        const double a = rotation + i * M_PI / points - M_PI / 2;
        if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Restoring the matrix after the arc keeps the path already built in device space while
    // undoing the scale for later drawing.
    cairo_restore(cr);
}
void RoughRectPath(cairo_t* cr, double x, double y, double w, double h, double amplitude, uint32_t seed,
                   double step) {
    const ValueNoise n(seed);
    const double perim = 2 * (w + h);
    // Samples the outline about every step units, and at least 8 times. A 100 by 50 box with step
    // 6 has a perimeter of 300 and gets 50 points.
    const int count = std::max(8, static_cast<int>(perim / step));
    cairo_new_sub_path(cr);
    for (int i = 0; i < count; ++i) {
        double d = perim * i / count, px, py, nx, ny;
        // Walks the perimeter clockwise from the top-left corner, subtracting each finished side
        // from d. Each branch also records the outward normal of that side.
        if (d < w) { px = x + d; py = y; nx = 0; ny = -1; }
        else if ((d -= w) < h) { px = x + w; py = y + d; nx = 1; ny = 0; }
        else if ((d -= h) < w) { px = x + w - d; py = y + h; nx = 0; ny = 1; }
        else { d -= w; px = x; py = y + h - d; nx = -1; ny = 0; }
        // Noise read along a line gives neighbouring points related offsets in [-amplitude,
        // amplitude), pushed out along the side's normal. The same seed always gives the same
        // outline.
        const double off = (n.Fbm(i * 0.35, 3.7, 3) - 0.5) * 2 * amplitude;
        if (i == 0) cairo_move_to(cr, px + nx * off, py + ny * off);
        else cairo_line_to(cr, px + nx * off, py + ny * off);
    }
    cairo_close_path(cr);
}

// ---- Blur, shadows and light ----
void Blur(Canvas& c, double radius) {
    const int w = c.PixelWidth(), h = c.PixelHeight(), s = c.StridePixels();
    uint32_t* px = c.Pixels();
    std::vector<float> planes[4];
    for (auto& p : planes) p.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = px[y * s + x];
            const size_t i = static_cast<size_t>(y) * w + x;
            planes[0][i] = A8(p); planes[1][i] = R8(p); planes[2][i] = G8(p); planes[3][i] = B8(p);
        }
    // The radius is given in layout units and converted to pixels. Blurring premultiplied channels
    // alike avoids dark fringes where transparent pixels meet coloured ones.
    for (auto& p : planes) GaussPlane(p, w, h, radius * c.Density());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            px[y * s + x] = Pack(planes[0][i], planes[1][i], planes[2][i], planes[3][i]);
        }
    c.MarkDirty();
}

void DropShadow(Canvas& dst, const Canvas& shape, double x, double y, double dx, double dy, double radius,
                const Rgba& color) {
    // The padding, in layout units, leaves room for the blur to spread beyond the shape. A radius
    // of 8 gives 18 units on each side.
    const int pad = static_cast<int>(std::ceil(radius * 2)) + 2;
    const int d = shape.Density(), sw = shape.PixelWidth();
    const int w = sw + 2 * pad * d, h = shape.PixelHeight() + 2 * pad * d;
    std::vector<float> a(static_cast<size_t>(w) * h, 0.0f);
    const std::vector<float> src = AlphaPlane(shape);
    for (int yy = 0; yy < shape.PixelHeight(); ++yy)
        std::copy(src.begin() + static_cast<long>(yy) * sw, src.begin() + static_cast<long>(yy + 1) * sw,
                  a.begin() + static_cast<long>(yy + pad * d) * w + pad * d);
    GaussPlane(a, w, h, radius * d);
    // The padded canvas is 2*pad layout units larger on each axis. It is placed pad units up and
    // left of the shape's position plus the offset, so the shadow lines up under the shape.
    const Canvas sh = PlaneToCanvas(a, shape.Width() + 2 * pad, shape.Height() + 2 * pad, color);
    dst.Paint(sh, x + dx - pad, y + dy - pad);
}

void OuterGlow(Canvas& dst, const Canvas& shape, double x, double y, double radius, const Rgba& color) {
    // A glow is a shadow with no offset.
    DropShadow(dst, shape, x, y, 0, 0, radius, color);
}

void EdgeLight(Canvas& c, double angleDeg, double width, const Rgba& color, double strength) {
    const int w = c.PixelWidth(), h = c.PixelHeight(), s = c.StridePixels();
    const std::vector<float> a = AlphaPlane(c);
    const double pixelWidth = width * c.Density();
    const double lx = std::cos(angleDeg * M_PI / 180.0) * pixelWidth, ly = std::sin(angleDeg * M_PI / 180.0) * pixelWidth;
    std::vector<float> rim(a.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int sx = static_cast<int>(std::lround(x + lx)), sy = static_cast<int>(std::lround(y + ly));
            // b is the alpha one light-width away in the light direction, and 0 outside the
            // canvas. The rim is positive only where the shape ends in that direction, so only
            // edges facing the light are lit.
            const float b = (sx < 0 || sy < 0 || sx >= w || sy >= h) ? 0.0f : a[static_cast<size_t>(sy) * w + sx];
            rim[static_cast<size_t>(y) * w + x] = std::max(0.0f, a[static_cast<size_t>(y) * w + x] - b);
        }
    // The rim is softened so the light fades inward rather than forming a hard line. The blur is
    // at least 1 layout unit.
    GaussPlane(rim, w, h, std::max(1.0, width * 0.6) * c.Density());
    uint32_t* px = c.Pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            const uint32_t p = px[y * s + x];
            const double al = A8(p);
            if (al == 0) continue;
            // The blend weight is capped at 1 and scaled by the pixel's alpha fraction, so
            // half-transparent edge pixels take less light.
            const double m = std::clamp(rim[i] * 1.6 * strength * color.a, 0.0, 1.0) * (al / 255.0);
            // The light colour is premultiplied by the pixel's alpha before mixing, so the result
            // still satisfies the alpha cap.
            px[y * s + x] = Pack(al, R8(p) * (1 - m) + color.r * al * m, G8(p) * (1 - m) + color.g * al * m,
                                 B8(p) * (1 - m) + color.b * al * m);
        }
    c.MarkDirty();
}

void Bevel(Canvas& c, double width, double strength) {
    // Angles are in cairo's y-down space: -135 degrees points up-left, which gets the pale
    // highlight, and 45 degrees points down-right, which gets the dark shade.
    EdgeLight(c, -135, width, Hex(0xFFF6D8, 0.75), strength);
    EdgeLight(c, 45, width, Hex(0x2A1808, 0.6), strength);
}

void Vignette(Canvas& c, double strength, double inner) {
    const int w = c.PixelWidth(), h = c.PixelHeight(), s = c.StridePixels();
    uint32_t* px = c.Pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5) / w * 2 - 1, dy = (y + 0.5) / h * 2 - 1;
            // Distance from the centre, normalised so the corners reach 1.
            const double d = std::sqrt(dx * dx + dy * dy) / std::sqrt(2.0);
            // Pixels nearer than inner are untouched. With inner = 0.5, the centre keeps its
            // colour and the corners are multiplied by 1 - strength.
            const double t = std::clamp((d - inner) / (1.0 - inner), 0.0, 1.0);
            const double f = 1.0 - strength * Smooth(t);
            const uint32_t p = px[y * s + x];
            // Alpha is kept, so only colour darkens and transparent areas stay transparent.
            px[y * s + x] = Pack(A8(p), R8(p) * f, G8(p) * f, B8(p) * f);
        }
    c.MarkDirty();
}

// ---- Texture overlays ----
void Grain(Canvas& c, uint32_t seed, double amount) {
    const int w = c.PixelWidth(), h = c.PixelHeight(), s = c.StridePixels();
    // One grain per layout pixel at any density: a texture, not detail, and white noise drawn per
    // dense pixel would only make the dense pictures four times as hard to compress.
    const int unit = c.Density();
    uint32_t* px = c.Pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = px[y * s + x];
            const double al = A8(p);
            if (al == 0) continue;
            // Integer division by the density makes each density-by-density block share one hash
            // value. The offset lies in [-amount*alpha, amount*alpha), scaled by alpha to stay
            // proportional in premultiplied form.
            const double d = ((Hash3(x / unit, y / unit, seed) >> 8) * (1.0 / 16777216.0) - 0.5) * 2 * amount * al;
            px[y * s + x] = Pack(al, R8(p) + d, G8(p) + d, B8(p) + d);
        }
    c.MarkDirty();
}

void NoiseShade(Canvas& c, const ValueNoise& n, double scale, double amount, int octaves) {
    const int w = c.PixelWidth(), h = c.PixelHeight(), s = c.StridePixels();
    const double unit = 1.0 / c.Density();
    uint32_t* px = c.Pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = px[y * s + x];
            if (A8(p) == 0) continue;
            // scale is in layout units per noise cell. The factor varies between 1 - amount and 1
            // + amount around the pixel's colour.
            const double f = 1.0 + amount * (n.Fbm(x * unit / scale, y * unit / scale, octaves) - 0.5) * 2.0;
            px[y * s + x] = Pack(A8(p), R8(p) * f, G8(p) * f, B8(p) * f);
        }
    c.MarkDirty();
}

void Tint(Canvas& c, const Rgba& color, double amount) {
    const int w = c.PixelWidth(), h = c.PixelHeight(), s = c.StridePixels();
    uint32_t* px = c.Pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = px[y * s + x];
            const double al = A8(p);
            // Mixes towards the premultiplied tint colour. Transparent pixels stay zero because al
            // is 0.
            px[y * s + x] = Pack(al, R8(p) * (1 - amount) + color.r * al * amount,
                                 G8(p) * (1 - amount) + color.g * al * amount, B8(p) * (1 - amount) + color.b * al * amount);
        }
    c.MarkDirty();
}

// ---- Material textures ----
Canvas StoneTexture(int w, int h, uint32_t seed, const Rgba& base, double scale, bool tileable) {
    int px = 0, py = 0;
    double sx = scale, sy = scale;
    if (tileable) {
        // Tileable stone rounds the cell size so a whole number of cells fits across the canvas,
        // and the noise wraps at its edges. Width 100 with scale 22 gives 5 cells of 20.
        px = std::max(1, static_cast<int>(std::lround(w / scale)));
        py = std::max(1, static_cast<int>(std::lround(h / scale)));
        sx = static_cast<double>(w) / px;
        sy = static_cast<double>(h) / py;
    }
    const ValueNoise coarse(seed, px, py), hue(seed ^ 0x51ED, px, py);
    // The fine noise runs at eight times the frequency, so it needs eight times the period to wrap
    // at the same place.
    const int fpx = tileable ? px * 8 : 0, fpy = tileable ? py * 8 : 0;
    const ValueNoise fine(seed ^ 0xA11CE, fpx, fpy);
    Canvas c(w, h);
    uint32_t* pix = c.Pixels();
    const int s = c.StridePixels();
    const double unit = 1.0 / c.Density();
    // Two tints of the base colour, warm and cool, between which the hue noise chooses.
    const Rgba warm = Mix(base, palette::Terracotta, 0.25), cool = Mix(base, Hex(0x9A9A8A), 0.3);
    for (int y = 0; y < c.PixelHeight(); ++y)
        for (int x = 0; x < c.PixelWidth(); ++x) {
            const double ux = x * unit, uy = y * unit;
            const double n = coarse.Fbm(ux / sx, uy / sy, 5, 0.55);
            const double hn = hue.Fbm(ux / sx * 0.5, uy / sy * 0.5, 2);
            const double f = fine.Fbm(ux / sx * 8, uy / sy * 8, 2);
            const Rgba col = Mix(cool, warm, std::clamp(hn * 1.6 - 0.3, 0.0, 1.0));
            // Brightness rises with the coarse noise and wobbles slightly with the fine noise,
            // whose 0.5 mean is removed so that it does not lift the average.
            double k = 0.70 + 0.55 * n + 0.12 * (f - 0.5);
            // Pitting: dark specks where the fine noise peaks.
            if (f > 0.78) k -= (f - 0.78) * 1.4;
            pix[y * s + x] = Pack(255, col.r * 255 * k, col.g * 255 * k, col.b * 255 * k);
        }
    c.MarkDirty();
    // Grain gets its own derived seed, so it does not repeat the pattern of the noise fields.
    Grain(c, seed ^ 0x6A6A, 0.05);
    return c;
}

Canvas ParchmentTexture(int w, int h, uint32_t seed, double rim) {
    const ValueNoise blot(seed), fibre(seed ^ 0xF1B5E), edge(seed ^ 0xED6E);
    Canvas c(w, h);
    uint32_t* pix = c.Pixels();
    const int s = c.StridePixels();
    const Rgba light = palette::Parchment, dark = Hex(0xC9A66B), burnt = Hex(0x7A4A22);
    const double unit = 1.0 / c.Density();
    for (int py = 0; py < c.PixelHeight(); ++py)
        for (int px = 0; px < c.PixelWidth(); ++px) {
            const double x = px * unit, y = py * unit;
            const double b = blot.Fbm(x / 70.0, y / 70.0, 5);
            // Fibres are stretched vertically: the x scale is much finer than the y scale.
            const double f = fibre.Fbm(x / 2.5, y / 30.0, 2);
            // Blotches darken the paper where the broad noise rises above 0.35.
            Rgba col = Mix(light, dark, std::clamp((b - 0.35) * 1.3, 0.0, 1.0));
            // Fibres darken by at most 0.35 of a 25% darkening, so they stay subtle.
            col = Mix(col, Darken(col, 0.25), std::clamp((f - 0.55) * 1.5, 0.0, 0.35));
            if (rim > 0) {
                // Distance from the nearest edge as a fraction of the half-size, measured at the
                // pixel centre.
                const double ex = std::min(x + 0.5 * unit, w - x - 0.5 * unit) / (w * 0.5),
                             ey = std::min(y + 0.5 * unit, h - y - 0.5 * unit) / (h * 0.5);
                // Without noise, 1 - e is positive within one sixth of the half-size of an edge:
                // 50 units on a 600-wide sheet. The noise makes that burnt border ragged.
                const double e = std::min(ex, ey) * 6.0 + (edge.Fbm(x / 25.0, y / 25.0, 3) - 0.5) * 1.2;
                col = Mix(col, burnt, rim * std::clamp(1.0 - e, 0.0, 1.0) * 0.85);
            }
            pix[py * s + px] = Pack(255, col.r * 255, col.g * 255, col.b * 255);
        }
    c.MarkDirty();
    Grain(c, seed ^ 0x9A17, 0.04);
    return c;
}

Canvas SandTexture(int w, int h, uint32_t seed, bool tileable) {
    // Tileable sand fits whole 64-unit cells across the canvas: a width of 300 gives 4 cells of
    // 75. Otherwise cells are 64 units and the noise does not wrap.
    const int px = tileable ? std::max(1, w / 64) : 0, py = tileable ? std::max(1, h / 64) : 0;
    const double sx = tileable ? static_cast<double>(w) / px : 64, sy = tileable ? static_cast<double>(h) / py : 64;
    const ValueNoise n(seed, px, py), r(seed ^ 0x5A4D, px, py);
    Canvas c(w, h);
    uint32_t* pix = c.Pixels();
    const int s = c.StridePixels();
    const double unit = 1.0 / c.Density();
    for (int py = 0; py < c.PixelHeight(); ++py)
        for (int px = 0; px < c.PixelWidth(); ++px) {
            const double x = px * unit, y = py * unit;
            const double b = n.Fbm(x / sx, y / sy, 5);
            const double warp = r.Fbm(x / sx, y / sy, 3);
            // About ten ripple stripes per cell along y, bent sideways by the warp noise so they
            // wander.
            const double ripple = std::sin((y / sy * 10.0 + warp * 9.0) * M_PI) * 0.5 + 0.5;
            Rgba col = Mix(palette::SandDark, palette::SandLight, std::clamp(b * 1.2 - 0.05, 0.0, 1.0));
            // Ripples change brightness by 10% around 0.93.
            const double k = 0.93 + 0.10 * ripple;
            pix[py * s + px] = Pack(255, col.r * 255 * k, col.g * 255 * k, col.b * 255 * k);
        }
    c.MarkDirty();
    Grain(c, seed ^ 0x77, 0.07);
    return c;
}

Canvas SkyTexture(int w, int h, uint32_t seed, double sunX, double sunY) {
    Canvas c(w, h);
    PaintLinear(c, 0, 0, 0, h, {{0.0, Hex(0x3E7FC0)}, {0.55, Hex(0x8DB8D8)}, {0.85, palette::SkyHorizon}, {1.0, Hex(0xFBE3B0)}});
    cairo_t* cr = c.Cr();
    cairo_save(cr);
    // A rectangle path is set up so FillRadial covers the whole canvas with the sun glow.
    cairo_rectangle(cr, 0, 0, w, h);
    FillRadial(cr, sunX, sunY, 0, std::max(w, h) * 0.7,
               {{0.0, Hex(0xFFFBE8, 1.0)}, {0.06, Hex(0xFFF0C0, 0.95)}, {0.25, Hex(0xFFD98A, 0.45)}, {1.0, Hex(0xFFD98A, 0.0)}});
    cairo_restore(cr);
    // Soft cloud bands.
    const ValueNoise n(seed);
    uint32_t* pix = c.Pixels();
    const int s = c.StridePixels();
    const double unit = 1.0 / c.Density();
    for (int py = 0; py < c.PixelHeight(); ++py)
        for (int px = 0; px < c.PixelWidth(); ++px) {
            const double x = px * unit, y = py * unit;
            // The noise is stretched to wide, flat cells, which gives horizontal streaks.
            const double v = n.Fbm(x / (w * 0.22), y / (h * 0.07), 5);
            // A Gaussian band centred at 35% of the height keeps clouds out of the top and the
            // horizon.
            const double band = std::exp(-std::pow((y / static_cast<double>(h) - 0.35) / 0.18, 2));
            const double m = std::clamp((v - 0.5) * 2.2, 0.0, 1.0) * band * 0.55;
            // Pixels without cloud are skipped unchanged.
            if (m <= 0) continue;
            const uint32_t p = pix[py * s + px];
            // Moves each channel towards a warm white by m and writes the pixel fully opaque,
            // since the sky has no transparency.
            pix[py * s + px] = Pack(255, R8(p) + (255 - R8(p)) * m, G8(p) + (248 - G8(p)) * m, B8(p) + (232 - B8(p)) * m);
        }
    c.MarkDirty();
    return c;
}

Canvas MaskWith(const Canvas& texture, const Canvas& shapeMask) {
    Canvas out(shapeMask.Width(), shapeMask.Height());
    cairo_t* cr = out.Cr();
    cairo_save(cr);
    cairo_set_source_surface(cr, texture.Surface(), 0, 0);
    // The repeat extend tiles a smaller texture over the whole mask area.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
    cairo_paint(cr);
    // DEST_IN keeps the texture only where the mask has alpha, and scales it by that alpha.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
    cairo_set_source_surface(cr, shapeMask.Surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    return out;
}

// Pulls colours towards their grey level (amount 0..1) and darkens them a little; keeps alpha.
void Desaturate(Canvas& c, double amount, double darken) {
    uint32_t* px = c.Pixels();
    const int s = c.StridePixels();
    for (int y = 0; y < c.PixelHeight(); ++y)
        for (int x = 0; x < c.PixelWidth(); ++x) {
            uint32_t& p = px[y * s + x];
            const double a = (p >> 24) & 255, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // Grey level from the weighted luma with weights 0.3, 0.59 and 0.11.
            const double l = 0.3 * r + 0.59 * g + 0.11 * b;
            // Each channel moves towards the grey level by amount, is scaled by 1 - darken, and is
            // clamped to the alpha so the premultiplied invariant holds. The conversion truncates
            // rather than rounds.
            auto f = [&](double v) { return static_cast<uint32_t>(std::clamp((v + (l - v) * amount) * (1 - darken), 0.0, a)); };
            p = (static_cast<uint32_t>(a) << 24) | (f(r) << 16) | (f(g) << 8) | f(b);
        }
    c.MarkDirty();
}

}  // namespace vantero::art
