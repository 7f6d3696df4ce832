#pragma once
// The render backend over SDL's renderer API: the window's renderer on the desktop and the
// software renderer over an offscreen surface in headless runs.
#include <memory>

#include "eng/RenderBackend.h"

struct SDL_Renderer;

namespace eng {

class TurnedPictureCache;

class SdlRenderBackend : public RenderBackend {
public:
    // Wraps an SDL renderer (not owned; it may be null, and then nothing is drawn).
    explicit SdlRenderBackend(SDL_Renderer* sdl);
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
    void applyClip(bool clipped, const PixelRect& clip);
    void drawCopy(void* handle, const DrawQuad& quad);

    SDL_Renderer* sdl_;
    // With SDL's software renderer only: elsewhere turning a picture costs nothing.
    std::unique_ptr<TurnedPictureCache> turned_;
    bool clipped_ = false;
    PixelRect clip_;
};

}  // namespace eng
