#include "ImagePainter.h"

#include "GunPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace assetgen {

namespace {

const Colour kInk{30, 24, 20, 255};
const Colour kWhite{255, 255, 255, 255};

}  // namespace

void ImagePainter::label(Canvas& c, const std::string& text, float cx, float cy, float w, float h) const {
    text_.draw(c, text, cx, cy, w, h, kWhite, kInk);
}

Canvas ImagePainter::paint(const ImageEntry& s) const {
    if (s.padX > 0 || s.padY > 0 || s.padLeft > 0) {
        // The picture painted smaller, inside transparent margins.
        ImageEntry inner = s;
        inner.width = s.width - 2 * s.padX - s.padLeft;
        inner.height = s.height - 2 * s.padY;
        inner.padX = inner.padY = inner.padLeft = 0;
        Canvas padded(s.width, s.height);
        if (inner.width > 0 && inner.height > 0) padded.draw(paint(inner), s.padX + s.padLeft, s.padY);
        return padded;
    }
    Canvas c(s.width, s.height);
    const Colour col = Colour::fromHex(s.colour);
    const auto w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    const std::string& k = s.kind;
    if (k == "button" || k == "tab") {
        button(c, s, col);
    } else if (k == "packbutton") {
        packButton(c, s, col);
    } else if (k == "badge") {
        badge(c, s, col);
    } else if (k == "roundbutton" || k == "powerup" || k == "ring") {
        const float m = std::min(w, h);
        if (k == "ring") {
            c.ellipseOutline(w / 2, h / 2, m * 0.48f, m * 0.48f, m * 0.08f, col);
        } else {
            c.ellipse(w / 2, h / 2, m * 0.47f, m * 0.47f,
                      Paint::vertical(col.shade(0.4f), col.shade(-0.3f), 0, h));
            c.ellipseOutline(w / 2, h / 2, m * 0.47f, m * 0.47f, m * 0.05f, col.shade(-0.6f));
            if (k == "powerup") shapes_.draw(c, s.shape, w * 0.18f, h * 0.18f, w * 0.64f, h * 0.64f,
                                             s.shape == "cross" ? Colour{220, 40, 40, 255} : col.shade(0.15f));
        }
    } else if (k == "icon" || k == "level" || k == "gore" || k == "projectile") {
        shapes_.draw(c, s.shape, 0, 0, w, h, col, s.label);
    } else if (k == "gunicon") {
        if (s.opaque) c.rect(0, 0, w, h, Paint::vertical(col.shade(0.3f), col.shade(-0.4f), 0, h));
        else c.roundRect(2, 2, w - 4, h - 4, w * 0.15f, Paint::vertical(col.shade(0.4f), col.shade(-0.2f), 0, h));
        if (s.opaque) {
            // The battle's weapon slot: the game writes the ammunition count across the foot;
            // the gun fills the rest. No name: at a phone's size it could not be read, and the
            // gun's outline says which it is.
            const float gw = std::min(w * 0.84f, h * 0.5f * ShapePainter::gunAspect(s.gun)), gh = gw / ShapePainter::gunAspect(s.gun);
            shapes_.gun(c, s.gun, (w - gw) / 2, h * 0.36f - gh / 2, gw, gh, Colour{90, 95, 105, 255});
        } else {
            shapes_.gun(c, s.gun, w * 0.08f, h * 0.15f, w * 0.84f, h * 0.5f, Colour{90, 95, 105, 255});
            label(c, s.label, w / 2, h * 0.82f, w * 0.9f, h * 0.22f);
        }
    } else if (k == "portrait") {
        c.roundRect(2, 2, w - 4, h - 4, w * 0.15f, Paint::vertical(Colour{80, 90, 100, 255}, Colour{40, 45, 50, 255}, 0, h));
        c.roundRectOutline(2, 2, w - 4, h - 4, w * 0.15f, 3, col);
        // The face alone, as large as the frame allows: a name under it would be too small to read.
        shapes_.face(c, s.hero, w * 0.05f, h * 0.02f, w * 0.9f, h * 0.96f, col);
    } else if (k == "progress") {
        c.roundRect(1, 1, w - 2, h - 2, h / 2, Paint::vertical(col.shade(0.35f), col.shade(-0.3f), 0, h));
        if (!s.filled) c.roundRectOutline(0, 0, w, h, h / 2, std::max(1.5f, h * 0.12f), Colour{10, 10, 10, 255});
    } else if (k == "night") {
        scenes_.night(c, s.scene);
    } else if (k == "edgeshade") {
        // The shadow the battle lays over its margins; the game sets how dark.
        c.rect(0, 0, w, h, Paint::solid(col));
    } else if (k == "overlay") {
        c.rect(0, 0, w, h, Paint::vertical(col.withAlpha(150), col.withAlpha(90), 0, h));
    } else if (k == "shadow") {
        for (int i = 0; i < 6; ++i)
            c.ellipse(w / 2, h / 2, w * (0.5f - i * 0.05f), h * (0.5f - i * 0.05f),
                      Paint::solid(col.shade(-0.7f).withAlpha(40)));
    } else if (k == "rays") {
        for (int i = 0; i < 16; ++i) {
            const float a0 = i * std::numbers::pi_v<float> / 8, a1 = a0 + 0.12f;
            c.polygon({{w / 2, h / 2}, {w / 2 + w * 0.5f * std::cos(a0), h / 2 + h * 0.5f * std::sin(a0)},
                       {w / 2 + w * 0.5f * std::cos(a1), h / 2 + h * 0.5f * std::sin(a1)}},
                      Paint::solid(col.withAlpha(120)));
        }
        c.ellipse(w / 2, h / 2, w * 0.25f, h * 0.25f, Paint::solid(col.shade(0.5f).withAlpha(130)));
    } else if (k == "bubble" || k == "paper" || k == "message" || k == "plate" || k == "board" || k == "bar" ||
               k == "card" || k == "banner") {
        panel(c, s, col);
    } else if (k == "popup") {
        popup(c, s, col);
    } else if (k == "frame") {
        frame(c, s, col);
    } else if (k == "packframe") {
        packFrame(c, s, col);
    } else if (k == "weaponcard") {
        weaponCard(c, s, col);
    } else if (k == "ammo") {
        ammo(c, s, col);
    } else if (k == "hud") {
        hud(c, s, col);
    } else if (k == "day") {
        day(c, s, col);
    } else if (k == "freeze") {
        // An ice block with the frozen zombie's shape inside.
        c.roundRect(2, 2, w - 4, h - 4, w * 0.1f, Paint::vertical(col.withAlpha(230), col.shade(-0.25f).withAlpha(230), 0, h));
        c.ellipse(w / 2, h * 0.22f, w * 0.18f, w * 0.18f, Paint::solid(Colour{90, 130, 90, 150}));
        c.roundRect(w * 0.3f, h * 0.3f, w * 0.4f, h * 0.35f, w * 0.08f, Paint::solid(Colour{90, 110, 140, 150}));
        c.rect(w * 0.33f, h * 0.65f, w * 0.12f, h * 0.3f, Paint::solid(Colour{70, 90, 120, 150}));
        c.rect(w * 0.55f, h * 0.65f, w * 0.12f, h * 0.3f, Paint::solid(Colour{70, 90, 120, 150}));
        c.line({w * 0.15f, h * 0.1f}, {w * 0.35f, h * 0.3f}, 4, Colour{255, 255, 255, 170});
        c.line({w * 0.7f, h * 0.6f}, {w * 0.85f, h * 0.8f}, 4, Colour{255, 255, 255, 170});
        c.roundRectOutline(2, 2, w - 4, h - 4, w * 0.1f, 4, Colour{230, 250, 255, 255});
        label(c, s.label, w / 2, h * 0.5f, w * 0.9f, h * 0.1f);
    } else if (k == "appicon") {
        logo_.appIcon(c);
    } else if (k == "logo") {
        logo_.wordMark(c, 0, 0, w, h);
    } else if (k == "background" && s.scene == "home") {
        home(c);
    } else if (k == "background" && s.scene == "title") {
        // The home picture without its title and cast, for the margins of a wide window.
        logo_.backdrop(c);
    } else if (k == "background") {
        scenes_.paint(c, s.scene, col);
        if (s.caption) {
            c.rect(0, h * 0.78f, w, h * 0.22f, Paint::solid(Colour{0, 0, 0, 150}));
            label(c, s.label, w / 2, h * 0.89f, w * 0.9f, h * 0.18f);
            c.roundRectOutline(0, 0, w, h, 0, 5, Colour{110, 70, 30, 255});
        }
    } else {
        c.clear(col);
        label(c, s.label.empty() ? s.name : s.label, w / 2, h / 2, w * 0.9f, h * 0.5f);
    }
    return c;
}

