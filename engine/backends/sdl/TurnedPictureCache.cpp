#include "sdl/TurnedPictureCache.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

namespace {
// Pixels of parts let go (4 MB) before the allocator is asked to hand their pages back.
constexpr std::int64_t TRIM_PIXELS = 1024 * 1024;
// Frames a part may go undrawn before it is let go (five seconds at 60 frames a second).
constexpr std::uint64_t KEEP_FRAMES = 300;

constexpr double PI = 3.14159265358979323846;

// The cosine and sine of each half degree a part may be turned by, worked out once.
struct Turn {
    float c, s;
};
const Turn& turnOf(int halfDegrees) {
    static const std::array<Turn, 720> turns = [] {
        std::array<Turn, 720> all{};
        for (int i = 0; i < 720; ++i) {
            const double radians = static_cast<double>(i) / 2.0 * PI / 180.0;
            all[static_cast<std::size_t>(i)] = Turn{static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians))};
        }
        return all;
    }();
    return turns[static_cast<std::size_t>(halfDegrees)];
}

int flipOf(const DrawCopy& copy) { return (copy.flipX ? 1 : 0) | (copy.flipY ? 2 : 0); }

// Keeps of the turned box (width x height, rows `box` pixels apart) only each row's span that
// is not clear, packed, with the rows' spans, solid runs and starts after the pixels; `rows`
// holds those while the pixels are counted.
void pack(const std::uint32_t* box, std::vector<std::int32_t>& rows, TurnedPictureCache::Part& part) {
    const auto height = static_cast<std::size_t>(part.height);
    rows.assign(height * 5, 0);
    std::int32_t* spans = rows.data();
    std::int32_t* solidRuns = spans + 2 * height;
    std::int32_t* starts = spans + 4 * height;
    std::size_t kept = 0;
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint32_t* row = box + static_cast<std::ptrdiff_t>(y) * part.width;
        int first = 0, last = part.width;
        while (first < last && (row[first] >> 24) == 0) ++first;
        while (last > first && (row[last - 1] >> 24) == 0) --last;
        spans[2 * y] = first;
        spans[2 * y + 1] = last;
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
        solidRuns[2 * y] = best0;
        solidRuns[2 * y + 1] = best1;
    }
    part.pixelCount = static_cast<std::int32_t>(kept);
    part.data.assign(kept + rows.size(), 0);
    std::size_t at = 0;
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint32_t* row = box + static_cast<std::ptrdiff_t>(y) * part.width;
        const int first = spans[2 * y], last = spans[2 * y + 1];
        starts[y] = static_cast<std::int32_t>(at) - first;
        std::copy(row + first, row + last, part.data.begin() + static_cast<std::ptrdiff_t>(at));
        at += static_cast<std::size_t>(last - first);
    }
    std::memcpy(part.data.data() + kept, rows.data(), rows.size() * sizeof(std::int32_t));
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

// Multiplies before each xor, so the same numbers in another order give another hash.
std::size_t TurnedPictureCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>()(k.picture);
    for (int v : {k.srcX, k.srcY, k.srcW, k.srcH, k.quarterW, k.quarterH, k.halfDegrees, k.flip})
        h = h * 1000003u ^ static_cast<std::size_t>(v);
    return h;
}

bool TurnedPictureCache::keepParts = true;

bool TurnedPictureCache::wants(const DrawQuad& quad) {
    const DrawCopy& copy = quad.copy;
    if (!keepParts || !quad.upright) return false;
    bool turned = std::fabs(copy.angle) > 1e-3;
    bool stretched = std::fabs(copy.w - static_cast<float>(copy.src.w)) > 0.01f ||
                     std::fabs(copy.h - static_cast<float>(copy.src.h)) > 0.01f;
    // The turned box's size at the most (its diagonal squared).
    const double box = (static_cast<double>(copy.w) + 2.0) * (copy.w + 2.0) + (copy.h + 2.0) * (copy.h + 2.0);
    return (turned || stretched) && box <= 2.0 * MAX_PART_PIXELS;
}

bool TurnedPictureCache::keyOf(const void* picture, const DrawQuad& quad, Key& key) {
    const DrawCopy& copy = quad.copy;
    int halfDegrees = static_cast<int>(std::lround(copy.angle * 2.0)) % 720;
    if (halfDegrees < 0) halfDegrees += 720;
    key = Key{picture, copy.src.x, copy.src.y, copy.src.w, copy.src.h, static_cast<int>(std::lround(copy.w * 4.f)),
              static_cast<int>(std::lround(copy.h * 4.f)), halfDegrees, flipOf(copy)};
    return key.quarterW > 0 && key.quarterH > 0;
}

void TurnedPictureCache::sizeOf(const Key& key, int& width, int& height) {
    const float w = static_cast<float>(key.quarterW) / 4.f, h = static_cast<float>(key.quarterH) / 4.f;
    const auto [c, s] = turnOf(key.halfDegrees);
    width = static_cast<int>(std::ceil(w * std::fabs(c) + h * std::fabs(s))) + 2;
    height = static_cast<int>(std::ceil(w * std::fabs(s) + h * std::fabs(c))) + 2;
}

