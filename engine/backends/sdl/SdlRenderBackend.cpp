#include "eng/SdlRenderBackend.h"

#include <SDL.h>

#include "eng/DrawList.h"
#include "eng/Log.h"
#include "eng/Texture.h"
#include "sdl/TurnedPictureCache.h"

namespace eng {

namespace {

SDL_Vertex toSdl(const DrawVertex& v) {
    return SDL_Vertex{SDL_FPoint{v.x, v.y}, SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a}, SDL_FPoint{v.u, v.v}};
}

SDL_Rect toSdl(const PixelRect& r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }


void drawTriangles(SDL_Renderer* sdl, SDL_Texture* handle, const DrawQuad& quad) {
    // The vertex colours tint the picture; the texture's own modulation would tint it twice.
    if (handle) {
        SDL_SetTextureColorMod(handle, 255, 255, 255);
        SDL_SetTextureAlphaMod(handle, 255);
    } else {
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    }
    SDL_Vertex v[4] = {toSdl(quad.corners[0]), toSdl(quad.corners[1]), toSdl(quad.corners[2]), toSdl(quad.corners[3])};
    SDL_RenderGeometry(sdl, handle, v, 4, DrawList::QUAD_INDICES, 6);
}

}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* sdl) : sdl_(sdl) {
    if (!sdl_) return;
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    bool software = SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
                    (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    if (software) turned_ = std::make_unique<TurnedPictureCache>(sdl_);
}

SdlRenderBackend::~SdlRenderBackend() = default;

// SDL's software renderer draws rectangle copies reliably, while its triangle path mirrors
// quarter turns, stretches big pictures into a doubled image and can crash on them; so every
// quad without skew takes the copy.
void SdlRenderBackend::drawCopy(void* handle, const DrawQuad& quad) {
    auto* picture = static_cast<SDL_Texture*>(handle);
    const DrawCopy& copy = quad.copy;
    Color4B tint = quad.corners[0].color;
    SDL_FRect place;
    if (turned_ && TurnedPictureCache::wants(copy)) {
        if (SDL_Texture* ready = turned_->find(picture, copy, place)) {
            SDL_SetTextureColorMod(ready, tint.r, tint.g, tint.b);
            SDL_SetTextureAlphaMod(ready, tint.a);
            SDL_RenderCopyF(sdl_, ready, nullptr, &place);
            return;
        }
    }
    SDL_SetTextureColorMod(picture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(picture, tint.a);
    SDL_Rect from = toSdl(copy.src);
    SDL_FRect to{copy.x, copy.y, copy.w, copy.h};
    int flip = (copy.flipX ? SDL_FLIP_HORIZONTAL : 0) | (copy.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(sdl_, picture, &from, &to, copy.angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void* SdlRenderBackend::createTexture(const Texture& texture) {
    const Image& image = texture.getImage();
    if (!sdl_ || image.empty()) return nullptr;
    // A view of the pixels, not a copy: SDL copies them into its texture.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.data()), image.width(),
                                                              image.height(), 32, image.width() * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    SDL_Texture* handle = SDL_CreateTextureFromSurface(sdl_, surface);
    SDL_FreeSurface(surface);
    if (!handle) {
        logError("Renderer: cannot upload '%s': %s", texture.getName().c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    return handle;
}

void SdlRenderBackend::destroyTexture(void* handle) {
    if (!handle) return;
    if (turned_) turned_->forget(static_cast<SDL_Texture*>(handle));
    SDL_DestroyTexture(static_cast<SDL_Texture*>(handle));
}

void SdlRenderBackend::clear(Color4B color) {
    if (!sdl_) return;
    SDL_RenderSetClipRect(sdl_, nullptr);
    clipped_ = false;
    SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, color.a);
    SDL_RenderClear(sdl_);
    if (turned_) turned_->endFrame();
}

void SdlRenderBackend::applyClip(bool clipped, const PixelRect& clip) {
    if (clipped == clipped_ && (!clipped || clip == clip_)) return;
    clipped_ = clipped;
    clip_ = clip;
    SDL_Rect rect = toSdl(clip);
    SDL_RenderSetClipRect(sdl_, clipped ? &rect : nullptr);
}

int SdlRenderBackend::draw(const DrawList& list) {
    if (!sdl_) return 0;
    int calls = 0;
    const std::vector<DrawQuad>& quads = list.quads();
    for (const DrawBatch& batch : list.batches()) {
        applyClip(batch.clipped, batch.clip);
        auto* handle = static_cast<SDL_Texture*>(batch.texture);
        for (std::size_t i = batch.first; i < batch.first + batch.count; ++i) {
            if (handle && quads[i].upright) drawCopy(handle, quads[i]);
            else drawTriangles(sdl_, handle, quads[i]);
            ++calls;
        }
    }
    return calls;
}

void SdlRenderBackend::present() {
    if (sdl_) SDL_RenderPresent(sdl_);
}

void SdlRenderBackend::outputSize(int& width, int& height) {
    width = height = 0;
    if (sdl_ && SDL_GetRendererOutputSize(sdl_, &width, &height) != 0) width = height = 0;
}

bool SdlRenderBackend::readPixels(std::vector<std::uint8_t>& rgb, int& width, int& height) {
    if (!sdl_) return false;
    if (SDL_GetRendererOutputSize(sdl_, &width, &height) != 0 || width <= 0 || height <= 0) {
        logError("Renderer: no picture to read: %s", SDL_GetError());
        return false;
    }
    rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3) != 0) {
        logError("Renderer: cannot read the picture: %s", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace eng
