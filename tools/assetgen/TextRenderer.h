#pragma once

#include "Canvas.h"

#include <map>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace assetgen {

// Writes words onto canvases with one TrueType font, fitted into a box.
class TextRenderer {
public:
    explicit TextRenderer(std::string fontPath);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool ok() const;
    // Centres the text on (cx, cy), as large as fits maxWidth x maxHeight, with a dark outline.
    void draw(Canvas& canvas, const std::string& text, float cx, float cy, float maxWidth, float maxHeight,
              Colour fill, Colour outline) const;

private:
    TTF_Font* font(int pointSize) const;
    Canvas render(const std::string& text, int pointSize, Colour colour) const;

    std::string fontPath_;
    mutable std::map<int, TTF_Font*> fonts_;
};

}  // namespace assetgen
