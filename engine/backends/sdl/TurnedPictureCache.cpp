/*
 * Keeps pictures already turned, mirrored and scaled, so that drawing one again is a plain copy. A
 * key joins the source part with its size in quarter pixels, its angle in half degrees and its
 * flips; find looks it up and has make render it into a texture when it is new. pixels_ totals the
 * area of the kept textures: make adds to it and drop takes away. Parts leave when their picture
 * is forgotten, when they go undrawn too long, or all together when space runs out.
 */
#include "sdl/TurnedPictureCache.h"

#include <cmath>
#include <functional>

namespace eng {

namespace {
// Frames a part may go undrawn before it is let go (five seconds at 60 frames a second).
constexpr std::uint64_t KEEP_FRAMES = 300;
// All the parts kept together stay under this many pixels (64 MB); past it they all go.
constexpr std::int64_t MAX_PIXELS = 16 * 1024 * 1024;
// Bigger than this on a side is drawn as before.
constexpr int MAX_SIDE = 2048;
constexpr double PI = 3.14159265358979323846;

int flipOf(const DrawCopy& copy) {
    return (copy.flipX ? SDL_FLIP_HORIZONTAL : 0) | (copy.flipY ? SDL_FLIP_VERTICAL : 0);
}
}  // namespace

// Multiplies before each xor, so the same numbers in another order give another hash.
std::size_t TurnedPictureCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>()(k.picture);
    for (int v : {k.srcX, k.srcY, k.srcW, k.srcH, k.quarterW, k.quarterH, k.halfDegrees, k.flip})
        h = h * 1000003u ^ static_cast<std::size_t>(v);
    return h;
}

TurnedPictureCache::~TurnedPictureCache() {
    for (auto& [key, entry] : entries_) drop(entry);
}

// Mirroring alone does not count. The small tolerances keep rounding noise out: a part 100 wide
// drawn at 100.005 is not stretched.
bool TurnedPictureCache::wants(const DrawCopy& copy) {
    bool turned = std::fabs(copy.angle) > 1e-3;
    bool stretched = std::fabs(copy.w - static_cast<float>(copy.src.w)) > 0.01f ||
                     std::fabs(copy.h - static_cast<float>(copy.src.h)) > 0.01f;
    return (turned || stretched) && copy.w < MAX_SIDE && copy.h < MAX_SIDE;
}

SDL_Texture* TurnedPictureCache::find(SDL_Texture* picture, const DrawCopy& copy, SDL_FRect& place,
                                      PixelView& pixels) {
    // Brings the angle into 0 to 719 half degrees, so equal turns share an entry: -90 becomes
    // -180, then 540, the same as 270.
    int halfDegrees = static_cast<int>(std::lround(copy.angle * 2.0)) % 720;
    if (halfDegrees < 0) halfDegrees += 720;
    Key key{picture, copy.src.x, copy.src.y, copy.src.w, copy.src.h, static_cast<int>(std::lround(copy.w * 4.f)),
            static_cast<int>(std::lround(copy.h * 4.f)), halfDegrees, flipOf(copy)};
    // A side under an eighth of a pixel rounds to 0 quarters: 0.12 * 4 is 0.48.
    if (key.quarterW <= 0 || key.quarterH <= 0) return nullptr;
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        Entry made = make(key);
        if (!made.texture) return nullptr;
        // Added only after make, which may empty the whole map.
        found = entries_.emplace(key, std::move(made)).first;
    }
    Entry& entry = found->second;
    entry.lastUsed = frame_;
    // The view points into the entry's own pixels and is good until that entry is dropped, which
    // the next find may do.
    pixels = entry.pixels.empty() ? PixelView{} : PixelView{entry.pixels.data(), entry.width, entry.height, entry.width};
    // The texture is larger than the part, so their centres are matched. A 100 x 50 part at (10,
    // 20) turned by 30 degrees has its centre at (60, 45) and a 114 x 96 texture, placed at (3,
    // -3).
    float cx = copy.x + copy.w / 2.f, cy = copy.y + copy.h / 2.f;
    place = SDL_FRect{cx - static_cast<float>(entry.width) / 2.f, cy - static_cast<float>(entry.height) / 2.f,
                      static_cast<float>(entry.width), static_cast<float>(entry.height)};
    return entry.texture;
}

