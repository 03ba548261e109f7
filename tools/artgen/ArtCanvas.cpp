/*
 * Each Canvas owns one Cairo ARGB32 image surface and its drawing context. A per-thread pixel
 * density is set and restored by PixelDensity scopes, and a Canvas reads it once, at construction.
 * The canvas sizes its surface by that density and sets Cairo's device scale, so all drawing and
 * pasting is in layout units. Each paint helper wraps its changes in cairo_save and cairo_restore,
 * leaving the context's state as it found it.
 */
#include "ArtCanvas.h"

#include <stdexcept>
#include <utility>

namespace vantero::art {

namespace {
thread_local int currentDensity = 1;
}  // namespace

// The old density is kept and put back by the destructor. Nested scopes must therefore end in
// reverse order, as automatic objects do.
PixelDensity::PixelDensity(int density) : previous_(std::exchange(currentDensity, density)) {}

PixelDensity::~PixelDensity() { currentDensity = previous_; }

int PixelDensity::Current() { return currentDensity; }

Canvas::Canvas(int width, int height) : width_(width), height_(height), density_(currentDensity) {
    if (width <= 0 || height <= 0) throw std::runtime_error("Canvas: empty size");
    // A 100 by 50 canvas at density 2 gets a 200 by 100 pixel surface.
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * density_, height * density_);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("Canvas: no surface");
    if (density_ != 1) cairo_surface_set_device_scale(surface_, density_, density_);
    cr_ = cairo_create(surface_);
}

Canvas::~Canvas() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

Canvas::Canvas(Canvas&& other) noexcept
    : width_(other.width_), height_(other.height_), density_(other.density_), surface_(other.surface_), cr_(other.cr_) {
    other.surface_ = nullptr;
    other.cr_ = nullptr;
}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    // Without this guard, a self-move would destroy the surface and context it then keeps.
    if (this != &other) {
        if (cr_) cairo_destroy(cr_);
        if (surface_) cairo_surface_destroy(surface_);
        width_ = other.width_;
        height_ = other.height_;
        density_ = other.density_;
        surface_ = std::exchange(other.surface_, nullptr);
        cr_ = std::exchange(other.cr_, nullptr);
    }
    return *this;
}

uint32_t* Canvas::Pixels() {
    // Flushing makes pending Cairo drawing visible in memory before the caller reads or writes
    // pixels.
    cairo_surface_flush(surface_);
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_));
}

const uint32_t* Canvas::Pixels() const {
    cairo_surface_flush(surface_);
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface_));
}

// Cairo's stride is in bytes and may include row padding, so rows must be stepped by this value,
// not by PixelWidth.
int Canvas::StridePixels() const { return cairo_image_surface_get_stride(surface_) / 4; }

void Canvas::MarkDirty() { cairo_surface_mark_dirty(surface_); }

Canvas Canvas::Clone() const { return Crop(0, 0, width_, height_); }

Canvas Canvas::Crop(int x, int y, int w, int h) const {
    // The copy gets this canvas's density even when a different PixelDensity is in force.
    const PixelDensity same(density_);
    Canvas out(w, h);
    cairo_t* cr = out.Cr();
    cairo_save(cr);
    // SOURCE copies pixels with their alpha instead of blending them. Because the source is offset
    // by -x, -y, the rectangle's corner lands at the origin.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surface_, -x, -y);
    cairo_paint(cr);
    cairo_restore(cr);
    return out;
}

void Canvas::Clear() {
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void Canvas::Paint(const Canvas& src, double x, double y, double alpha, cairo_operator_t op) {
    cairo_save(cr_);
    cairo_set_operator(cr_, op);
    // Unbounded operators (SOURCE, CLEAR, IN...) act on the whole target: keep them to the source's rectangle.
    cairo_rectangle(cr_, x, y, src.Width(), src.Height());
    cairo_clip(cr_);
    cairo_set_source_surface(cr_, src.surface_, x, y);
    if (alpha >= 1.0) cairo_paint(cr_);
    else cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
}

void Canvas::PaintScaled(const Canvas& src, double x, double y, double scaleX, double scaleY, double alpha) {
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_scale(cr_, scaleX, scaleY);
    cairo_set_source_surface(cr_, src.surface_, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
}

void Canvas::PaintRotated(const Canvas& src, double cx, double cy, double angle, double alpha) {
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_rotate(cr_, angle);
    // Offsetting by half the source size puts its centre on (cx, cy), so the rotation, in radians,
    // turns it about that point.
    cairo_set_source_surface(cr_, src.surface_, -src.width_ / 2.0, -src.height_ / 2.0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
}

}  // namespace vantero::art
