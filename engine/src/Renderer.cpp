#include "eng/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Texture.h"

namespace eng {

struct Renderer::Impl {
    // Textures that hold a renderer-side copy made by this renderer.
    std::unordered_set<Texture*> uploaded;
    std::vector<SDL_Rect> clips;
};

namespace {

SDL_Color toSdl(Color4B c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

SDL_Vertex vertex(const AffineTransform& toPixels, Vec2 local, SDL_Color color, float u, float v) {
    Vec2 p = toPixels.apply(local);
    return SDL_Vertex{SDL_FPoint{p.x, p.y}, color, SDL_FPoint{u, v}};
}

SDL_Rect pixelRect(const Rect& r) {
    int x0 = static_cast<int>(std::floor(r.getMinX()));
    int y0 = static_cast<int>(std::floor(r.getMinY()));
    int x1 = static_cast<int>(std::ceil(r.getMaxX()));
    int y1 = static_cast<int>(std::ceil(r.getMaxY()));
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &out)) out = SDL_Rect{a.x, a.y, 0, 0};
    return out;
}

const int quadIndices[6] = {0, 1, 2, 0, 2, 3};

// A textured quad as SDL's rectangle copy understands it: an upright rectangle, turned about
// its centre and mirrored. SDL's software renderer draws rectangle copies reliably, while its
// triangle path mirrors quarter turns, stretches big pictures into a doubled image and can crash
// on them; so every transform without skew (nearly all of them) takes the copy.
struct CopyPlacement {
    SDL_FRect dst;
    double angle;  // degrees, clockwise on the screen
    SDL_RendererFlip flip;
};

bool placeAsCopy(const AffineTransform& toPixels, const Size& size, CopyPlacement& out) {
    Vec2 across = toPixels.applyVector(Vec2(size.width, 0.f));   // left edge to right edge
    Vec2 down = toPixels.applyVector(Vec2(0.f, -size.height));  // top edge to bottom edge
    float w = across.length(), h = down.length();
    if (w <= 0.f || h <= 0.f) return false;
    if (std::fabs(across.dot(down)) > 1e-3f * w * h) return false;  // skewed
    Vec2 centre = toPixels.apply(Vec2(size.width / 2.f, size.height / 2.f));
    out.dst = SDL_FRect{centre.x - w / 2.f, centre.y - h / 2.f, w, h};
    out.angle = std::atan2(across.y, across.x) * 180.0 / M_PI;
    // Upright, "down" is "across" turned a quarter clockwise on the screen.
    Vec2 uprightDown(-across.y, across.x);
    out.flip = uprightDown.dot(down) < 0.f ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    return true;
}

SDL_Rect sourceRect(const Rect& src) {
    int x = static_cast<int>(std::lround(src.getMinX()));
    int y = static_cast<int>(std::lround(src.getMinY()));
    int w = std::max(1, static_cast<int>(std::lround(src.getMaxX())) - x);
    int h = std::max(1, static_cast<int>(std::lround(src.getMaxY())) - y);
    return SDL_Rect{x, y, w, h};
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl) : impl_(std::make_unique<Impl>()), sdl_(sdl) {
    if (sdl_) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() {
    // The SDL renderer frees its own textures when it goes; here we only forget them.
    for (Texture* texture : impl_->uploaded) {
        if (texture->rendererHandle) SDL_DestroyTexture(static_cast<SDL_Texture*>(texture->rendererHandle));
        texture->rendererHandle = nullptr;
        texture->rendererOwner = nullptr;
    }
}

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
    auto* owner = static_cast<const Renderer*>(texture->rendererOwner);
    owner->impl_->uploaded.erase(texture);
    if (texture->rendererHandle) SDL_DestroyTexture(static_cast<SDL_Texture*>(texture->rendererHandle));
    texture->rendererHandle = nullptr;
    texture->rendererOwner = nullptr;
}

void Renderer::clear(Color4B color) {
    if (!sdl_) return;
    SDL_RenderSetClipRect(sdl_, nullptr);
    impl_->clips.clear();
    SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, color.a);
    SDL_RenderClear(sdl_);
}