// The title screen: the word mark over a moonlit graveyard, a commando on the left facing
// the zombies that come from the right. The play button sits left of the middle, the small
// buttons along the foot on the right, so the cast keeps to the sides.
void ImagePainter::home(Canvas& c) const {
    const auto w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    logo_.backdrop(c);
    // Below the band a wide phone crops off the top.
    logo_.wordMark(c, w * 0.28f, h * 0.1f, w * 0.44f, h * 0.27f);
    cast(c, "all_heroes_animation_american", "hero1_m15_stand", w * 0.13f, h * 0.86f, h * 0.5f);
    cast(c, "zombie_chain_giant", "walk", w * 0.86f, h * 0.8f, h * 0.56f);
    cast(c, "zombie_bandit", "walk", w * 0.68f, h * 0.8f, h * 0.44f);
}

void ImagePainter::cast(Canvas& c, const std::string& skeleton, const std::string& animation, float cx, float foot,
                        float height) const {
    const std::optional<Canvas> f = poser_ ? poser_->posed(skeleton, animation, static_cast<int>(height)) : std::nullopt;
    if (!f) return;
    c.ellipse(cx, foot, f->width() * 0.45f, height * 0.04f, Paint::solid(Colour{0, 0, 0, 120}));
    c.draw(*f, static_cast<int>(cx - f->width() / 2.0f), static_cast<int>(foot - height));
}

