#pragma once
// A decoded image in memory. Textures are shared through the cache by resolved file name.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "eng/Geometry.h"
#include "eng/Image.h"
#include "eng/Ref.h"

namespace eng {

class Texture : public Ref {
public:
    // Size of the placeholder used for an image that cannot be found or read.
    static constexpr int PLACEHOLDER_SIZE = 64;

    Texture(Image pixels, std::string name, bool placeholder);
    // A picture file whose size is known from its header: its pixels are decoded the first
    // time they are asked for (a headless run that draws nothing never decodes them).
    Texture(std::string path, int width, int height, std::string name);
    ~Texture() override;

    const std::string& getName() const { return name_; }
    Size getContentSize() const;
    int getPixelsWide() const;
    int getPixelsHigh() const;
    bool isPlaceholder() const { return placeholder_; }
    const Image& getImage() const;
    // The pixels decoded so far: none while a picture file waits for its first draw.
    size_t decodedBytes() const;
    // Renderer-side copy, created lazily by the renderer that draws it.
    void* rendererHandle = nullptr;
    const void* rendererOwner = nullptr;

private:
    void decode() const;

    // Decoded on first use when path_ is set.
    mutable Image image_;
    mutable std::string path_;
    std::string name_;
    mutable bool placeholder_;
    int width_, height_;
};

class TextureCache {
public:
    static TextureCache& getInstance();
    // Loads (or reuses) the image; a missing one is logged once and replaced by a
    // PLACEHOLDER_SIZE square placeholder, never null.
    RefPtr<Texture> addImage(const std::string& fileName);
    // Wraps pixels made in code (text, generated pictures) without caching them by name.
    RefPtr<Texture> addPixels(Image pixels, const std::string& name);
    // Forgets every picture nothing but the cache holds (no node draws it any more), with its
    // decoded pixels; one asked for again is read from its file again. Returns how many went.
    size_t removeUnused();
    // The same for the pictures given only (a layer's own, as it goes), once the caller's
    // references to them are dropped here: the cache's other pictures stay, held or not.
    size_t removeUnused(std::vector<RefPtr<Texture>> among);
    void removeAll();
};

}  // namespace eng
