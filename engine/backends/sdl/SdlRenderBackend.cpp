#include "eng/SdlRenderBackend.h"

#include <SDL.h>

#include <cmath>
#include <string>

#include "eng/DrawList.h"
#include "eng/Log.h"
#include "eng/Texture.h"
#include "sdl/FrameBlitter.h"
#include "sdl/HiddenSpans.h"
#include "sdl/QuadFill.h"
#include "sdl/QuadSampler.h"
#include "sdl/TurnedPictureCache.h"

namespace eng {

// With the software renderer a texture's handle: a view of the texture's own pixels, and
// SDL's copy of them only once SDL has to draw the picture itself.
struct SdlRenderBackend::Picture {
    PixelView pixels;
    std::string name;
    SDL_Texture* sdl = nullptr;
    int solid = -1;  // every pixel solid: 1, not: 0, not yet looked at: -1
};

namespace {

SDL_Vertex toSdl(const DrawVertex& v) {
    return SDL_Vertex{SDL_FPoint{v.x, v.y}, SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a}, SDL_FPoint{v.u, v.v}};
}

SDL_Rect toSdl(const PixelRect& r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }

// Neither stretched, turned nor mirrored, as far as anyone could see (a label drawn at the
// screen's scale comes within a rounding of its texture's size): the picture's pixels land as
// they are, at whole pixels, rather than sampled between them and blurred.
bool isPlain(const DrawQuad& quad) {
    const DrawCopy& copy = quad.copy;
    return quad.upright && std::fabs(copy.angle) <= 1e-3 && !copy.flipX && !copy.flipY &&
           std::fabs(copy.w - static_cast<float>(copy.src.w)) <= 0.01f &&
           std::fabs(copy.h - static_cast<float>(copy.src.h)) <= 0.01f;
}

// Whether at least half of the quad's box lies inside the clip. A part is made whole, so one
// that mostly falls outside (a window's margin scenery reaching a pixel into the picture)
// would cost a full frame's worth of pixels to keep for a sliver drawn.
bool mostlyInside(const DrawQuad& quad, const SDL_Rect& clip) {
    float x0 = quad.corners[0].x, x1 = x0, y0 = quad.corners[0].y, y1 = y0;
    for (const DrawVertex& v : quad.corners) {
        x0 = std::fmin(x0, v.x), x1 = std::fmax(x1, v.x);
        y0 = std::fmin(y0, v.y), y1 = std::fmax(y1, v.y);
    }
    const auto cx0 = static_cast<float>(clip.x), cy0 = static_cast<float>(clip.y);
    const auto cx1 = cx0 + static_cast<float>(clip.w), cy1 = cy0 + static_cast<float>(clip.h);
    const float inside = std::fmax(0.f, std::fmin(x1, cx1) - std::fmax(x0, cx0)) *
                         std::fmax(0.f, std::fmin(y1, cy1) - std::fmax(y0, cy0));
    return 2.f * inside >= (x1 - x0) * (y1 - y0);
}

// The whole pixels the quad's corners reach and a margin round them (the sampler puts a level
// picture on whole pixels, which may take it a pixel past its corners); false when they are
// not all finite or lie past any frame.
bool cornersBox(const DrawQuad& quad, SDL_Rect& box) {
    float x0 = quad.corners[0].x, x1 = x0, y0 = quad.corners[0].y, y1 = y0;
    for (const DrawVertex& v : quad.corners) {
        x0 = std::fmin(x0, v.x), x1 = std::fmax(x1, v.x);
        y0 = std::fmin(y0, v.y), y1 = std::fmax(y1, v.y);
    }
    constexpr float FAR = 1e6f;
    if (!(x0 >= -FAR && x1 <= FAR && y0 >= -FAR && y1 <= FAR)) return false;
    constexpr int MARGIN = 2;
    const int left = static_cast<int>(std::floor(x0)) - MARGIN, top = static_cast<int>(std::floor(y0)) - MARGIN;
    box = SDL_Rect{left, top, static_cast<int>(std::ceil(x1)) + MARGIN - left, static_cast<int>(std::ceil(y1)) + MARGIN - top};
    return true;
}

std::uint32_t argbOf(Color4B c) {
    return static_cast<std::uint32_t>(c.a) << 24 | static_cast<std::uint32_t>(c.r) << 16 |
           static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

// The clip our blending uses for the batch: its rectangle within the frame.
SDL_Rect clipOf(const DrawBatch& batch, const SDL_Surface& frame) {
    const SDL_Rect whole{0, 0, frame.w, frame.h};
    if (!batch.clipped) return whole;
    const SDL_Rect asked{batch.clip.x, batch.clip.y, batch.clip.w, batch.clip.h};
    SDL_Rect clip;
    return SDL_IntersectRect(&asked, &whole, &clip) ? clip : SDL_Rect{0, 0, 0, 0};
}

}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* sdl, SDL_Surface* frame) : sdl_(sdl), givenFrame_(frame) {
    if (!sdl_) return;
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
                (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    if (!software_) return;
    blitter_ = std::make_unique<FrameBlitter>();
    sampler_ = std::make_unique<QuadSampler>();
    turned_ = std::make_unique<TurnedPictureCache>();
    hidden_ = std::make_unique<HiddenSpans>();
}

// The cache destroys its textures here, so the SDL renderer must outlive this object.
SdlRenderBackend::~SdlRenderBackend() = default;

// A plain copy is blended as it is; a kept part as planned; any other quad is sampled by our
// spans. Only into a frame we cannot reach does SDL draw: its rectangle copy for an upright
// quad (its triangle path mirrors quarter turns, stretches big pictures into a doubled image
// and can crash on them), its triangles for a skewed one.
void SdlRenderBackend::drawPicture(Picture& picture, const DrawQuad& quad, std::size_t index) {
    const DrawCopy& copy = quad.copy;
    if (isPlain(quad)) {
        if (blendItself(picture.pixels, copy.src.x, copy.src.y, copy.src.w, copy.src.h, copy.x, copy.y,
                        quad.corners[0].color))
            return;
    } else if (blending_ && picture.pixels.pixels) {
        if (index < planned_.size() && planned_[index].covered) return;
        if (index < planned_.size() && planned_[index].part) return drawPart(planned_[index], quad.corners[0].color);
        landQueued();
        sampler_->draw(*blitter_, picture.pixels, quad);
        return;
    }
    if (!quad.upright) return drawTriangles(&picture, quad);
    if (SDL_Texture* texture = sdlTexture(&picture)) {
        queued_ = true;
        sdlCopy(texture, quad);
    }
}

// Before our blending draws the list, from its last quad to its first: a stretched or turned
// quad whose box the quads after it cover with solid pixels is not drawn at all; otherwise
// one that blends a kept part finds it (a part is made whole, so one mostly outside the clip,
// such as a window's margin scenery reaching a pixel into the picture, is sampled straight in
// instead), and what of each untinted part the quads after it cover is worked out.
void SdlRenderBackend::planParts(const DrawList& list) {
    planned_.assign(list.quads().size(), Planned{});
    SDL_Surface* frame = blending_ ? frameSurface() : nullptr;
    if (!frame) return;
    hidden_->begin(frame->w, frame->h, list.quads().size());
    const std::vector<DrawQuad>& quads = list.quads();
    const std::vector<DrawBatch>& batches = list.batches();
    // What the first quad looked at covers (the frame's background, mostly) matters to none.
    std::size_t first = quads.size();
    for (auto batch = batches.begin(); first == quads.size() && batch != batches.end(); ++batch) {
        if (!batch->texture || !static_cast<Picture*>(batch->texture)->pixels.pixels) continue;
        for (std::size_t i = batch->first; i < batch->first + batch->count; ++i)
            if (!isPlain(quads[i])) {
                first = i;
                break;
            }
    }
    for (auto batch = batches.rbegin(); batch != batches.rend(); ++batch) {
        if (!batch->texture) continue;
        auto& picture = *static_cast<Picture*>(batch->texture);
        if (!picture.pixels.pixels) continue;
        const SDL_Rect clip = clipOf(*batch, *frame);
        for (std::size_t i = batch->first + batch->count; i-- > batch->first;) {
            const DrawQuad& quad = quads[i];
            if (isPlain(quad)) continue;
            const bool kept = TurnedPictureCache::wants(quad) && mostlyInside(quad, clip);
            SDL_Rect box;
            if (kept ? !TurnedPictureCache::place(quad, box) : !cornersBox(quad, box)) continue;
            Planned& plan = planned_[i];
            if (hidden_->covered(box, clip)) {
                plan.covered = true;
                continue;
            }
            if (!kept) continue;
            SDL_FRect place;
            const TurnedPictureCache::Part* part = turned_->find(&picture, picture.pixels, quad, place);
            if (!part) continue;
            plan.part = part;
            plan.x = static_cast<int>(place.x);
            plan.y = static_cast<int>(place.y);
            if (argbOf(quad.corners[0].color) == 0xFFFFFFFFu) plan.hidden = hidden_->show(part->view(), plan.x, plan.y, clip, i != first);
        }
    }
}

// A kept part lands at the whole pixels its corner truncates to, as a plain copy does; of a
// part later ones cover, only the runs that show.
void SdlRenderBackend::drawPart(const Planned& plan, Color4B tint) {
    const PixelView pixels = static_cast<const TurnedPictureCache::Part*>(plan.part)->view();
    if (plan.hidden < 0 || hidden_->whole(plan.hidden)) {
        blendItself(pixels, 0, 0, pixels.width, pixels.height, static_cast<float>(plan.x), static_cast<float>(plan.y),
                    tint);
        return;
    }
    landQueued();
    const auto [runs, count] = hidden_->runs(plan.hidden);
    for (std::size_t i = 0; i < count; ++i) {
        const HiddenSpans::Run& run = runs[i];
        const std::uint32_t* row = pixels.pixels + pixels.rowStarts[run.y - plan.y];
        blitter_->blendRowAt(run.y, run.x0, row + (run.x0 - plan.x), run.x1 - run.x0, 0xFFFFFFFFu);
    }
}

// SDL's software renderer places a copy at the whole pixels its corner truncates to; ours
// lands on the same pixels with the same bytes, only sooner.
bool SdlRenderBackend::blendItself(const PixelView& pixels, int srcX, int srcY, int srcW, int srcH, float x, float y,
                                   Color4B tint) {
    if (!blending_ || !pixels.pixels) return false;
    landQueued();
    blitter_->blend(pixels, SDL_Rect{srcX, srcY, srcW, srcH}, static_cast<int>(x), static_cast<int>(y), argbOf(tint));
    return true;
}

void SdlRenderBackend::landQueued() {
    if (!queued_) return;
    SDL_RenderFlush(sdl_);
    queued_ = false;
}

void SdlRenderBackend::drawTriangles(void* handle, const DrawQuad& quad) {
    if (!handle && blending_) {
        landQueued();
        QuadFill::draw(*blitter_, quad);
        return;
    }
    SDL_Texture* texture = handle ? sdlTexture(handle) : nullptr;
    if (handle && !texture) return;
    // The vertex colours tint the picture; the texture's own modulation would tint it twice.
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    } else {
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    }
    SDL_Vertex v[4] = {toSdl(quad.corners[0]), toSdl(quad.corners[1]), toSdl(quad.corners[2]), toSdl(quad.corners[3])};
    SDL_RenderGeometry(sdl_, texture, v, 4, DrawList::QUAD_INDICES, 6);
    queued_ = true;
}