void ImagePainter::button(Canvas& c, const ImageEntry& s, Colour col) const {
    const auto w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    const Colour base = s.pressed ? col.shade(-0.3f) : col;
    const float r = h * 0.3f, border = std::max(2.0f, h * 0.06f);
    c.roundRect(0, 2, w, h - 2, r, Paint::solid(Colour{0, 0, 0, 110}));
    c.roundRect(0, 0, w, h - 3, r, Paint::vertical(base.shade(0.45f), base.shade(-0.25f), 0, h));
    c.roundRect(border * 2, border * 1.5f, w - border * 4, h * 0.35f, r * 0.6f, Paint::solid(Colour{255, 255, 255, 60}));
    c.roundRectOutline(0, 0, w, h - 3, r, border, base.shade(-0.6f));
    float textLeft = w * 0.08f;
    if (!s.shape.empty()) {
        shapes_.draw(c, s.shape, w * 0.06f, h * 0.2f, h * 0.55f, h * 0.55f,
                     s.shape == "gem" ? Colour{48, 208, 160, 255} : Colour{240, 192, 32, 255});
        textLeft = w * 0.06f + h * 0.6f;
    }
    const float textWidth = w * 0.92f - textLeft;
    label(c, s.label, textLeft + textWidth / 2, h * 0.47f, textWidth, h * 0.55f);
}