namespace {
// A part's box centred on the quad's centre, in frame pixels.
SDL_FRect centredOn(const DrawCopy& copy, int width, int height) {
    const float cx = copy.x + copy.w / 2.f, cy = copy.y + copy.h / 2.f;
    return SDL_FRect{cx - static_cast<float>(width) / 2.f, cy - static_cast<float>(height) / 2.f,
                     static_cast<float>(width), static_cast<float>(height)};
}
}  // namespace

bool TurnedPictureCache::place(const DrawQuad& quad, SDL_Rect& box) {
    Key key;
    if (!keyOf(nullptr, quad, key)) return false;
    int width = 0, height = 0;
    sizeOf(key, width, height);
    const SDL_FRect at = centredOn(quad.copy, width, height);
    box = SDL_Rect{static_cast<int>(at.x), static_cast<int>(at.y), width, height};
    return true;
}

const TurnedPictureCache::Part* TurnedPictureCache::find(const void* picture, const PixelView& source,
                                                         const DrawQuad& quad, SDL_FRect& place) {
    Key key;
    if (!keyOf(picture, quad, key)) return nullptr;
    auto found = parts_.find(key);
    if (found == parts_.end()) {
        Part made;
        if (!make(key, source, made)) return nullptr;
        found = parts_.emplace(key, std::move(made)).first;
    }
    Part& part = found->second;
    part.lastUsed = frame_;
    place = centredOn(quad.copy, part.width, part.height);
    return &part;
}

// The part as its key has it (so that what a part looks like never depends on which quad
// came first): the source rectangle stretched to the key's size, mirrored, turned about the
// centre of a box of its turned size and a pixel around it, sampled there and packed.
bool TurnedPictureCache::make(const Key& key, const PixelView& source, Part& part) {
    if (!source.pixels || source.width <= 0 || source.height <= 0) return false;
    const float w = static_cast<float>(key.quarterW) / 4.f, h = static_cast<float>(key.quarterH) / 4.f;
    const auto [c, s] = turnOf(key.halfDegrees);
    sizeOf(key, part.width, part.height);
    // Across the picture and down it, on the screen (y down, turned clockwise).
    const float ax = c * w / 2.f, ay = s * w / 2.f, dx = -s * h / 2.f, dy = c * h / 2.f;
    const float cx = static_cast<float>(part.width) / 2.f, cy = static_cast<float>(part.height) / 2.f;
    const float pw = static_cast<float>(source.width), ph = static_cast<float>(source.height);
    float u0 = static_cast<float>(key.srcX) / pw, u1 = static_cast<float>(key.srcX + key.srcW) / pw;
    float v0 = static_cast<float>(key.srcY) / ph, v1 = static_cast<float>(key.srcY + key.srcH) / ph;
    if (key.flip & 1) std::swap(u0, u1);
    if (key.flip & 2) std::swap(v0, v1);
    DrawQuad quad;
    quad.corners[0] = DrawVertex{cx - ax + dx, cy - ay + dy, Color4B(255, 255, 255, 255), u0, v1};
    quad.corners[1] = DrawVertex{cx + ax + dx, cy + ay + dy, Color4B(255, 255, 255, 255), u1, v1};
    quad.corners[2] = DrawVertex{cx + ax - dx, cy + ay - dy, Color4B(255, 255, 255, 255), u1, v0};
    quad.corners[3] = DrawVertex{cx - ax - dx, cy - ay - dy, Color4B(255, 255, 255, 255), u0, v0};
    // As a copy, so that a level part lands in its box on the pixels the page draws it on.
    quad.upright = true;
    quad.copy = DrawCopy{{key.srcX, key.srcY, key.srcW, key.srcH}, cx - w / 2.f, cy - h / 2.f, w, h,
                         static_cast<double>(key.halfDegrees) / 2.0, (key.flip & 1) != 0, (key.flip & 2) != 0};
    box_.assign(static_cast<std::size_t>(part.width) * static_cast<std::size_t>(part.height), 0);
    sampler_.sample(box_.data(), part.width, part.height, source, quad);
    pack(box_.data(), rows_, part);
    makeRoomFor(part.kept());
    pixels_ += part.kept();
    return true;
}

// The parts drawn longest ago go until the new one fits with a quarter of the room to spare,
// so that a full cache does not sort itself on every new part. Parts this frame has asked for
// stay, past the limit if need be: the draw holds them until it is done.
void TurnedPictureCache::makeRoomFor(std::int64_t pixels) {
    if (pixels_ + pixels <= MAX_PIXELS) return;
    std::vector<std::pair<std::uint64_t, const Key*>> byAge;
    byAge.reserve(parts_.size());
    for (const auto& [key, part] : parts_) byAge.emplace_back(part.lastUsed, &key);
    std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Key> going;
    std::int64_t left = pixels_;
    for (const auto& [used, key] : byAge) {
        if (left + pixels <= MAX_PIXELS * 3 / 4 || used == frame_) break;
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
    pixels_ -= part.kept();
    droppedSinceTrim_ += part.kept();
    part.data.clear();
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
#if defined(__GLIBC__)
    // Parts come and go in every size, and the allocator keeps what they leave between the
    // parts still kept: once a second, after some megabytes have gone, it hands the free
    // pages back, or a long session's memory creeps up to the most the cache ever churned.
    if (droppedSinceTrim_ > TRIM_PIXELS) {
        malloc_trim(0);
        droppedSinceTrim_ = 0;
    }
#endif
}

}  // namespace eng
