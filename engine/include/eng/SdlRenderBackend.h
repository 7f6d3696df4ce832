#pragma once
// The render backend over SDL's renderer API: the window's renderer on the desktop and the
// software renderer over an offscreen surface in headless runs. With the software renderer the
// frame is drawn by our own blending: upright pictures plain, tinted or faded and solid fills to
// the byte as SDL would draw them, stretched, turned and skewed pictures sampled by our own
// spans; SDL draws only what goes into a frame whose pixels we cannot reach. A picture's pixels
// are then the texture's own, with no copy in SDL beside them, unless SDL must draw the picture
// itself.
#include <memory>

#include "eng/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;

namespace eng {

class QuadSampler;
class TurnedPictureCache;
class FrameBlitter;
class HiddenSpans;
struct PixelView;

class SdlRenderBackend : public RenderBackend {
public:
    // Wraps an SDL renderer (not owned; it may be null, and then nothing is drawn). `frame` is
    // the surface a software renderer was made for, when the caller made one (a window's
    // software renderer finds its own): plain copies are then blended into it directly.
    explicit SdlRenderBackend(SDL_Renderer* sdl, SDL_Surface* frame = nullptr);
    ~SdlRenderBackend() override;

    bool isReady() const override { return sdl_ != nullptr; }
    void* createTexture(const Texture& texture) override;
    void destroyTexture(void* handle) override;
    void clear(Color4B color) override;
    int draw(const DrawList& list) override;
    void present() override;
    void outputSize(int& width, int& height) override;
    bool readPixels(std::vector<std::uint8_t>& rgb, int& width, int& height) override;

private:
    struct Picture;
    // A quad that blends a kept part: the part, where it lands, and its number among the
    // draw's parts that may be covered (-1 when tinted); or that quads after it cover wholly.
    struct Planned {
        const void* part = nullptr;
        int x = 0, y = 0;
        int hidden = -1;
        bool covered = false;
    };
    void applyClip(bool clipped, const PixelRect& clip);
    void drawPicture(Picture& picture, const DrawQuad& quad, std::size_t index);
    void planParts(const DrawList& list);
    void drawPart(const Planned& plan, Color4B tint);
    void sdlCopy(SDL_Texture* texture, const DrawQuad& quad);
    void drawTriangles(void* handle, const DrawQuad& quad);
    // Blends a picture ourselves when we can reach the frame; false otherwise.
    bool blendItself(const PixelView& pixels, int srcX, int srcY, int srcW, int srcH, float x, float y, Color4B tint);
    // SDL's queued drawing lands before ours goes over it.
    void landQueued();
    // SDL's texture of a picture (made on first need in software).
    SDL_Texture* sdlTexture(void* handle);
    SDL_Texture* makeSdlTexture(const PixelView& pixels, const char* name);
    SDL_Surface* frameSurface() const;
    void startBlending();
    void clearNow();
    void clearAround(const DrawList& list);
    SDL_Rect solidCover(Picture& picture, const DrawQuad& quad);

    SDL_Renderer* sdl_;
    SDL_Surface* givenFrame_ = nullptr;
    bool software_ = false;
    // Our own blending (with the software renderer only) and whether this draw uses it.
    std::unique_ptr<FrameBlitter> blitter_;
    bool blending_ = false;
    // SDL has drawing queued that must land before we blend over it.
    bool queued_ = false;
    // Stretched, turned and skewed pictures, with our own blending only: the parts a frame
    // draws again and again made once, the rest sampled straight into the frame.
    std::unique_ptr<QuadSampler> sampler_;
    std::unique_ptr<TurnedPictureCache> turned_;
    std::unique_ptr<HiddenSpans> hidden_;
    std::vector<Planned> planned_;  // by quad, for the draw under way
    bool clipped_ = false;
    PixelRect clip_;
    // A clear asked for and not yet done (software only).
    bool clearPending_ = false;
    Color4B clearColour_;
};

}  // namespace eng