void ImagePainter::panel(Canvas& c, const ImageEntry& s, Colour col) const {
    const auto w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    const float r = std::min(w, h) * (s.kind == "paper" ? 0.05f : 0.2f);
    if (s.kind == "paper") {
        c.rect(0, 0, w, h, Paint::vertical(col, col.shade(-0.1f), 0, h));
        for (float y = h * 0.2f; y < h; y += h * 0.16f) c.rect(w * 0.05f, y, w * 0.9f, 1.5f, Paint::solid(Colour{150, 170, 200, 160}));
        c.roundRectOutline(0, 0, w, h, 0, 3, col.shade(-0.4f));
        return;
    }
    if (s.kind == "bubble") {
        // The game centres its words on the picture: the body is centred too, with an equal
        // margin above it to match the tail's below.
        c.polygon({{w * 0.1f, h * 0.84f}, {w * 0.25f, h * 0.84f}, {w * 0.05f, h}}, Paint::solid(col));
        c.roundRect(0, h * 0.1f, w, h * 0.8f, r, Paint::solid(col));
        c.roundRectOutline(0, h * 0.1f, w, h * 0.8f, r, 3, col.shade(-0.6f));
        return;
    }
    if (s.kind == "message") {
        label(c, s.label, w / 2, h / 2, w * 0.95f, h * 0.9f);
        text_.draw(c, s.label, w / 2, h / 2, w * 0.95f, h * 0.9f, col.shade(0.2f), kInk);
        return;
    }
    if (s.insetTop > 0.f || s.insetBottom > 0.f) {
        // Paint the board's body only; what the game tucks into the margins stays in sight.
        const float top = h * s.insetTop;
        ImageEntry body = s;
        body.insetTop = body.insetBottom = 0.f;
        body.height = std::max(1, static_cast<int>(std::lround(h * (1.f - s.insetTop - s.insetBottom))));
        Canvas inner(body.width, body.height);
        panel(inner, body, col);
        c.draw(inner, 0, static_cast<int>(std::lround(top)));
        return;
    }
    const bool opaque = s.opaque;
    if (opaque) c.rect(0, 0, w, h, Paint::vertical(col.shade(0.3f), col.shade(-0.4f), 0, h));
    else c.roundRect(0, 0, w, h, r, Paint::vertical(col.shade(0.25f).withAlpha(235), col.shade(-0.3f).withAlpha(235), 0, h));
    c.roundRectOutline(0, 0, w, h, opaque ? 0 : r, std::max(2.0f, std::min(w, h) * 0.05f), col.shade(-0.6f));
    if (s.kind == "board" || s.kind == "card")
        c.roundRectOutline(w * 0.02f, h * 0.02f, w * 0.96f, h * 0.96f, r * 0.8f, 3, Colour{230, 190, 90, 200});
    if (s.shape == "coin") shapes_.draw(c, "coin", h * 0.1f, h * 0.15f, h * 0.7f, h * 0.7f, Colour{240, 192, 32, 255});
    // A count's well in the right part, where the game writes a number beside a caption.
    if (s.shape == "well") c.roundRect(w * 0.57f, h * 0.16f, w * 0.34f, h * 0.68f, h * 0.2f, Paint::solid(Colour{0, 0, 0, 110}));
    if (s.kind == "card") {
        label(c, s.label, w / 2, h * 0.1f, w * 0.85f, h * 0.12f);
        c.rect(w * 0.08f, h * 0.2f, w * 0.84f, h * 0.45f, Paint::solid(Colour{0, 0, 0, 70}));
        // The description's box: the entries write it from 0.6 of the width, in black; it stops
        // short of the inner frame and above the foot, where the entry's marker may show.
        if (s.textPanel)
            c.roundRect(w * 0.59f, h * 0.2f, w * 0.38f, h * 0.5f, h * 0.04f, Paint::solid(col.shade(0.75f)));
    } else if (!s.label.empty()) {
        label(c, s.label, w / 2, h / 2, w * 0.9f, h * 0.7f);
    }
}

