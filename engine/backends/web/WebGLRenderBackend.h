#pragma once
// The render backend of the browser build: the draw list as textured triangles through
// WebGL 1 (OpenGL ES 2) into the page's canvas, blended and clipped as SDL's renderer does so
// that a page and a desktop run of one script look alike.
#include <vector>

#include "eng/RenderBackend.h"

namespace eng {

class WebGLRenderBackend : public RenderBackend {
public:
    // Draws with the WebGL context current on this thread; width and height are the canvas's
    // pixels.
    WebGLRenderBackend(int width, int height);
    ~WebGLRenderBackend() override;
    WebGLRenderBackend(const WebGLRenderBackend&) = delete;
    WebGLRenderBackend& operator=(const WebGLRenderBackend&) = delete;

    // The canvas changed size.
    void resize(int width, int height);

    bool isReady() const override { return program_ != 0; }
    void* createTexture(const Texture& texture) override;
    void destroyTexture(void* handle) override;
    void clear(Color4B color) override;
    int draw(const DrawList& list) override;
    void present() override;
    void outputSize(int& width, int& height) override;
    bool readPixels(std::vector<std::uint8_t>& rgb, int& width, int& height) override;

private:
    struct Vertex {
        float x, y;  // canvas pixels, y down
        float u, v;
        std::uint8_t r, g, b, a;
    };
    void applyClip(bool clipped, const PixelRect& clip);
    // Textures whose every pixel is opaque, by GL name: drawn at full opacity they need no blend.
    void markOpaque(unsigned id, bool opaque);
    bool isOpaque(unsigned id) const;

    int width_, height_;
    unsigned program_ = 0, buffer_ = 0, white_ = 0;
    int canvasSize_ = -1;
    std::vector<Vertex> vertices_;
    std::vector<bool> opaque_;
    std::vector<bool> batchOpaque_;  // this list's batches: opaque pictures at full opacity
};

}  // namespace eng
