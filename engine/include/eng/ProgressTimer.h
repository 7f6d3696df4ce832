#pragma once
// Shows part of a sprite as a bar (or a radial sweep) according to a percentage.
#include "eng/Node.h"
#include "eng/Sprite.h"

namespace eng {

class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    static RefPtr<ProgressTimer> create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    // 0..100.
    virtual void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    // Bar: where the bar grows from, in the sprite's normalised space ((0, 0.5) grows from the left).
    void setMidpoint(const Vec2& midpoint) { midpoint_ = midpoint; }
    const Vec2& getMidpoint() const { return midpoint_; }
    // Bar: which axes the percentage shrinks ((1, 0) horizontal only, (0, 1) vertical only).
    void setBarChangeRate(const Vec2& rate) { barChangeRate_ = rate; }
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }
    Sprite* getSprite() const { return sprite_.get(); }

    // The visible part of the sprite in its own space for the current percentage (bar type).
    Rect visibleRect() const;

    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;
    void draw(Renderer& renderer, const AffineTransform& transform, float alpha) override;
    std::string describeImage() const override;

private:
    RefPtr<Sprite> sprite_;  // drawn by this node, not a child
    Type type_ = Type::Radial;
    float percentage_ = 0.f;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.f, 1.f};
    bool reverse_ = false;
};

}  // namespace eng