void ImagePainter::popup(Canvas& c, const ImageEntry& s, Colour col) const {
    const auto w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    const Colour wood{70, 50, 30, 255};
    if (s.opaque) c.rect(0, 0, w, h, Paint::solid(s.dim ? Colour{20, 20, 25, 255} : wood.shade(-0.3f)));
    // The full-screen result pictures: the battle places the stars round 0.63 of the width,
    // the buttons at 0.5-0.7 and their bottoms near the foot, so the board sits right of the
    // middle and reaches down to hold them (and stays inside a 4:3 screen's crop).
    const float bx = s.dim ? w * 0.33f : 0.0f, bw = s.dim ? w * 0.54f : w;
    const float by = s.dim ? h * 0.1f : 0.0f, bh = s.dim ? h * 0.87f : h;
    // A picture with no transparency cannot show rounded corners: whatever fills them shows as
    // dark squares over the dimmed screen behind, so a board that fills its picture is square.
    const float radius = s.opaque && !s.dim ? 0.0f : bh * 0.06f;
    c.roundRect(bx, by, bw, bh, radius, Paint::vertical(wood.shade(0.25f), wood.shade(-0.2f), by, by + bh));
    c.roundRectOutline(bx, by, bw, bh, radius, std::max(4.0f, bh * 0.02f), Colour{230, 180, 80, 255});
    // A board without a title of its own gets the game's: the two-button popups write it at
    // 0.83 of the height, so its plate sits there and the tray starts below it.
    const bool gameTitle = s.label.empty();
    const float plateY = by + bh * (gameTitle ? 0.09f : 0.03f), plateH = bh * (gameTitle ? 0.16f : 0.15f);
    const float plateX = bx + bw * (gameTitle ? 0.12f : 0.2f), plateW = bw * (gameTitle ? 0.76f : 0.6f);
    c.roundRect(plateX, plateY, plateW, plateH, bh * 0.05f, Paint::vertical(col.shade(0.3f), col.shade(-0.3f), plateY, plateY + plateH));
    label(c, s.label, bx + bw / 2, by + bh * 0.105f, bw * 0.55f, bh * 0.12f);
    // The tray holds the daily reward's row of seven days (spaced from 0.105 of the board's
    // width) and the two-button popups' messages, which run nearly the board's width; a
    // result picture's reaches down to its amounts and their captions, which the battle
    // places lower the wider the screen.
    const float trayY = by + bh * (gameTitle ? 0.28f : 0.22f);
    const float trayH = bh * (gameTitle ? 0.47f : s.dim ? 0.61f : 0.55f);
    const float trayInset = gameTitle ? 0.02f : 0.035f;
    c.roundRect(bx + bw * trayInset, trayY, bw * (1 - 2 * trayInset), trayH, bh * 0.04f,
                Paint::solid(Colour{0, 0, 0, 60}));
    if (s.dim && !s.shape.empty()) resultEmblem(c, s, col);
    if (!s.dim && s.shape == "coin") {
        // The gift itself, right of the button that the game sets at 0.4 of the width.
        const float size = bh * 0.12f;
        const Colour gold{240, 192, 32, 255};
        for (int row = 0; row < 3; ++row)
            for (int i = 0; i < 3 - row; ++i)
                shapes_.draw(c, "coin", bx + bw * 0.63f + (static_cast<float>(i) + 0.5f * static_cast<float>(row)) * size * 0.9f,
                             by + bh * 0.95f - size - static_cast<float>(row) * size * 0.6f, size, size, gold);
    }
}

void ImagePainter::resultEmblem(Canvas& c, const ImageEntry& s, Colour col) const {
    const auto w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    // The result's sign as a medal pinned to the board's top left corner, beside its title.
    const float cx = w * 0.37f, cy = h * 0.17f, r = h * 0.1f;
    c.glow(cx, cy, r * 1.5f, col.shade(0.3f).withAlpha(160));
    c.ellipse(cx, cy, r, r, Paint::vertical(col.shade(0.3f), col.shade(-0.35f), cy - r, cy + r));
    c.ellipseOutline(cx, cy, r, r, r * 0.08f, Colour{230, 180, 80, 255});
    const bool lost = s.shape == "skull";
    shapes_.draw(c, s.shape, cx - r * 0.7f, cy - r * 0.7f, r * 1.4f, r * 1.4f,
                 lost ? Colour{230, 224, 205, 255} : Colour{240, 192, 32, 255});
    if (!lost) return;
    // No stars earned: their places on the board stay as grey outlines.
    const float size = w * 0.05f;
    for (float x : {0.548f, 0.628f, 0.709f})
        shapes_.draw(c, "star", w * x - size / 2, h * 0.45f - size / 2, size, size, Colour{90, 80, 70, 255});
}

