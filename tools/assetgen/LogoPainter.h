#pragma once

#include "Canvas.h"
#include "TextRenderer.h"

namespace assetgen {

// The game's title art: the word mark, the square app icon, and the moonlit backdrop the
// title screens stand their characters on.
class LogoPainter {
public:
    explicit LogoPainter(const TextRenderer& text) : text_(text) {}

    // "ZOMBIE" dripping over "DEFENCE", filling the box.
    void wordMark(Canvas& c, float x, float y, float w, float h) const;
    // The icon: a zombie's face in the cross-hairs on a night disc, the whole square.
    void appIcon(Canvas& c) const;
    // A moonlit sky over a dark skyline and a graveyard hill, the whole canvas.
    void backdrop(Canvas& c) const;

private:
    const TextRenderer& text_;
};

}  // namespace assetgen
