/*
 * Turns one manifest entry into a canvas through a single public call, with a private helper for
 * each family of picture that draws onto a canvas passed in by reference. The shape and logo
 * painters are built on the same text renderer that this class keeps, so lettering in all three
 * comes from one source.
 */
#pragma once

#include "Canvas.h"
#include "FigurePoser.h"
#include "ImageEntry.h"
#include "LogoPainter.h"
#include "ScenePainter.h"
#include "ShapePainter.h"
#include "TextRenderer.h"

namespace assetgen {

// Turns one image entry of the manifest into a picture, by its kind.
class ImagePainter {
public:
    // The poser lends the game's figures to the title pictures; it may be null.
    ImagePainter(const TextRenderer& text, const FigurePoser* poser) : text_(text), shapes_(text), logo_(text), poser_(poser) {}

    Canvas paint(const ImageEntry& entry) const;

private:
    void button(Canvas& c, const ImageEntry& s, Colour col) const;
    void panel(Canvas& c, const ImageEntry& s, Colour col) const;
    void popup(Canvas& c, const ImageEntry& s, Colour col) const;
    void resultEmblem(Canvas& c, const ImageEntry& s, Colour col) const;
    void frame(Canvas& c, const ImageEntry& s, Colour col) const;
    void weaponCard(Canvas& c, const ImageEntry& s, Colour col) const;
    void ammo(Canvas& c, const ImageEntry& s, Colour col) const;
    void packButton(Canvas& c, const ImageEntry& s, Colour col) const;
    void badge(Canvas& c, const ImageEntry& s, Colour col) const;
    void packFrame(Canvas& c, const ImageEntry& s, Colour col) const;
    void hud(Canvas& c, const ImageEntry& s, Colour col) const;
    void day(Canvas& c, const ImageEntry& s, Colour col) const;
    void home(Canvas& c) const;
    void cast(Canvas& c, const std::string& skeleton, const std::string& animation, float cx, float foot, float height) const;
    void label(Canvas& c, const std::string& text, float cx, float cy, float w, float h) const;

    // Held by reference, so the renderer must outlive this painter, and the class cannot be
    // copy-assigned.
    const TextRenderer& text_;
    ShapePainter shapes_;
    ScenePainter scenes_;
    LogoPainter logo_;
    // Borrowed, not owned. It is a pointer rather than a reference because null is allowed, so
    // test it before use.
    const FigurePoser* poser_;
};

}  // namespace assetgen