void ImagePainter::frame(Canvas& c, const ImageEntry& s, Colour col) const {
    const auto w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    const float t = s.border > 0 ? static_cast<float>(s.border) : std::max(4.0f, std::min(w, h) * 0.07f);
    const float r = std::min(w, h) * 0.15f;
    if (s.glow)
        for (int i = 0; i < 3; ++i) c.roundRectOutline(i * 2.0f, i * 2.0f, w - i * 4.0f, h - i * 4.0f, r, t, col.withAlpha(90));
    c.roundRectOutline(t, t, w - 2 * t, h - 2 * t, r, t, col);
    c.roundRectOutline(t, t, w - 2 * t, h - 2 * t, r, 2, col.shade(-0.6f));
    if (!s.label.empty()) {
        c.roundRect(2 * t, 2 * t, w - 4 * t, h - 4 * t, r, Paint::solid(Colour{0, 0, 0, 90}));
        label(c, s.label, w / 2, h / 2, w * 0.6f, h * 0.25f);
    }
}

void ImagePainter::weaponCard(Canvas& c, const ImageEntry& s, Colour col) const {
    const auto w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    c.roundRect(0, 0, w, h, w * 0.08f, Paint::vertical(col.shade(0.3f), col.shade(-0.4f), 0, h));
    c.roundRectOutline(0, 0, w, h, h * 0.11f, 5, Colour{230, 180, 80, 255});
    // The top line belongs to the game (ammunition count, tick) and to the armoury's hint
    // bubbles, the foot to its buttons: the gun and its name keep to the middle, the name
    // just above the buttons.
    const float wy = h * 0.2f, wh = h * 0.4f;
    c.roundRect(w * 0.06f, wy, w * 0.88f, wh, wh * 0.12f, Paint::vertical(Colour{0, 0, 0, 110}, Colour{0, 0, 0, 50}, wy, wy + wh));
    // At the gun's own proportions (a pistol is short, a rifle long) and larger the dearer it
    // is, lit from behind more warmly the higher it ranks, standing over its shadow.
    const int rank = GunPainter::rank(s.gun);
    const float gunHeight = h * (0.24f + 0.016f * static_cast<float>(rank));
    const float gunWidth = std::min(w * 0.84f, gunHeight * GunPainter::aspect(s.gun));
    const float cx = w / 2, cy = wy + wh / 2;
    c.glow(cx, cy, gunWidth * (0.45f + 0.05f * static_cast<float>(rank)),
           Colour{255, 214, 120, static_cast<std::uint8_t>(40 + 22 * rank)});
    c.ellipse(cx, wy + wh * 0.92f, gunWidth * 0.42f, wh * 0.05f, Paint::solid(Colour{0, 0, 0, 90}));
    shapes_.gun(c, s.gun, cx - gunWidth / 2, cy - gunHeight / 2, gunWidth, gunHeight, Colour{100, 105, 115, 255});
    label(c, s.label, w / 2, h * 0.66f, w * 0.6f, h * 0.12f);
}

