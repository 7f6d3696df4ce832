/*
 * Paints shapes with cairo onto one ARGB32 surface and hands the result back as straight-alpha
 * RGBA bytes. A shape call builds a path on the canvas's context, sets the source, fills or
 * strokes, and marks the byte copy stale; pixels() rebuilds that copy at the next read. The
 * context is shared by all the calls, so an operator or fill rule changed for one shape is put
 * back before the next. A canvas owns its surface and context: copying paints a second surface,
 * moving hands the handles over and leaves nulls behind.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

namespace assetgen {

namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

double unit(std::uint8_t v) { return v / 255.0; }

// Traces the corners clockwise on the y-down canvas, from top right to top left; cairo joins the
// arcs with the straight sides. The radius is held to half the shorter side, so a 40 by 10 box
// asked for radius 8 gets 5.
void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::clamp(r, 0.0, std::min(w, h) / 2);
    // Without a new sub-path cairo would draw a line from the previous shape's last point to the
    // first arc, which shows when two boxes share one path.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kTau / 4, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kTau / 4);
    cairo_arc(cr, x + r, y + h - r, r, kTau / 4, kTau / 2);
    cairo_arc(cr, x + r, y + r, r, kTau / 2, 3 * kTau / 4);
    cairo_close_path(cr);
}

// An ellipse path whose stroke keeps one width all round (the scale is undone before stroking).
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // Save and restore bracket the matrix alone: a cairo path is not part of the saved state, so
    // the traced ellipse outlives the restore. Both radii must be above zero, as a zero scale
    // cannot be inverted.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, kTau);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// Reads the first point unchecked, so callers turn away short lists first.
void polygonPath(cairo_t* cr, const std::vector<Point>& points) {
    cairo_move_to(cr, points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
    cairo_close_path(cr);
}

}  // namespace

// Sizes below 1 are raised to 1, so there is a surface to paint on even for an empty box. A new
// cairo image surface starts fully transparent.
Canvas::Canvas(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)), cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

// The pitch is the length of a source row in bytes and may exceed four times the width, so rows
// are found by pitch and not by counting pixels.
Canvas Canvas::fromRgba(int width, int height, const std::uint8_t* rgba, int pitch) {
    Canvas out(width, height);
    cairo_surface_flush(out.surface_);
    unsigned char* data = cairo_image_surface_get_data(out.surface_);
    const int stride = cairo_image_surface_get_stride(out.surface_);
    for (int y = 0; y < out.height_; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        const std::uint8_t* src = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < out.width_; ++x) {
            const std::uint32_t a = src[x * 4 + 3];
            // Multiplies by alpha, rounding to nearest: 200 at alpha 128 gives (25600 + 127) / 255
            // = 100.
            const auto pre = [a](std::uint32_t v) { return (v * a + 127) / 255; };
            // ARGB32 is a native 32-bit word with alpha on top, so shifting gives the right layout
            // on either byte order.
            row[x] = a << 24 | pre(src[x * 4]) << 16 | pre(src[x * 4 + 1]) << 8 | pre(src[x * 4 + 2]);
        }
    }
    // Cairo must be told that its memory was written directly, or it may go on using what it held
    // before.
    cairo_surface_mark_dirty(out.surface_);
    return out;
}

Canvas::~Canvas() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

// SOURCE copies colour and alpha as they are; the operator then goes back to OVER for later
// painting. The byte copy is not taken along, since the new canvas starts stale and builds its own
// on demand.
Canvas::Canvas(const Canvas& other) : Canvas(other.width_, other.height_) {
    cairo_set_source_surface(cr_, other.surface_, 0, 0);
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    texts_ = other.texts_;
    pointing_ = other.pointing_;
}

// Copies into a temporary and move-assigns it, so releasing the old handles is written once.
Canvas& Canvas::operator=(const Canvas& other) {
    if (this != &other) *this = Canvas(other);
    return *this;
}

Canvas::Canvas(Canvas&& other) noexcept
    : width_(other.width_), height_(other.height_), surface_(std::exchange(other.surface_, nullptr)),
      cr_(std::exchange(other.cr_, nullptr)), rgba_(std::move(other.rgba_)), stale_(other.stale_),
      texts_(std::move(other.texts_)), pointing_(other.pointing_) {}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    // Without this check a self-move would destroy the very handles it is about to take.
    if (this == &other) return *this;
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
    width_ = other.width_;
    height_ = other.height_;
    surface_ = std::exchange(other.surface_, nullptr);
    cr_ = std::exchange(other.cr_, nullptr);
    rgba_ = std::move(other.rgba_);
    stale_ = other.stale_;
    texts_ = std::move(other.texts_);
    pointing_ = other.pointing_;
    return *this;
}

// The reference points into the cache, so its contents change when pixels() is next called after
// painting.
const std::vector<std::uint8_t>& Canvas::pixels() const {
    if (!stale_) return rgba_;
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    rgba_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        std::uint8_t* out = rgba_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * 4;
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            // The buffer is already zeroed, so clear pixels stay transparent black and the
            // division below never meets a zero alpha.
            if (a == 0) continue;
            // cairo keeps colours multiplied by alpha; the PNG holds them straight.
            const auto straight = [a](std::uint32_t v) {
                // Undoes the multiplication with rounding: 100 at alpha 128 gives (25500 + 64) /
                // 128 = 199, so a colour stored as 200 can come back one step off.
                return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (v * 255 + a / 2) / a));
            };
            out[x * 4] = straight(p >> 16 & 0xff);
            out[x * 4 + 1] = straight(p >> 8 & 0xff);
            out[x * 4 + 2] = straight(p & 0xff);
            out[x * 4 + 3] = static_cast<std::uint8_t>(a);
        }
    }
    stale_ = false;
    return rgba_;
}

// The coordinates must lie inside the canvas. The first read after painting converts the whole
// picture, so mixing paint calls and single reads is slow.
Colour Canvas::pixel(int x, int y) const {
    const std::vector<std::uint8_t>& px = pixels();
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

void Canvas::setColour(Colour c) { cairo_set_source_rgba(cr_, unit(c.r), unit(c.g), unit(c.b), unit(c.a)); }

void Canvas::setPaint(const Paint& paint) {
    // A gradient needs some height to run over; without it, or with equal ends, the top colour is
    // used flat.
    const bool flat = paint.y1 <= paint.y0 || (paint.top.r == paint.bottom.r && paint.top.g == paint.bottom.g &&
                                               paint.top.b == paint.bottom.b && paint.top.a == paint.bottom.a);
    if (flat) {
        setColour(paint.top);
        return;
    }
    cairo_pattern_t* p = cairo_pattern_create_linear(0, paint.y0, 0, paint.y1);
    cairo_pattern_add_color_stop_rgba(p, 0, unit(paint.top.r), unit(paint.top.g), unit(paint.top.b), unit(paint.top.a));
    cairo_pattern_add_color_stop_rgba(p, 1, unit(paint.bottom.r), unit(paint.bottom.g), unit(paint.bottom.b),
                                      unit(paint.bottom.a));
    cairo_set_source(cr_, p);
    // The context keeps its own reference, so the pattern lives on until the source is replaced.
    cairo_pattern_destroy(p);
}

void Canvas::clear(Colour c) {
    cairo_save(cr_);
    // SOURCE overwrites where OVER would blend, so clearing to a transparent colour really empties
    // the canvas.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    setColour(c);
    cairo_paint(cr_);
    cairo_restore(cr_);
    touched();
}

void Canvas::fillPath(const Trace& trace, const Paint& paint) {
    cairo_new_path(cr_);
    trace(cr_);
    // Set after the trace has run, so a source the trace may have chosen does not win over the
    // paint.
    setPaint(paint);
    cairo_fill(cr_);
    touched();
}

void Canvas::strokePath(const Trace& trace, float thickness, Colour c) {
    if (thickness <= 0.0f) return;
    cairo_new_path(cr_);
    trace(cr_);
    setColour(c);
    cairo_set_line_width(cr_, thickness);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr_);
    touched();
}

void Canvas::rect(float x, float y, float w, float h, const Paint& paint) {
    if (w <= 0 || h <= 0) return;
    fillPath([=](cairo_t* cr) { cairo_rectangle(cr, x, y, w, h); }, paint);
}

void Canvas::replace(float x, float y, float w, float h, Colour c) {
    if (w <= 0 || h <= 0) return;
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    fillPath([=](cairo_t* cr) { cairo_rectangle(cr, x, y, w, h); }, Paint::solid(c));
    cairo_restore(cr_);
}

void Canvas::roundRect(float x, float y, float w, float h, float radius, const Paint& paint) {
    if (w <= 0 || h <= 0) return;
    fillPath([=](cairo_t* cr) { roundRectPath(cr, x, y, w, h, radius); }, paint);
}

void Canvas::roundRectOutline(float x, float y, float w, float h, float radius, float t, Colour c) {
    if (w <= t || h <= t || t <= 0) return;
    // The band between the box and the box shrunk by the thickness, filled even-odd.
    cairo_new_path(cr_);
    roundRectPath(cr_, x, y, w, h, radius);
    roundRectPath(cr_, x + t, y + t, w - 2 * t, h - 2 * t, std::max(0.0f, radius - t));
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    setColour(c);
    cairo_fill(cr_);
    // The fill rule stays on the context, and later fills count on winding.
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    touched();
}

void Canvas::ellipse(float cx, float cy, float rx, float ry, const Paint& paint) {
    if (rx <= 0 || ry <= 0) return;
    fillPath([=](cairo_t* cr) { ellipsePath(cr, cx, cy, rx, ry); }, paint);
}

void Canvas::ellipseOutline(float cx, float cy, float rx, float ry, float t, Colour c) {
    if (rx <= 0 || ry <= 0 || t <= 0) return;
    cairo_new_path(cr_);
    ellipsePath(cr_, cx, cy, rx, ry);
    // A band as thick as a radius leaves no hole: radius 10 with thickness 2 keeps a hole of
    // radius 8, with thickness 12 the ellipse is solid.
    if (rx > t && ry > t) ellipsePath(cr_, cx, cy, rx - t, ry - t);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    setColour(c);
    cairo_fill(cr_);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    touched();
}

void Canvas::polygon(const std::vector<Point>& points, const Paint& paint) {
    if (points.size() < 3) return;
    fillPath([&points](cairo_t* cr) { polygonPath(cr, points); }, paint);
}

void Canvas::polygonOutline(const std::vector<Point>& points, float thickness, Colour c) {
    if (points.size() < 2) return;
    strokePath([&points](cairo_t* cr) { polygonPath(cr, points); }, thickness, c);
}

void Canvas::line(Point a, Point b, float thickness, Colour c) {
    // With round caps a line of no length would still leave a dot.
    if (a.x == b.x && a.y == b.y) return;
    strokePath(
        [=](cairo_t* cr) {
            cairo_move_to(cr, a.x, a.y);
            cairo_line_to(cr, b.x, b.y);
        },
        thickness, c);
}

void Canvas::glow(float cx, float cy, float radius, Colour c) {
    if (radius <= 0) return;
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, unit(c.r), unit(c.g), unit(c.b), unit(c.a));
    // The middle stop falls a little faster than a straight fade: at 0.45 of the radius alpha 200
    // is down to 90, not 110.
    cairo_pattern_add_color_stop_rgba(p, 0.45, unit(c.r), unit(c.g), unit(c.b), unit(c.a) * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, unit(c.r), unit(c.g), unit(c.b), 0);
    cairo_new_path(cr_);
    cairo_arc(cr_, cx, cy, radius, 0, kTau);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    cairo_pattern_destroy(p);
    touched();
}

void Canvas::draw(const Canvas& source, int x, int y) {
    cairo_set_source_surface(cr_, source.surface_, x, y);
    cairo_paint(cr_);
    touched();
    // Words move with their picture: a mark at (5, 3) in a source drawn at (10, 20) lands at (15,
    // 23). A source's arrow direction replaces the one held here.
    for (TextMark mark : source.texts()) {
        mark.x += static_cast<float>(x);
        mark.y += static_cast<float>(y);
        markText(std::move(mark));
    }
    if (source.pointing()) markPointing(*source.pointing());
}

void Canvas::draw(const Canvas& source, const cairo_matrix_t& toCanvas) {
    cairo_save(cr_);
    // The transform must come before the source is set, because cairo fixes a source to the matrix
    // in force at that moment. Text marks and arrow direction are not carried over by this form.
    cairo_transform(cr_, &toCanvas);
    cairo_set_source_surface(cr_, source.surface_, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr_, 0, 0, source.width_, source.height_);
    cairo_fill(cr_);
    cairo_restore(cr_);
    touched();
}

}  // namespace assetgen