namespace {

// The renderer-side copy of the texture, made on first use.
SDL_Texture* upload(SDL_Renderer* sdl, Texture* texture) {
    SDL_Surface* surface = texture->getSurface();
    if (!surface) return nullptr;
    SDL_Texture* handle = SDL_CreateTextureFromSurface(sdl, surface);
    if (!handle) {
        log("Renderer: cannot upload '%s': %s", texture->getName().c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    return handle;
}

}  // namespace

void Renderer::drawTexture(Texture* texture, const Rect& src, const Size& size,
                           const AffineTransform& transform, Color4B tint, bool flipX, bool flipY) {
    if (!sdl_ || !texture || tint.a == 0 || size.width <= 0.f || size.height <= 0.f) return;
    if (texture->rendererOwner != this) {
        releaseTexture(texture);
        texture->rendererHandle = upload(sdl_, texture);
        if (!texture->rendererHandle) return;
        texture->rendererOwner = this;
        impl_->uploaded.insert(texture);
    }
    float tw = static_cast<float>(texture->getPixelsWide());
    float th = static_cast<float>(texture->getPixelsHigh());
    if (tw <= 0.f || th <= 0.f) return;
    AffineTransform toPixels = designToPixels_ * transform;
    auto* handle = static_cast<SDL_Texture*>(texture->rendererHandle);
    SDL_SetTextureColorMod(handle, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(handle, tint.a);
    CopyPlacement copy;
    if (placeAsCopy(toPixels, size, copy)) {
        int flip = copy.flip;
        if (flipX) flip ^= SDL_FLIP_HORIZONTAL;
        if (flipY) flip ^= SDL_FLIP_VERTICAL;
        SDL_Rect from = sourceRect(src);
        SDL_RenderCopyExF(sdl_, handle, &from, &copy.dst, copy.angle, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
        return;
    }
    SDL_SetTextureColorMod(handle, 255, 255, 255);
    SDL_SetTextureAlphaMod(handle, 255);
    float u0 = src.getMinX() / tw, u1 = src.getMaxX() / tw;
    float v0 = src.getMinY() / th, v1 = src.getMaxY() / th;  // v0 = top row of the image
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    SDL_Color c = toSdl(tint);
    SDL_Vertex v[4] = {
        vertex(toPixels, Vec2(0.f, 0.f), c, u0, v1),
        vertex(toPixels, Vec2(size.width, 0.f), c, u1, v1),
        vertex(toPixels, Vec2(size.width, size.height), c, u1, v0),
        vertex(toPixels, Vec2(0.f, size.height), c, u0, v0),
    };
    SDL_RenderGeometry(sdl_, handle, v, 4, quadIndices, 6);
}

void Renderer::fillRect(const Size& size, const AffineTransform& transform, Color4B color) {
    if (!sdl_ || color.a == 0 || size.width <= 0.f || size.height <= 0.f) return;
    AffineTransform toPixels = designToPixels_ * transform;
    SDL_Color c = toSdl(color);
    SDL_Vertex v[4] = {
        vertex(toPixels, Vec2(0.f, 0.f), c, 0.f, 0.f),
        vertex(toPixels, Vec2(size.width, 0.f), c, 0.f, 0.f),
        vertex(toPixels, Vec2(size.width, size.height), c, 0.f, 0.f),
        vertex(toPixels, Vec2(0.f, size.height), c, 0.f, 0.f),
    };
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(sdl_, nullptr, v, 4, quadIndices, 6);
}

void Renderer::pushClip(const Rect& designRect) {
    SDL_Rect rect = pixelRect(designToPixels_.applyRect(designRect));
    if (!impl_->clips.empty()) rect = intersect(impl_->clips.back(), rect);
    impl_->clips.push_back(rect);
    if (sdl_) SDL_RenderSetClipRect(sdl_, &rect);
}

void Renderer::popClip() {
    if (impl_->clips.empty()) return;
    impl_->clips.pop_back();
    if (!sdl_) return;
    SDL_RenderSetClipRect(sdl_, impl_->clips.empty() ? nullptr : &impl_->clips.back());
}

void Renderer::present() {
    if (sdl_) SDL_RenderPresent(sdl_);
}

bool Renderer::saveScreenshot(const std::string& path) {
    if (!sdl_) return false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 || w <= 0 || h <= 0) {
        log("Screenshot: no picture to save to '%s': %s", path.c_str(), SDL_GetError());
        return false;
    }
    // Read as RGB so that window and offscreen pictures compare byte for byte.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!shot) return false;
    bool ok = SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) log("Screenshot: cannot write '%s': %s", path.c_str(), SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace eng
