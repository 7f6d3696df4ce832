#pragma once
// An image on the screen; its content size is the texture's size (or the sub-rectangle's).
#include <string>

#include "eng/Node.h"
#include "eng/Texture.h"

namespace eng {

class Sprite : public Node {
public:
    // A missing image gives a placeholder sprite of Texture::PLACEHOLDER_SIZE, never null.
    static RefPtr<Sprite> create(const std::string& fileName);
    static RefPtr<Sprite> create(const std::string& fileName, const Rect& rect);
    static RefPtr<Sprite> createWithTexture(Texture* texture);
    // An empty sprite (no texture, zero size) that draws nothing itself.
    static RefPtr<Sprite> create();

    bool init() override;
    virtual bool initWithFile(const std::string& fileName);
    virtual bool initWithTexture(Texture* texture);
    virtual bool initWithTexture(Texture* texture, const Rect& rect);

    // Swaps the picture; the content size follows the new texture.
    void setTexture(const std::string& fileName);
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }
    // The file name the sprite was made from (as the game named it).
    const std::string& getFileName() const { return fileName_; }
    // The part of the texture shown, in texture pixels (origin top-left of the image).
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void draw(Renderer& renderer, const AffineTransform& transform, float alpha) override;
    std::string describeImage() const override { return fileName_; }

private:
    RefPtr<Texture> texture_;
    std::string fileName_;
    Rect textureRect_;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace eng
