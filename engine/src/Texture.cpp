#include "eng/Texture.h"

#include <cstdint>
#include <fstream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <map>
#include <set>

#include "eng/Files.h"
#include "eng/Log.h"
#include "eng/Renderer.h"

namespace eng {

namespace {
Image makePlaceholder(int width, int height);

// A screen's pictures are megabytes each, and the allocator keeps what they leave between the
// blocks still in use: without handing those pages back, the next screen's pictures would be
// laid on top of the last one's in the process's memory. Less than about a backdrop is not
// worth a walk through the allocator's pages. (The page's allocator hands nothing back.)
void handPagesBack([[maybe_unused]] size_t freedBytes) {
#if defined(__GLIBC__)
    constexpr size_t TRIM_BYTES = 4u << 20;
    if (freedBytes >= TRIM_BYTES) malloc_trim(0);
#endif
}
}  // namespace

// The size is read from image_, since pixels has already been moved from; image_ must stay
// declared before width_ and height_.
Texture::Texture(Image pixels, std::string name, bool placeholder)
    : image_(std::move(pixels)), name_(std::move(name)), placeholder_(placeholder), width_(image_.width()),
      height_(image_.height()) {}

// Holds no pixels yet, only the size from the header, so layout can work before anything is
// decoded.
Texture::Texture(std::string path, int width, int height, std::string name)
    : path_(std::move(path)), name_(std::move(name)), placeholder_(false), width_(width), height_(height) {}

Texture::~Texture() {
    Renderer::releaseTexture(this);
}

Size Texture::getContentSize() const {
    return Size(static_cast<float>(getPixelsWide()), static_cast<float>(getPixelsHigh()));
}

int Texture::getPixelsWide() const { return width_; }
int Texture::getPixelsHigh() const { return height_; }

size_t Texture::decodedBytes() const {
    return static_cast<size_t>(image_.width()) * static_cast<size_t>(image_.height()) * sizeof(uint32_t);
}

const Image& Texture::getImage() const {
    if (!path_.empty()) decode();
    return image_;
}

// A file that turns out unreadable (or of another size than its header said) draws the
// placeholder's squares over the size it was laid out with.
void Texture::decode() const {
    std::string error;
    Image pixels;
    // A changed size counts as a failure because sprites were already laid out with the old one.
    // In that case error is empty, which picks the message below.
    if (!Image::load(path_, pixels, error) || pixels.width() != width_ || pixels.height() != height_) {
        logWarning("Image '%s' cannot be read (%s); drawing a placeholder", path_.c_str(),
                   error.empty() ? "its size changed" : error.c_str());
        pixels = makePlaceholder(width_, height_);
        placeholder_ = true;
    }
    image_ = std::move(pixels);
    // Cleared after a failure too, so the file is tried and logged once. The warning above still
    // needs the path.
    path_.clear();
}

namespace {

// The size a PNG file's header gives; false when the file is not a PNG.
bool pngSize(const std::string& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (int i = 0; i < 8; ++i)
        if (head[i] != SIGNATURE[i]) return false;
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return false;
    // Joins four bytes with the highest first: 0, 0, 1, 2 gives 258. Width starts at byte 16 and
    // height at byte 20.
    auto big = [&](int at) {
        return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) | (std::uint32_t{head[at + 2]} << 8) |
               std::uint32_t{head[at + 3]};
    };
    const std::uint32_t w = big(16), h = big(20);
    constexpr std::uint32_t MAX_SIDE = 1u << 15;
    // An empty or oversized picture is refused here, and addImage then hands the file to
    // Image::load.
    if (w == 0 || h == 0 || w > MAX_SIDE || h > MAX_SIDE) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// A magenta and black checkerboard: impossible to mistake for real art.
Image makePlaceholder(int width, int height) {
    const int square = 8;
    Image s(width, height);
    const uint32_t magenta = Image::argb(255, 0, 255, 255);
    const uint32_t black = Image::argb(0, 0, 0, 255);
    // Colours alternate by the sum of the coordinates: (0, 0) gives 0, magenta; (8, 0) gives 1,
    // black; (8, 8) gives 2, magenta.
    for (int y = 0; y < height; y += square) {
        for (int x = 0; x < width; x += square) s.fill(x, y, square, square, ((x + y) / square) % 2 == 0 ? magenta : black);
    }
    return s;
}

struct CacheState {
    std::map<std::string, RefPtr<Texture>> byKey;
    std::set<std::string> reported;  // names whose absence was logged already
};

CacheState& state() {
    static CacheState s;
    return s;
}

}  // namespace

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

RefPtr<Texture> TextureCache::addImage(const std::string& fileName) {
    CacheState& s = state();
    std::string path = Files::getInstance().fullPathForFilename(fileName);
    // Missing names are cached under their own prefix. If the file turns up later it resolves to a
    // path, misses this entry and is loaded.
    std::string key = path.empty() ? "missing:" + fileName : path;
    auto found = s.byKey.find(key);
    if (found != s.byKey.end()) return found->second;

    int width = 0, height = 0;
    if (!path.empty() && pngSize(path, width, height)) {
        RefPtr<Texture> texture(new Texture(path, width, height, fileName));
        s.byKey[key] = texture;
        return texture;
    }
    Image pixels;
    std::string error;
    bool placeholder = path.empty() || !Image::load(path, pixels, error);
    if (placeholder) {
        if (s.reported.insert(fileName).second) {
            if (path.empty()) logWarning("Image '%s' not found; drawing a placeholder", fileName.c_str());
            else logWarning("Image '%s' cannot be read (%s); drawing a placeholder", path.c_str(), error.c_str());
        }
        pixels = makePlaceholder(Texture::PLACEHOLDER_SIZE, Texture::PLACEHOLDER_SIZE);
    }
    RefPtr<Texture> texture(new Texture(std::move(pixels), fileName, placeholder));
    s.byKey[key] = texture;
    return texture;
}

// Not entered in the cache, so two calls with one name make two textures.
RefPtr<Texture> TextureCache::addPixels(Image pixels, const std::string& name) {
    return RefPtr<Texture>(new Texture(std::move(pixels), name, false));
}

namespace {

// Forgets the pictures the test picks among those only the cache holds, and hands the pages
// back when that was worth it.
template <typename Picks>
size_t forgetUnused(Picks picks) {
    CacheState& s = state();
    size_t removed = 0;
    size_t bytes = 0;
    for (auto it = s.byKey.begin(); it != s.byKey.end();) {
        if (it->second->getReferenceCount() > 1 || !picks(it->second.get())) {
            ++it;
            continue;
        }
        bytes += it->second->decodedBytes();
        it = s.byKey.erase(it);
        ++removed;
    }
    handPagesBack(bytes);
    return removed;
}

}  // namespace

size_t TextureCache::removeUnused() {
    return forgetUnused([](const Texture*) { return true; });
}

size_t TextureCache::removeUnused(std::vector<RefPtr<Texture>> among) {
    std::set<const Texture*> given;
    for (const RefPtr<Texture>& texture : among) given.insert(texture.get());
    among.clear();
    return forgetUnused([&given](const Texture* texture) { return given.count(texture) != 0; });
}

// Textures still referenced elsewhere live on, but the next addImage makes a new one and may log a
// missing name again.
void TextureCache::removeAll() {
    state().byKey.clear();
    state().reported.clear();
}

}  // namespace eng
