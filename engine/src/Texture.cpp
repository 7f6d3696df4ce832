#include "eng/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <map>
#include <set>

#include "eng/Files.h"
#include "eng/Log.h"
#include "eng/Renderer.h"

namespace eng {

Texture::Texture(SDL_Surface* surface, std::string name, bool placeholder)
    : surface_(surface), name_(std::move(name)), placeholder_(placeholder) {}

Texture::~Texture() {
    Renderer::releaseTexture(this);
    if (surface_) SDL_FreeSurface(surface_);
}

Size Texture::getContentSize() const {
    return Size(static_cast<float>(getPixelsWide()), static_cast<float>(getPixelsHigh()));
}

int Texture::getPixelsWide() const { return surface_ ? surface_->w : 0; }
int Texture::getPixelsHigh() const { return surface_ ? surface_->h : 0; }

namespace {

// A magenta and black checkerboard: impossible to mistake for real art.
SDL_Surface* makePlaceholder() {
    const int size = Texture::PLACEHOLDER_SIZE;
    const int square = 8;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    Uint32 magenta = SDL_MapRGBA(s->format, 255, 0, 255, 255);
    Uint32 black = SDL_MapRGBA(s->format, 0, 0, 0, 255);
    for (int y = 0; y < size; y += square) {
        for (int x = 0; x < size; x += square) {
            SDL_Rect r{x, y, square, square};
            SDL_FillRect(s, &r, ((x + y) / square) % 2 == 0 ? magenta : black);
        }
    }
    return s;
}

// Decodes the file into our one pixel format; null when it cannot be read.
SDL_Surface* loadImage(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return converted;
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

    SDL_Surface* surface = path.empty() ? nullptr : loadImage(path);
    bool placeholder = surface == nullptr;
    if (placeholder) {
        if (s.reported.insert(fileName).second) {
            if (path.empty()) log("Image '%s' not found; drawing a placeholder", fileName.c_str());
            else log("Image '%s' cannot be read (%s); drawing a placeholder", path.c_str(), IMG_GetError());
        }
        surface = makePlaceholder();
    }
    RefPtr<Texture> texture(new Texture(surface, fileName, placeholder));
    s.byKey[key] = texture;
    return texture;
}

RefPtr<Texture> TextureCache::addSurface(SDL_Surface* surface, const std::string& name) {
    return RefPtr<Texture>(new Texture(surface, name, false));
}

void TextureCache::removeAll() {
    state().byKey.clear();
    state().reported.clear();
}

}  // namespace eng
