#pragma once
// Text in a TrueType font. Measured by the same font code headless and in a window, so layout
// and dumps agree between the two.
#include <string>

#include "eng/Node.h"
#include "eng/Texture.h"

namespace eng {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    // fontFile is looked up through the asset search paths; when it is missing the engine's
    // fallback font stands in (logged once). A zero dimensions box means one line sized to
    // the text; otherwise the text wraps at the box width and is aligned inside the box.
    static RefPtr<Label> createWithTTF(const std::string& text, const std::string& fontFile,
                                       float fontSize, const Size& dimensions = Size(),
                                       TextHAlignment hAlign = TextHAlignment::Center,
                                       TextVAlignment vAlign = TextVAlignment::Top);
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                     const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign);
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    float getFontSize() const { return fontSize_; }
    const std::string& getFontFile() const { return fontFile_; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment a);
    void setVerticalAlignment(TextVAlignment a);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    // Outline of the given colour and width in points around every glyph.
    void enableStroke(const Color3B& color, float size);
    void disableStroke();
    // A copy of the text behind it, offset (x right, y up), with its own opacity and blur.
    void enableShadow(const Vec2& offset, uint8_t opacity, float blur);
    void disableShadow();

    bool hasStroke() const { return stroke_; }
    const Color3B& getStrokeColor() const { return strokeColor_; }
    float getStrokeSize() const { return strokeSize_; }

    // Where the text lies, for dumps and the layout check. Design units, content space.
    struct TextLayout {
        Rect ink;                  // the lines' extent, stroke and shadow left out
        int lines = 0;             // lines drawn
        int paragraphs = 0;        // lines the text asks for with its line feeds
        float oneLineWidth = 0.f;  // the widest paragraph set on one line
        bool wordBroken = false;   // a word was split between two lines
    };
    TextLayout textLayout() const;

    void setColor(const Color3B& color) override;
    void draw(Renderer& renderer, const AffineTransform& transform, float alpha) override;
    std::string describeText() const override { return text_; }

private:
    void relayout();
    // Draws the text into a texture at `scale` pixels per design unit.
    void renderTexture(float scale);

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12.f;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Center;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    bool stroke_ = false;
    Color3B strokeColor_;
    float strokeSize_ = 0.f;
    bool shadow_ = false;
    Vec2 shadowOffset_;
    uint8_t shadowOpacity_ = 0;
    float shadowBlur_ = 0.f;
    RefPtr<Texture> rendered_;  // rebuilt when text, font, box or style changes
    bool dirty_ = true;
    float renderedScale_ = 0.f;
    Vec2 textureOrigin_;  // where the texture sits relative to the content's bottom-left
    Size textureSize_;    // in design units (the texture holds stroke and shadow too)
};

}  // namespace eng
