#include "sdl/TurnedPictureCache.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace eng {

namespace {
// Frames a part may go undrawn before it is let go (five seconds at 60 frames a second).
constexpr std::uint64_t KEEP_FRAMES = 300;
// Bigger than this on a side is drawn as before.
constexpr int MAX_SIDE = 2048;
constexpr double PI = 3.14159265358979323846;

int flipOf(const DrawCopy& copy) {
    return (copy.flipX ? SDL_FLIP_HORIZONTAL : 0) | (copy.flipY ? SDL_FLIP_VERTICAL : 0);
}

// Keeps of the turned box (width x height, rows `box` pixels apart) only each row's span that
// is not clear, packed.
void pack(const std::uint32_t* box, TurnedPictureCache::Part& part) {
    part.spans.assign(static_cast<std::size_t>(part.height) * 2, 0);
    part.solid.assign(static_cast<std::size_t>(part.height) * 2, 0);
    part.starts.assign(static_cast<std::size_t>(part.height), 0);
    std::size_t kept = 0;
    for (int pass = 0; pass < 2; ++pass) {
        std::size_t at = 0;
        for (int y = 0; y < part.height; ++y) {
            const std::uint32_t* row = box + static_cast<std::ptrdiff_t>(y) * part.width;
            const auto index = static_cast<std::size_t>(y);
            if (pass == 0) {
                int first = 0, last = part.width;
                while (first < last && (row[first] >> 24) == 0) ++first;
                while (last > first && (row[last - 1] >> 24) == 0) --last;
                part.spans[2 * index] = first;
                part.spans[2 * index + 1] = last;
                kept += static_cast<std::size_t>(last - first);
                int best0 = first, best1 = first;
                for (int x = first; x < last;) {
                    if ((row[x] >> 24) != 0xFF) {
                        ++x;
                        continue;
                    }
                    int end = x;
                    while (end < last && (row[end] >> 24) == 0xFF) ++end;
                    if (end - x > best1 - best0) best0 = x, best1 = end;
                    x = end;
                }
                part.solid[2 * index] = best0;
                part.solid[2 * index + 1] = best1;
                continue;
            }
            const int first = part.spans[2 * index], last = part.spans[2 * index + 1];
            part.starts[index] = static_cast<std::int32_t>(at) - first;
            std::copy(row + first, row + last, part.pixels.begin() + static_cast<std::ptrdiff_t>(at));
            at += static_cast<std::size_t>(last - first);
        }
        if (pass == 0) part.pixels.resize(kept);
    }
    // The box less the filtered edge around it, when all of it is solid.
    const SDL_Rect inside{2, 2, part.width - 4, part.height - 4};
    bool solid = inside.w > 0 && inside.h > 0;
    for (int y = inside.y; solid && y < inside.y + inside.h; ++y) {
        const std::uint32_t* row = box + static_cast<std::ptrdiff_t>(y) * part.width;
        for (int x = inside.x; solid && x < inside.x + inside.w; ++x) solid = (row[x] >> 24) == 0xFF;
    }
    part.solidBox = solid ? inside : SDL_Rect{0, 0, 0, 0};
}
}  // namespace

std::size_t TurnedPictureCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>()(k.picture);
    for (int v : {k.srcX, k.srcY, k.srcW, k.srcH, k.quarterW, k.quarterH, k.halfDegrees, k.flip})
        h = h * 1000003u ^ static_cast<std::size_t>(v);
    return h;
}

TurnedPictureCache::~TurnedPictureCache() {
    for (auto& [key, part] : parts_) drop(part);
    if (target_) SDL_DestroyTexture(target_);
}

bool TurnedPictureCache::wants(const DrawCopy& copy) {
    bool turned = std::fabs(copy.angle) > 1e-3;
    bool stretched = std::fabs(copy.w - static_cast<float>(copy.src.w)) > 0.01f ||
                     std::fabs(copy.h - static_cast<float>(copy.src.h)) > 0.01f;
    return (turned || stretched) && copy.w < MAX_SIDE && copy.h < MAX_SIDE;
}

const TurnedPictureCache::Part* TurnedPictureCache::find(const void* picture, const PixelView& source,
                                                         const DrawCopy& copy, SDL_FRect& place) {
    int halfDegrees = static_cast<int>(std::lround(copy.angle * 2.0)) % 720;
    if (halfDegrees < 0) halfDegrees += 720;
    Key key{picture, copy.src.x, copy.src.y, copy.src.w, copy.src.h, static_cast<int>(std::lround(copy.w * 4.f)),
            static_cast<int>(std::lround(copy.h * 4.f)), halfDegrees, flipOf(copy)};
    if (key.quarterW <= 0 || key.quarterH <= 0) return nullptr;
    auto found = parts_.find(key);
    if (found == parts_.end()) {
        Part made;
        if (!make(key, source, made)) return nullptr;
        found = parts_.emplace(key, std::move(made)).first;
    }
    Part& part = found->second;
    part.lastUsed = frame_;
    float cx = copy.x + copy.w / 2.f, cy = copy.y + copy.h / 2.f;
    place = SDL_FRect{cx - static_cast<float>(part.width) / 2.f, cy - static_cast<float>(part.height) / 2.f,
                      static_cast<float>(part.width), static_cast<float>(part.height)};
    return &part;
}