// Null when the renderer is not a software one or has no window; startBlending then leaves all
// drawing to SDL.
SDL_Surface* SdlRenderBackend::frameSurface() const {
    if (!software_) return nullptr;
    if (givenFrame_) return givenFrame_;
    // A window's software renderer draws into the window's surface (made again after a resize).
    SDL_Window* window = SDL_RenderGetWindow(sdl_);
    return window ? SDL_GetWindowSurface(window) : nullptr;
}

SDL_Texture* SdlRenderBackend::makeSdlTexture(const PixelView& pixels, const char* name) {
    // A view of the pixels, not a copy: SDL copies them into its texture.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels.pixels), pixels.width,
                                                              pixels.height, 32, pixels.pitch * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    SDL_Texture* handle = SDL_CreateTextureFromSurface(sdl_, surface);
    SDL_FreeSurface(surface);
    if (!handle) {
        logError("Renderer: cannot upload '%s': %s", name, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    return handle;
}

SDL_Texture* SdlRenderBackend::sdlTexture(void* handle) {
    if (!software_) return static_cast<SDL_Texture*>(handle);
    auto* picture = static_cast<Picture*>(handle);
    if (!picture->sdl) picture->sdl = makeSdlTexture(picture->pixels, picture->name.c_str());
    return picture->sdl;
}

void* SdlRenderBackend::createTexture(const Texture& texture) {
    const Image& image = texture.getImage();
    if (!sdl_ || image.empty()) return nullptr;
    const PixelView pixels{image.data(), image.width(), image.height(), image.width()};
    if (software_) return new Picture{pixels, texture.getName(), nullptr};
    return makeSdlTexture(pixels, texture.getName().c_str());
}

void SdlRenderBackend::destroyTexture(void* handle) {
    if (!handle) return;
    if (!software_) {
        SDL_DestroyTexture(static_cast<SDL_Texture*>(handle));
        return;
    }
    auto* picture = static_cast<Picture*>(handle);
    turned_->forget(picture);
    if (picture->sdl) SDL_DestroyTexture(picture->sdl);
    delete picture;
}

void SdlRenderBackend::clear(Color4B color) {
    if (!sdl_) return;
    SDL_RenderSetClipRect(sdl_, nullptr);
    clipped_ = false;
    SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, color.a);
    clearColour_ = color;
    if (turned_) turned_->endFrame();
    // In software the clear waits for the frame's first quad: where that is a solid picture
    // over the frame, the pixels under it are not cleared only to be painted over.
    if (software_) {
        clearPending_ = true;
        return;
    }
    SDL_RenderClear(sdl_);
    queued_ = true;
}

void SdlRenderBackend::clearNow() {
    if (!clearPending_) return;
    clearPending_ = false;
    SDL_SetRenderDrawColor(sdl_, clearColour_.r, clearColour_.g, clearColour_.b, clearColour_.a);
    SDL_RenderClear(sdl_);
    queued_ = true;
}

// The frame's rectangle that the quad paints with solid pixels; empty when there is none.
SDL_Rect SdlRenderBackend::solidCover(Picture& picture, const DrawQuad& quad) {
    const SDL_Rect none{0, 0, 0, 0};
    const Color4B tint = quad.corners[0].color;
    const DrawCopy& copy = quad.copy;
    if (!quad.upright || copy.angle != 0.0 || tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255)
        return none;
    // A part made once: where its own pixels are solid.
    if (TurnedPictureCache::wants(quad)) {
        SDL_FRect place;
        const TurnedPictureCache::Part* kept = turned_->find(&picture, picture.pixels, quad, place);
        if (!kept || kept->solidBox.w <= 0) return none;
        return SDL_Rect{static_cast<int>(place.x) + kept->solidBox.x, static_cast<int>(place.y) + kept->solidBox.y,
                        kept->solidBox.w, kept->solidBox.h};
    }
    if (picture.solid < 0) {
        const PixelView& p = picture.pixels;
        picture.solid = 1;
        for (int y = 0; picture.solid && y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if ((p.pixels[static_cast<std::ptrdiff_t>(y) * p.pitch + x] >> 24) != 0xFF) {
                    picture.solid = 0;
                    break;
                }
    }
    SDL_Rect part{copy.src.x, copy.src.y, copy.src.w, copy.src.h};
    const SDL_Rect whole{0, 0, picture.pixels.width, picture.pixels.height};
    if (!picture.solid || !SDL_IntersectRect(&part, &whole, &part)) return none;
    if (isPlain(quad))
        return SDL_Rect{static_cast<int>(copy.x) + part.x - copy.src.x, static_cast<int>(copy.y) + part.y - copy.src.y,
                        part.w, part.h};
    if (part.w != copy.src.w || part.h != copy.src.h) return none;
    // Stretched (or mirrored): the pixels whose sample has all four neighbours inside the
    // picture, a pixel less on each side for rounding. The sample of pixel x lies at
    // (x + 0.5 - left) / scale - 0.5 in the picture.
    auto inside = [](float from, float size, int pixels, int& first, int& end) {
        const float scale = size / static_cast<float>(pixels);
        first = static_cast<int>(std::ceil(from + 0.5f * scale - 0.5f)) + 1;
        end = static_cast<int>(std::floor(from + scale * (static_cast<float>(pixels) - 0.5f) - 0.5f));
    };
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    inside(copy.x, copy.w, part.w, x0, x1);
    inside(copy.y, copy.h, part.h, y0, y1);
    if (x1 <= x0 || y1 <= y0) return none;
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// Clears the frame, less what the first quad covers with solid pixels inside its clip: SDL's
// clear is a fill of the whole frame with the colour, so the strips around get the same fill.
void SdlRenderBackend::clearAround(const DrawList& list) {
    const DrawBatch& first = list.batches().front();
    SDL_Surface* frame = frameSurface();
    if (!blending_ || !frame || !first.texture || !software_) return clearNow();
    const SDL_Rect whole{0, 0, frame->w, frame->h};
    SDL_Rect cover = solidCover(*static_cast<Picture*>(first.texture), list.quads()[first.first]);
    const SDL_Rect clip = first.clipped ? toSdl(first.clip) : whole;
    if (!SDL_IntersectRect(&cover, &clip, &cover) || !SDL_IntersectRect(&cover, &whole, &cover)) return clearNow();
    clearPending_ = false;
    const Uint32 colour = SDL_MapRGBA(frame->format, clearColour_.r, clearColour_.g, clearColour_.b, clearColour_.a);
    landQueued();
    const SDL_Rect strips[4] = {
        {0, 0, whole.w, cover.y},
        {0, cover.y + cover.h, whole.w, whole.h - cover.y - cover.h},
        {0, cover.y, cover.x, cover.h},
        {cover.x + cover.w, cover.y, whole.w - cover.x - cover.w, cover.h},
    };
    SDL_Rect kept;
    SDL_GetClipRect(frame, &kept);
    SDL_SetClipRect(frame, nullptr);
    for (const SDL_Rect& strip : strips)
        if (strip.w > 0 && strip.h > 0) SDL_FillRect(frame, &strip, colour);
    SDL_SetClipRect(frame, &kept);
}

void SdlRenderBackend::applyClip(bool clipped, const PixelRect& clip) {
    // Two unclipped states are equal whatever rectangles they carry.
    if (clipped == clipped_ && (!clipped || clip == clip_)) return;
    clipped_ = clipped;
    clip_ = clip;
    SDL_Rect rect = toSdl(clip);
    SDL_RenderSetClipRect(sdl_, clipped ? &rect : nullptr);
    if (blending_) blitter_->setClip(clipped ? &rect : nullptr);
}

int SdlRenderBackend::draw(const DrawList& list) {
    if (!sdl_) return 0;
    int calls = 0;
    startBlending();
    if (clearPending_ && !list.batches().empty()) clearAround(list);
    planParts(list);
    const std::vector<DrawQuad>& quads = list.quads();
    for (const DrawBatch& batch : list.batches()) {
        applyClip(batch.clipped, batch.clip);
        for (std::size_t i = batch.first; i < batch.first + batch.count; ++i) {
            if (batch.texture && software_) drawPicture(*static_cast<Picture*>(batch.texture), quads[i], i);
            else if (batch.texture && quads[i].upright) sdlCopy(static_cast<SDL_Texture*>(batch.texture), quads[i]);
            else drawTriangles(batch.texture, quads[i]);
            ++calls;
        }
    }
    return calls;
}

// SDL draws the quad as one copy: the accelerated renderer turns and stretches for nothing.
void SdlRenderBackend::sdlCopy(SDL_Texture* texture, const DrawQuad& quad) {
    const DrawCopy& copy = quad.copy;
    const Color4B tint = quad.corners[0].color;
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_Rect from = toSdl(copy.src);
    SDL_FRect to{copy.x, copy.y, copy.w, copy.h};
    int flip = (copy.flipX ? SDL_FLIP_HORIZONTAL : 0) | (copy.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(sdl_, texture, &from, &to, copy.angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

// Our blending goes straight into the frame, so only while SDL draws into the frame too.
void SdlRenderBackend::startBlending() {
    SDL_Surface* frame = blitter_ && !SDL_GetRenderTarget(sdl_) ? frameSurface() : nullptr;
    blending_ = frame && FrameBlitter::accepts(frame);
    if (!blending_) return;
    blitter_->begin(frame);
    // applyClip passes on changes only, so the clip left from the last draw has to be given to the
    // blitter here.
    SDL_Rect rect = toSdl(clip_);
    blitter_->setClip(clipped_ ? &rect : nullptr);
}

void SdlRenderBackend::present() {
    if (!sdl_) return;
    clearNow();
    SDL_RenderPresent(sdl_);
}

// Both sizes are 0 when there is no renderer or SDL cannot tell.
void SdlRenderBackend::outputSize(int& width, int& height) {
    width = height = 0;
    if (sdl_ && SDL_GetRendererOutputSize(sdl_, &width, &height) != 0) width = height = 0;
}

bool SdlRenderBackend::readPixels(std::vector<std::uint8_t>& rgb, int& width, int& height) {
    if (!sdl_) return false;
    clearNow();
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
