#include "eng/Texture.h"

#include <map>
#include <set>

#include "eng/Files.h"
#include "eng/Log.h"
#include "eng/Renderer.h"

namespace eng {

Texture::Texture(Image pixels, std::string name, bool placeholder)
    : image_(std::move(pixels)), name_(std::move(name)), placeholder_(placeholder) {}

Texture::~Texture() {
    Renderer::releaseTexture(this);
}

Size Texture::getContentSize() const {
    return Size(static_cast<float>(getPixelsWide()), static_cast<float>(getPixelsHigh()));
}

int Texture::getPixelsWide() const { return image_.width(); }
int Texture::getPixelsHigh() const { return image_.height(); }

namespace {

// A magenta and black checkerboard: impossible to mistake for real art.
Image makePlaceholder() {
    const int size = Texture::PLACEHOLDER_SIZE;
    const int square = 8;
    Image s(size, size);
    const uint32_t magenta = Image::argb(255, 0, 255, 255);
    const uint32_t black = Image::argb(0, 0, 0, 255);
    for (int y = 0; y < size; y += square) {
        for (int x = 0; x < size; x += square) s.fill(x, y, square, square, ((x + y) / square) % 2 == 0 ? magenta : black);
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
    std::string key = path.empty() ? "missing:" + fileName : path;
    auto found = s.byKey.find(key);
    if (found != s.byKey.end()) return found->second;

    Image pixels;
    std::string error;
    bool placeholder = path.empty() || !Image::load(path, pixels, error);
    if (placeholder) {
        if (s.reported.insert(fileName).second) {
            if (path.empty()) logWarning("Image '%s' not found; drawing a placeholder", fileName.c_str());
            else logWarning("Image '%s' cannot be read (%s); drawing a placeholder", path.c_str(), error.c_str());
        }
        pixels = makePlaceholder();
    }
    RefPtr<Texture> texture(new Texture(std::move(pixels), fileName, placeholder));
    s.byKey[key] = texture;
    return texture;
}

RefPtr<Texture> TextureCache::addPixels(Image pixels, const std::string& name) {
    return RefPtr<Texture>(new Texture(std::move(pixels), name, false));
}

void TextureCache::removeAll() {
    state().byKey.clear();
    state().reported.clear();
}

}  // namespace eng