TurnedPictureCache::Entry TurnedPictureCache::make(const Key& key) {
    float w = static_cast<float>(key.quarterW) / 4.f, h = static_cast<float>(key.quarterH) / 4.f;
    double angle = static_cast<double>(key.halfDegrees) / 2.0;
    double c = std::fabs(std::cos(angle * PI / 180.0)), s = std::fabs(std::sin(angle * PI / 180.0));
    // The turned part's bounding box and a pixel around it for the filtered edges.
    Entry entry;
    // For 100 x 50 at 30 degrees this is 86.6 + 25 = 111.6, up to 112, plus 2: 114.
    entry.width = static_cast<int>(std::ceil(w * c + h * s)) + 2;
    entry.height = static_cast<int>(std::ceil(w * s + h * c)) + 2;
    if (pixels_ + static_cast<std::int64_t>(entry.width) * entry.height > MAX_PIXELS) {
        for (auto& [k, e] : entries_) drop(e);
        entries_.clear();
    }
    entry.texture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, entry.width, entry.height);
    if (!entry.texture) return Entry{};
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
    SDL_SetRenderTarget(sdl_, entry.texture);
    // Clear pixels all over, so what the turned part does not cover stays invisible.
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    SDL_RenderClear(sdl_);
    // Copied, not blended: the part's own colours and alpha land in the texture as they are.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(key.picture, &mode);
    SDL_SetTextureBlendMode(key.picture, SDL_BLENDMODE_NONE);
    // The tint stays out of the kept part; drawCopy applies it at each draw, so one entry serves
    // every tint.
    SDL_SetTextureColorMod(key.picture, 255, 255, 255);
    SDL_SetTextureAlphaMod(key.picture, 255);
    SDL_Rect from{key.srcX, key.srcY, key.srcW, key.srcH};
    SDL_FRect to{(static_cast<float>(entry.width) - w) / 2.f, (static_cast<float>(entry.height) - h) / 2.f, w, h};
    SDL_RenderCopyExF(sdl_, key.picture, &from, &to, angle, nullptr, static_cast<SDL_RendererFlip>(key.flip));
    SDL_SetTextureBlendMode(key.picture, mode);
    if (keepPixels_) readBack(entry);
    SDL_SetRenderTarget(sdl_, previous);
    pixels_ += static_cast<std::int64_t>(entry.width) * entry.height;
    return entry;
}

// Read while the part is still the render target.
void TurnedPictureCache::readBack(Entry& entry) {
    entry.pixels.resize(static_cast<std::size_t>(entry.width) * static_cast<std::size_t>(entry.height));
    // Without pixels find hands out an empty view, and the texture is drawn by SDL instead.
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, entry.pixels.data(), entry.width * 4) != 0)
        entry.pixels.clear();
}

// Takes the entry's area off the total, so it must run once per entry; the callers remove the
// entry from the map afterwards.
void TurnedPictureCache::drop(Entry& entry) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    pixels_ -= static_cast<std::int64_t>(entry.width) * entry.height;
    entry.texture = nullptr;
}

void TurnedPictureCache::forget(SDL_Texture* picture) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->first.picture != picture) {
            ++it;
            continue;
        }
        drop(it->second);
        it = entries_.erase(it);
    }
}

// Looks for old parts on every 60th frame only. One last drawn in frame 10 is kept at frame 300,
// being 290 old, and goes at 360.
void TurnedPictureCache::endFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed <= KEEP_FRAMES) {
            ++it;
            continue;
        }
        drop(it->second);
        it = entries_.erase(it);
    }
}

}  // namespace eng
