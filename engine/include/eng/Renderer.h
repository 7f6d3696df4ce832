#pragma once
// The renderer's front end: maps design units to pixels, keeps the clip stack and collects the
// frame's textured and coloured quads into a draw list that a backend (SDL's renderer, or
// WebGL in the browser) draws in batches. The same front end draws into a window and,
// headless, into an offscreen software surface.
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "eng/DrawList.h"
#include "eng/Geometry.h"
#include "eng/RenderBackend.h"

namespace eng {

class Texture;
class View;

class Renderer {
public:
    // What the frame drawn since the last clear() cost.
    struct Stats {
        int quads = 0;
        int batches = 0;
        int drawCalls = 0;  // the backend's own calls
        int culled = 0;     // quads wholly outside the frame or the clip
    };

    explicit Renderer(std::unique_ptr<RenderBackend> backend);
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
    // Nothing drawn leaves this rectangle of the surface (the letterboxed picture of a window);
    // without one the whole surface is drawn on. It outlives clear().
    void setSurfaceClip(std::optional<PixelRect> clip) { surfaceClip_ = clip; }
    // Clipping in design units (nested clips intersect); used by scroll views.
    void pushClip(const Rect& designRect);
    void popClip();
    // Lifts the surface clip (and any clip pushed before) until the matching popClip: what is
    // drawn meanwhile may cover the whole surface, margins beside the picture included.
    void pushWholeSurface();
    // Sends what has been queued to the backend; present() and saveScreenshot() do it first.
    void flush();
    void present();
    // Writes what has been drawn as a PNG; false (and a log line) on failure.
    bool saveScreenshot(const std::string& path);
    const Stats& stats() const { return stats_; }
    RenderBackend& backend() { return *backend_; }

    // Forgets the renderer-side copy of a texture that is going away (Texture's destructor
    // calls it). Copies of textures still alive are freed when their renderer goes.
    static void releaseTexture(Texture* texture);

private:
    // The backend's copy of the texture, made on first use; null when it cannot be made.
    void* handleFor(Texture* texture);
    // Queues the quad unless it lies wholly outside the frame or the clip.
    void queue(void* handle, const DrawQuad& quad);

    std::unique_ptr<RenderBackend> backend_;
    AffineTransform designToPixels_;
    std::vector<PixelRect> clips_;
    PixelRect frame_;  // the whole frame, read at each clear
    std::optional<PixelRect> surfaceClip_;
    DrawList list_;
    // Textures that hold a backend copy made by this renderer.
    std::unordered_set<Texture*> uploaded_;
    Stats stats_;
};

}  // namespace eng
