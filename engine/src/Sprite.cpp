/*
 * Draws a rectangle of a texture over the node's content size, tinted with its colour. The setups
 * that take a file or texture end in initWithTexture with a rectangle, which runs init and then
 * sets rectangle and size together. File names go through TextureCache, so sprites of one file
 * share a texture. A sprite without a texture is valid and draws nothing.
 */
#include "eng/Sprite.h"

#include <cmath>

#include "eng/Renderer.h"

namespace eng {

RefPtr<Sprite> Sprite::create(const std::string& fileName) {
    RefPtr<Sprite> sprite(new Sprite());
    if (!sprite->initWithFile(fileName)) return nullptr;
    return sprite;
}

RefPtr<Sprite> Sprite::create(const std::string& fileName, const Rect& rect) {
    RefPtr<Sprite> sprite(new Sprite());
    // Set first, because initWithTexture takes over the texture's own name only while fileName_ is
    // empty.
    sprite->fileName_ = fileName;
    if (!sprite->initWithTexture(TextureCache::getInstance().addImage(fileName).get(), rect)) return nullptr;
    return sprite;
}

RefPtr<Sprite> Sprite::createWithTexture(Texture* texture) {
    RefPtr<Sprite> sprite(new Sprite());
    if (!sprite->initWithTexture(texture)) return nullptr;
    return sprite;
}

RefPtr<Sprite> Sprite::create() {
    RefPtr<Sprite> sprite(new Sprite());
    if (!sprite->init()) return nullptr;
    return sprite;
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& fileName) {
    fileName_ = fileName;
    return initWithTexture(TextureCache::getInstance().addImage(fileName).get());
}

bool Sprite::initWithTexture(Texture* texture) {
    Rect full = texture ? Rect(Vec2(), texture->getContentSize()) : Rect();
    return initWithTexture(texture, full);
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    if (!init()) return false;
    texture_ = RefPtr<Texture>(texture);
    if (texture && fileName_.empty()) fileName_ = texture->getName();
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(const std::string& fileName) {
    fileName_ = fileName;
    setTexture(TextureCache::getInstance().addImage(fileName).get());
}

// Goes back to the whole texture, so a rectangle chosen earlier is lost; null gives an empty one.
void Sprite::setTexture(Texture* texture) {
    texture_ = RefPtr<Texture>(texture);
    setTextureRect(texture ? Rect(Vec2(), texture->getContentSize()) : Rect());
}

// Also resets the content size. Setting another size afterwards stretches the picture, as draw
// passes rectangle and size separately.
void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform, float alpha) {
    if (!texture_) return;
    // alpha already holds this node's own opacity.
    auto a = static_cast<uint8_t>(std::lround(std::fmin(1.f, std::fmax(0.f, alpha)) * 255.f));
    renderer.drawTexture(texture_.get(), textureRect_, getContentSize(), transform, Color4B(getColor(), a),
                         flippedX_, flippedY_);
}

}  // namespace eng