void ImagePainter::ammo(Canvas& c, const ImageEntry& s, Colour col) const {
    const auto w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    // The picture is centred behind its pack frame and a little wider than it (the packs are
    // spaced by the picture's width), so everything stays in the frame's window: clear of its
    // line and above the band at its foot where the game writes the pack's size.
    const float wx = w * 0.14f, wy = h * 0.09f, ww = w * 0.72f, wh = h * 0.63f;
    // More bullets and more boxes for the bigger packs.
    const int bullets = 3 + 2 * s.packs;
    const float slot = ww / static_cast<float>(bullets);
    for (int i = 0; i < bullets; ++i)
        shapes_.draw(c, "bullet", wx + slot * (static_cast<float>(i) + 0.1f), wy, slot * 0.8f, wh * 0.44f,
                     Colour{224, 176, 64, 255});
    const int boxes = std::max(1, s.packs);
    const float gap = ww * 0.04f, bw = (ww - gap * static_cast<float>(boxes - 1)) / static_cast<float>(boxes);
    const float bh = wh * 0.46f, by = wy + wh - bh;
    for (int i = 0; i < boxes; ++i) {
        const float bx = wx + static_cast<float>(i) * (bw + gap);
        c.roundRect(bx, by, bw, bh, 6, Paint::vertical(Colour{110, 120, 70, 255}, Colour{70, 80, 40, 255}, by, by + bh));
        c.roundRectOutline(bx, by, bw, bh, 6, 3, Colour{40, 45, 20, 255});
        c.rect(bx + bw * 0.12f, by + bh * 0.38f, bw * 0.76f, bh * 0.2f, Paint::solid(col.shade(0.3f)));
    }
}

void ImagePainter::packButton(Canvas& c, const ImageEntry& s, Colour col) const {
    const auto w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    // The word in the left half and a sign in the right: the shop's fading notes start in the
    // middle of the pack's button and cover only the sign.
    if (s.label.empty()) {
        // A flash laid over a button of the same size: a tint its words show through.
        const float r = h * 0.3f;
        c.roundRect(0, 0, w, h - 3, r, Paint::solid(col.withAlpha(150)));
        c.roundRectOutline(0, 0, w, h - 3, r, std::max(2.0f, h * 0.06f), col.shade(-0.3f));
        return;
    }
    ImageEntry body = s;
    body.label.clear();
    body.shape.clear();
    button(c, body, col);
    label(c, s.label, w * 0.29f, h * 0.47f, w * 0.46f, h * 0.55f);
    if (!s.shape.empty())
        shapes_.draw(c, s.shape, w * 0.78f - h * 0.3f, h * 0.17f, h * 0.6f, h * 0.6f,
                     s.shape == "tick" ? kWhite : Colour{240, 192, 32, 255});
}

