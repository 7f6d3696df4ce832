#pragma once
// What the renderer's front end needs from a graphics API: textures made from images, a
// cleared frame, the frame's draw list drawn in order, and the picture shown or read back.
// The desktop and the headless runs use SDL's renderer (SdlRenderBackend); a browser build
// implements the same interface over WebGL.
#include <cstdint>
#include <vector>

#include "eng/DrawList.h"
#include "eng/Geometry.h"

namespace eng {

class Texture;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // False when the backend has nothing to draw into; the front end then draws nothing.
    virtual bool isReady() const = 0;
    // The backend's copy of the image (drawn with alpha blending and linear filtering); null,
    // after a log line, when it cannot be made.
    virtual void* createTexture(const Texture& texture) = 0;
    virtual void destroyTexture(void* handle) = 0;
    // Fills the whole frame, ignoring any clip.
    virtual void clear(Color4B color) = 0;
    // Draws the batches in order, each inside its clip, blending over what is there. Returns
    // the number of draw calls it took.
    virtual int draw(const DrawList& list) = 0;
    virtual void present() = 0;
    // The frame's size in pixels; 0 x 0 when there is none.
    virtual void outputSize(int& width, int& height) = 0;
    // The frame as rows of RGB bytes, top row first; false when there is none.
    virtual bool readPixels(std::vector<std::uint8_t>& rgb, int& width, int& height) = 0;
};

}  // namespace eng
