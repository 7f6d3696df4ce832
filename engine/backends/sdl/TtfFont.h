#pragma once
// A font rasterised by SDL_ttf (FreeType): the desktop build's text.
#include "Font.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

class TtfFont : public Font {
public:
    // Takes ownership of the open font.
    explicit TtfFont(TTF_Font* font) : font_(font) {}
    ~TtfFont() override;
    TtfFont(const TtfFont&) = delete;
    TtfFont& operator=(const TtfFont&) = delete;

    int textWidth(const std::string& utf8) override;
    int height() const override;
    int lineSkip() const override;
    Image renderLine(const std::string& utf8, Color3B color) override;

private:
    TTF_Font* font_;
};

}  // namespace eng