// SDL turns the part on a target texture: a texture of just the source rectangle (which is
// all SDL reads of the picture) copied, not blended, so the part's own colours and alpha land
// as they are, into the clipped corner of a target kept for the purpose (the same bytes as a
// target of the part's own size); then the pixels are read back and packed.
bool TurnedPictureCache::make(const Key& key, const PixelView& source, Part& part) {
    SDL_Rect from{key.srcX, key.srcY, key.srcW, key.srcH};
    const SDL_Rect whole{0, 0, source.width, source.height};
    if (!source.pixels || !SDL_IntersectRect(&from, &whole, &from)) return false;
    float w = static_cast<float>(key.quarterW) / 4.f, h = static_cast<float>(key.quarterH) / 4.f;
    double angle = static_cast<double>(key.halfDegrees) / 2.0;
    double c = std::fabs(std::cos(angle * PI / 180.0)), s = std::fabs(std::sin(angle * PI / 180.0));
    // The turned part's bounding box and a pixel around it for the filtered edges.
    part.width = static_cast<int>(std::ceil(w * c + h * s)) + 2;
    part.height = static_cast<int>(std::ceil(w * s + h * c)) + 2;
    if (!target(part.width, part.height)) return false;
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(source.pixels + static_cast<std::ptrdiff_t>(from.y) * source.pitch + from.x), from.w,
        from.h, 32, source.pitch * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* picture = view ? SDL_CreateTextureFromSurface(sdl_, view) : nullptr;
    if (view) SDL_FreeSurface(view);
    if (!picture) return false;
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);
    SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
    SDL_SetRenderTarget(sdl_, target_);
    const SDL_Rect box{0, 0, part.width, part.height};
    SDL_RenderSetClipRect(sdl_, &box);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    SDL_RenderFillRect(sdl_, &box);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_FRect to{(static_cast<float>(part.width) - w) / 2.f, (static_cast<float>(part.height) - h) / 2.f, w, h};
    SDL_RenderCopyExF(sdl_, picture, nullptr, &to, angle, nullptr, static_cast<SDL_RendererFlip>(key.flip));
    readBack_.resize(static_cast<std::size_t>(part.width) * static_cast<std::size_t>(part.height));
    const bool made = SDL_RenderReadPixels(sdl_, &box, SDL_PIXELFORMAT_ARGB8888, readBack_.data(), part.width * 4) == 0;
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderTarget(sdl_, previous);
    SDL_DestroyTexture(picture);
    if (!made) return false;
    pack(readBack_.data(), part);
    makeRoomFor(part.kept());
    pixels_ += part.kept();
    return true;
}

// The kept target, grown (never shrunk) to hold the part.
bool TurnedPictureCache::target(int width, int height) {
    if (target_ && width <= targetW_ && height <= targetH_) return true;
    if (target_) SDL_DestroyTexture(target_);
    targetW_ = std::max({width, targetW_, MIN_TARGET_SIDE});
    targetH_ = std::max({height, targetH_, MIN_TARGET_SIDE});
    target_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, targetW_, targetH_);
    if (!target_) targetW_ = targetH_ = 0;
    return target_ != nullptr;
}

SDL_Texture* TurnedPictureCache::textureOf(const Part& constPart) {
    auto& part = const_cast<Part&>(constPart);
    if (part.texture) return part.texture;
    // Unpacked into a box of the part's size, clear around the spans.
    std::vector<std::uint32_t> box(static_cast<std::size_t>(part.width) * static_cast<std::size_t>(part.height), 0);
    for (int y = 0; y < part.height; ++y) {
        const auto index = static_cast<std::size_t>(y);
        for (int x = part.spans[2 * index]; x < part.spans[2 * index + 1]; ++x)
            box[index * static_cast<std::size_t>(part.width) + static_cast<std::size_t>(x)] =
                part.pixels[static_cast<std::size_t>(part.starts[index] + x)];
    }
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(box.data(), part.width, part.height, 32, part.width * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    part.texture = view ? SDL_CreateTextureFromSurface(sdl_, view) : nullptr;
    if (view) SDL_FreeSurface(view);
    if (part.texture) SDL_SetTextureBlendMode(part.texture, SDL_BLENDMODE_BLEND);
    return part.texture;
}

// The parts drawn longest ago go until the new one fits with a quarter of the room to spare,
// so that a full cache does not sort itself on every new part.
void TurnedPictureCache::makeRoomFor(std::int64_t pixels) {
    if (pixels_ + pixels <= MAX_PIXELS) return;
    std::vector<std::pair<std::uint64_t, const Key*>> byAge;
    byAge.reserve(parts_.size());
    for (const auto& [key, part] : parts_) byAge.emplace_back(part.lastUsed, &key);
    std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Key> going;
    std::int64_t left = pixels_;
    for (const auto& [used, key] : byAge) {
        if (left + pixels <= MAX_PIXELS * 3 / 4) break;
        left -= parts_.at(*key).kept();
        going.push_back(*key);
    }
    for (const Key& key : going) {
        auto it = parts_.find(key);
        drop(it->second);
        parts_.erase(it);
    }
}

void TurnedPictureCache::drop(Part& part) {
    if (part.texture) SDL_DestroyTexture(part.texture);
    part.texture = nullptr;
    pixels_ -= part.kept();
    part.pixels.clear();
}

void TurnedPictureCache::forget(const void* picture) {
    for (auto it = parts_.begin(); it != parts_.end();) {
        if (it->first.picture != picture) {
            ++it;
            continue;
        }
        drop(it->second);
        it = parts_.erase(it);
    }
}

void TurnedPictureCache::endFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = parts_.begin(); it != parts_.end();) {
        if (frame_ - it->second.lastUsed <= KEEP_FRAMES) {
            ++it;
            continue;
        }
        drop(it->second);
        it = parts_.erase(it);
    }
}

}  // namespace eng
