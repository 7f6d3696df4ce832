#pragma once
// Draws textured and coloured quads through SDL2's renderer API. The same class draws into a
// window and, headless, into an offscreen software surface.
#include <memory>
#include <string>

#include "eng/Geometry.h"

struct SDL_Renderer;

namespace eng {

class Texture;
class View;

class Renderer {
public:
    // Wraps an SDL renderer (not owned). designToPixels maps design units (y up) to the
    // renderer's pixels (y down).
    explicit Renderer(SDL_Renderer* sdl);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Design units (world, y up) to the pixels of a frame the view describes: the visible
    // origin lands on the bottom-left pixel corner.
    static AffineTransform designToPixelsFor(const View& view);

    void setDesignToPixels(const AffineTransform& t) { designToPixels_ = t; }
    // Pixels per design unit along x (the view's scale); labels render their text at it.
    float pixelScale() const;
    const AffineTransform& getDesignToPixels() const { return designToPixels_; }

    void clear(Color4B color);
    // The part src (texture pixels, origin top-left) of the texture, stretched over the
    // rectangle (0,0)-(size) of the space that `transform` maps to design units.
    void drawTexture(Texture* texture, const Rect& src, const Size& size,
                     const AffineTransform& transform, Color4B tint, bool flipX = false,
                     bool flipY = false);
    // A filled rectangle (0,0)-(size) in the space of `transform`.
    void fillRect(const Size& size, const AffineTransform& transform, Color4B color);
    // Clipping in design units (nested clips intersect); used by scroll views.
    void pushClip(const Rect& designRect);
    void popClip();
    void present();
    SDL_Renderer* sdl() const { return sdl_; }
    // Writes what has been drawn as a PNG; false (and a log line) on failure.
    bool saveScreenshot(const std::string& path);

    // Forgets the renderer-side copy of a texture that is going away (Texture's destructor
    // calls it). Copies of textures still alive are freed when their renderer goes.
    static void releaseTexture(Texture* texture);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    SDL_Renderer* sdl_;
    AffineTransform designToPixels_;
};

}  // namespace eng
