#pragma once
// A decoded image in memory. Textures are shared through the cache by resolved file name.
#include <memory>
#include <string>

#include "eng/Geometry.h"
#include "eng/Image.h"
#include "eng/Ref.h"

namespace eng {

class Texture : public Ref {
public:
    // Size of the placeholder used for an image that cannot be found or read.
    static constexpr int PLACEHOLDER_SIZE = 64;

    Texture(Image pixels, std::string name, bool placeholder);
    ~Texture() override;

    const std::string& getName() const { return name_; }
    Size getContentSize() const;
    int getPixelsWide() const;
    int getPixelsHigh() const;
    bool isPlaceholder() const { return placeholder_; }
    const Image& getImage() const { return image_; }
    // Renderer-side copy, created lazily by the renderer that draws it.
    void* rendererHandle = nullptr;
    const void* rendererOwner = nullptr;

private:
    Image image_;
    std::string name_;
    bool placeholder_;
};

class TextureCache {
public:
    static TextureCache& getInstance();
    // Loads (or reuses) the image; a missing one is logged once and replaced by a
    // PLACEHOLDER_SIZE square placeholder, never null.
    RefPtr<Texture> addImage(const std::string& fileName);
    // Wraps pixels made in code (text, generated pictures) without caching them by name.
    RefPtr<Texture> addPixels(Image pixels, const std::string& name);
    void removeAll();
};

}  // namespace eng