void ImagePainter::badge(Canvas& c, const ImageEntry& s, Colour col) const {
    const auto w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    const float r = std::min(w, h) * 0.22f;
    c.roundRect(2, 2, w - 4, h - 4, r, Paint::vertical(col.shade(0.2f).withAlpha(240), col.shade(-0.3f).withAlpha(240), 0, h));
    c.roundRectOutline(2, 2, w - 4, h - 4, r, std::max(2.0f, h * 0.05f), kWhite);
    // One line per line feed of the label, each as large as its share of the height allows.
    std::vector<std::string> lines;
    for (size_t from = 0;;) {
        const size_t to = s.label.find('\n', from);
        lines.push_back(s.label.substr(from, to == std::string::npos ? std::string::npos : to - from));
        if (to == std::string::npos) break;
        from = to + 1;
    }
    const float lineHeight = h * 0.78f / static_cast<float>(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        label(c, lines[i], w / 2, h * 0.11f + lineHeight * (static_cast<float>(i) + 0.5f), w * 0.84f, lineHeight);
}

void ImagePainter::packFrame(Canvas& c, const ImageEntry& s, Colour col) const {
    const auto w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    frame(c, s, col);
    // The band at the foot where the game writes the pack's size, centred at 0.6 of the
    // width: a bullet fills the band's left end so that the words sit in the band's middle.
    const float t = static_cast<float>(std::max(1, s.border));
    const float top = h * 0.8f, bottom = h - 2 * t;
    c.roundRect(2 * t, top, w - 4 * t, bottom - top, (bottom - top) * 0.3f, Paint::solid(Colour{20, 16, 10, 200}));
    shapes_.draw(c, "bullet_h", w * 0.07f, top + (bottom - top) * 0.2f, w * 0.14f, (bottom - top) * 0.6f,
                 Colour{224, 176, 64, 255});
}

void ImagePainter::hud(Canvas& c, const ImageEntry& s, Colour col) const {
    const auto w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    // The armoury's panel hides the wall behind it, or its lamp shows through an empty slot.
    const std::uint8_t alpha = s.slots ? 255 : 230;
    c.roundRect(0, 0, w, h, h * 0.2f, Paint::vertical(col.shade(0.25f).withAlpha(alpha), col.shade(-0.3f).withAlpha(alpha), 0, h));
    c.roundRectOutline(0, 0, w, h, h * 0.2f, 3, Colour{230, 180, 80, 255});
    if (s.slots) {
        // The armoury's upper panel: gold and gems at the left, the chosen kit in the middle.
        // The icons stand above their numbers, which the screen writes in the lower half.
        shapes_.draw(c, "coin", w * 0.10f - h * 0.2f, h * 0.05f, h * 0.4f, h * 0.4f, Colour{240, 192, 32, 255});
        shapes_.draw(c, "gem", w * 0.23f - h * 0.2f, h * 0.05f, h * 0.4f, h * 0.4f, Colour{48, 208, 160, 255});
        for (int i = 0; i < 3; ++i)
            c.roundRect(w * (0.31f + 0.124f * i), h * 0.12f, w * 0.1f, h * 0.76f, 8, Paint::solid(Colour{0, 0, 0, 80}));
        c.roundRect(w * 0.7f, h * 0.12f, w * 0.09f, h * 0.76f, 8, Paint::solid(Colour{0, 0, 0, 80}));
        return;
    }
    // The battle's top bar: portrait corner at the left, gold and gems icons before their numbers.
    c.roundRect(0, h * 0.3f, h * 0.7f, h * 0.7f, 8, Paint::solid(Colour{0, 0, 0, 80}));
    shapes_.draw(c, "coin", w * 0.3f, h * 0.12f, h * 0.2f, h * 0.2f, Colour{240, 192, 32, 255});
    shapes_.draw(c, "gem", w * 0.3f, h * 0.28f, h * 0.2f, h * 0.2f, Colour{48, 208, 160, 255});
}

void ImagePainter::day(Canvas& c, const ImageEntry& s, Colour col) const {
    const auto w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    c.roundRect(0, 0, w, h, w * 0.12f, Paint::vertical(col.shade(0.3f), col.shade(-0.3f), 0, h));
    c.roundRectOutline(0, 0, w, h, w * 0.12f, 4, s.pressed ? kWhite : col.shade(-0.6f));
    label(c, s.label, w / 2, h * 0.14f, w * 0.85f, h * 0.2f);
    // Every day pays gold, more the later it is: a taller heap of coins, the day's amount
    // written under it by the game (the foot of the picture stays clear for it).
    const int coins = std::clamp(s.day, 1, 7);
    const Colour gold{240, 192, 32, 255};
    // The heap keeps between the day's name at the top and the amount at the foot, however
    // many rows it has: four rows stand 1.96 coins high.
    const float size = std::min(w * 0.36f, h * 0.52f / 1.96f);
    const float baseY = h * 0.78f - size;
    for (int i = 0; i < coins; ++i) {
        const int row = i < 3 ? 0 : i < 5 ? 1 : i < 6 ? 2 : 3;
        const int inRow = i < 3 ? i : i < 5 ? i - 3 : 0;
        const int rowCount = row == 0 ? std::min(coins, 3) : row == 1 ? std::min(coins - 3, 2) : 1;
        const float x = w / 2 + (static_cast<float>(inRow) - (rowCount - 1) / 2.0f) * size * 0.8f - size / 2;
        const float y = baseY - static_cast<float>(row) * size * 0.32f;
        shapes_.draw(c, "coin", x, y, size, size, gold);
    }
}

}  // namespace assetgen
