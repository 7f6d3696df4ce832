/*
 * Turns textured and plain rectangles into pixel-space quads and hands them to a backend in
 * batches. Each draw combines the design-to-pixel transform with the caller's, drops quads that
 * miss the current clip or frame, and queues the rest in a list that flush() sends and empties.
 * clear() starts a picture by discarding the queue, clips and counters; present() flushes and
 * shows it. Textures are uploaded on first use and point back to the renderer that holds their
 * handle.
 */
#include "eng/Renderer.h"

#include <algorithm>
#include <cmath>

#include "eng/Director.h"
#include "eng/Image.h"
#include "eng/Log.h"
#include "eng/Texture.h"

namespace eng {

namespace {

DrawVertex vertex(const AffineTransform& toPixels, Vec2 local, Color4B color, float u, float v) {
    Vec2 p = toPixels.apply(local);
    return DrawVertex{p.x, p.y, color, u, v};
}

// Rounds outward so that a partly covered pixel stays inside: 10.4 to 20.2 becomes x = 10, w = 11.
PixelRect pixelRect(const Rect& r) {
    int x0 = static_cast<int>(std::floor(r.getMinX()));
    int y0 = static_cast<int>(std::floor(r.getMinY()));
    int x1 = static_cast<int>(std::ceil(r.getMaxX()));
    int y1 = static_cast<int>(std::ceil(r.getMaxY()));
    return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Nested clips: an empty overlap keeps the outer corner with no size, so nothing draws.
PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    bool empty = a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0 || x1 <= x0 || y1 <= y0;
    return empty ? PixelRect{a.x, a.y, 0, 0} : PixelRect{x0, y0, x1 - x0, y1 - y0};
}

// A quad as an upright rectangle, turned about its centre and mirrored; false when skewed.
bool placeAsCopy(const AffineTransform& toPixels, const Size& size, DrawCopy& out) {
    Vec2 across = toPixels.applyVector(Vec2(size.width, 0.f));   // left edge to right edge
    Vec2 down = toPixels.applyVector(Vec2(0.f, -size.height));  // top edge to bottom edge
    float w = across.length(), h = down.length();
    if (w <= 0.f || h <= 0.f) return false;
    // The dot product is w * h times the cosine of the angle between the edges, so the tolerance
    // is about 0.06 degrees off square at any size.
    if (std::fabs(across.dot(down)) > 1e-3f * w * h) return false;  // skewed
    Vec2 centre = toPixels.apply(Vec2(size.width / 2.f, size.height / 2.f));
    // The corner of the rectangle before turning: the turn is about the centre, so only the centre
    // can be taken from the transform.
    out.x = centre.x - w / 2.f;
    out.y = centre.y - h / 2.f;
    out.w = w;
    out.h = h;
    out.angle = std::atan2(across.y, across.x) * 180.0 / M_PI;
    // Upright, "down" is "across" turned a quarter clockwise on the screen.
    Vec2 uprightDown(-across.y, across.x);
    // A left-right mirror comes out as a half turn plus flipY: across (-50, 0) gives uprightDown
    // (0, -50), which opposes a down of (0, 30).
    out.flipY = uprightDown.dot(down) < 0.f;
    return true;
}

// Rounds the edges, not the width, so that adjoining regions share a border: 10.4 to 20.6 gives x
// = 10, w = 11, and the next starts at 21. A sliver still gets one pixel.
PixelRect sourceRect(const Rect& src) {
    int x = static_cast<int>(std::lround(src.getMinX()));
    int y = static_cast<int>(std::lround(src.getMinY()));
    int w = std::max(1, static_cast<int>(std::lround(src.getMaxX())) - x);
    int h = std::max(1, static_cast<int>(std::lround(src.getMaxY())) - y);
    return PixelRect{x, y, w, h};
}

// True when the quad's bounding box misses the area (an area of no size is taken as unknown).
bool isOutside(const DrawQuad& quad, const PixelRect& area) {
    if (area.w <= 0 || area.h <= 0) return false;
    float x0 = quad.corners[0].x, x1 = x0, y0 = quad.corners[0].y, y1 = y0;
    for (const DrawVertex& v : quad.corners) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    // Merely touching counts as outside: a quad ending at x = 100 covers nothing of an area that
    // begins there.
    return x1 <= static_cast<float>(area.x) || y1 <= static_cast<float>(area.y) ||
           x0 >= static_cast<float>(area.x + area.w) || y0 >= static_cast<float>(area.y + area.h);
}

}  // namespace

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {}

Renderer::~Renderer() {
    // The backend frees its own textures when it goes; here we only forget them.
    for (Texture* texture : uploaded_) {
        backend_->destroyTexture(texture->rendererHandle);
        texture->rendererHandle = nullptr;
        // Without an owner, a texture that outlives this renderer makes releaseTexture() return
        // early instead of following a dangling pointer.
        texture->rendererOwner = nullptr;
    }
}

// Flips y, since design y grows upward and pixel y downward. With scale 2, origin (10, 20) and
// frame height 600, design point (10, 20) lands on pixel (0, 600), the bottom left.
AffineTransform Renderer::designToPixelsFor(const View& view) {
    float sx = view.getScaleX();
    float sy = view.getScaleY();
    Vec2 origin = view.getVisibleOrigin();
    float height = view.getFrameSize().height;
    return AffineTransform{sx, 0.f, 0.f, -sy, -origin.x * sx, height + origin.y * sy};
}

float Renderer::pixelScale() const {
    return std::sqrt(designToPixels_.a * designToPixels_.a + designToPixels_.b * designToPixels_.b);
}

void Renderer::releaseTexture(Texture* texture) {
    if (!texture || !texture->rendererOwner) return;
    auto* owner = static_cast<Renderer*>(const_cast<void*>(texture->rendererOwner));
    // Quads already queued may still use it.
    owner->flush();
    // Forgotten here too, or the destructor would destroy the handle again.
    owner->uploaded_.erase(texture);
    owner->backend_->destroyTexture(texture->rendererHandle);
    texture->rendererHandle = nullptr;
    texture->rendererOwner = nullptr;
}

void Renderer::clear(Color4B color) {
    // Whatever was queued would be painted over.
    list_.clear();
    clips_.clear();
    stats_ = Stats{};
    if (!backend_->isReady()) return;
    backend_->clear(color);
    // Culling and pushWholeSurface() use this size, so a resized output takes effect at the next
    // clear().
    backend_->outputSize(frame_.w, frame_.h);
}

void* Renderer::handleFor(Texture* texture) {
    if (texture->rendererOwner == this) return texture->rendererHandle;
    // A texture has room for one handle, so another renderer holding it must flush and give it up
    // first.
    releaseTexture(texture);
    texture->rendererHandle = backend_->createTexture(*texture);
    // The owner stays null after a failed upload, so the next draw tries again.
    if (!texture->rendererHandle) return nullptr;
    texture->rendererOwner = this;
    uploaded_.insert(texture);
    return texture->rendererHandle;
}

void Renderer::queue(void* handle, const DrawQuad& quad) {
    // The innermost clip is enough, because pushClip() has already cut it to the ones around it.
    const PixelRect* clip = !clips_.empty() ? &clips_.back() : surfaceClip_ ? &*surfaceClip_ : nullptr;
    if (isOutside(quad, clip ? *clip : frame_)) {
        ++stats_.culled;
        return;
    }
    list_.add(handle, clip, quad);
}

void Renderer::drawTexture(Texture* texture, const Rect& src, const Size& size,
                           const AffineTransform& transform, Color4B tint, bool flipX, bool flipY) {
    if (!backend_->isReady() || !texture || tint.a == 0 || size.width <= 0.f || size.height <= 0.f) return;
    void* handle = handleFor(texture);
    if (!handle) return;
    float tw = static_cast<float>(texture->getPixelsWide());
    float th = static_cast<float>(texture->getPixelsHigh());
    if (tw <= 0.f || th <= 0.f) return;
    AffineTransform toPixels = designToPixels_ * transform;
    DrawQuad quad;
    quad.upright = placeAsCopy(toPixels, size, quad.copy);
    if (quad.upright) {
        quad.copy.src = sourceRect(src);
        quad.copy.flipX = flipX;
        // Two flips cancel out: a mirrored transform drawn with flipY ends up unflipped.
        quad.copy.flipY = quad.copy.flipY != flipY;
    }
    float u0 = src.getMinX() / tw, u1 = src.getMaxX() / tw;
    float v0 = src.getMinY() / th, v1 = src.getMaxY() / th;  // v0 = top row of the image
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    // Corners run from the local origin along the bottom, then back along the top. They are filled
    // for upright quads as well, because isOutside() reads them.
    quad.corners[0] = vertex(toPixels, Vec2(0.f, 0.f), tint, u0, v1);
    quad.corners[1] = vertex(toPixels, Vec2(size.width, 0.f), tint, u1, v1);
    quad.corners[2] = vertex(toPixels, Vec2(size.width, size.height), tint, u1, v0);
    quad.corners[3] = vertex(toPixels, Vec2(0.f, size.height), tint, u0, v0);
    queue(handle, quad);
}

void Renderer::fillRect(const Size& size, const AffineTransform& transform, Color4B color) {
    if (!backend_->isReady() || color.a == 0 || size.width <= 0.f || size.height <= 0.f) return;
    AffineTransform toPixels = designToPixels_ * transform;
    DrawQuad quad;
    quad.corners[0] = vertex(toPixels, Vec2(0.f, 0.f), color, 0.f, 0.f);
    quad.corners[1] = vertex(toPixels, Vec2(size.width, 0.f), color, 0.f, 0.f);
    quad.corners[2] = vertex(toPixels, Vec2(size.width, size.height), color, 0.f, 0.f);
    quad.corners[3] = vertex(toPixels, Vec2(0.f, size.height), color, 0.f, 0.f);
    // No texture handle: the quad is plain colour and its u and v stay zero.
    queue(nullptr, quad);
}

void Renderer::pushClip(const Rect& designRect) {
    PixelRect rect = pixelRect(designToPixels_.applyRect(designRect));
    if (!clips_.empty()) rect = intersect(clips_.back(), rect);
    else if (surfaceClip_) rect = intersect(*surfaceClip_, rect);
    clips_.push_back(rect);
}

// Not intersected with the clips around it, so it lifts them until the matching popClip().
void Renderer::pushWholeSurface() { clips_.push_back(frame_); }

void Renderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void Renderer::flush() {
    if (list_.empty()) return;
    // Counted before the list is cleared, and added up over all flushes since clear().
    stats_.quads += static_cast<int>(list_.quads().size());
    stats_.batches += static_cast<int>(list_.batches().size());
    stats_.drawCalls += backend_->draw(list_);
    list_.clear();
}

void Renderer::present() {
    flush();
    backend_->present();
}

bool Renderer::saveScreenshot(const std::string& path) {
    // Quads still queued have to reach the backend first, or they would be absent from the
    // picture.
    flush();
    std::vector<std::uint8_t> rgb;
    int w = 0, h = 0;
    if (!backend_->readPixels(rgb, w, h)) {
        logError("Screenshot: no picture to save to '%s'", path.c_str());
        return false;
    }
    // Saved as RGB so that window and offscreen pictures compare byte for byte.
    std::string error;
    bool ok = Image::savePng(path, rgb, w, h, error);
    if (!ok) logError("Screenshot: cannot write '%s': %s", path.c_str(), error.c_str());
    return ok;
}

}  // namespace eng
