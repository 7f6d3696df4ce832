/*
 * Runs the game without a window, in fixed time steps, with an SDL surface in memory as its
 * picture. run alternates the script commands that are due with step, which advances the Director
 * and the frame count; screenshot draws the current scene through drawFrame before saving it. The
 * surface and its software renderer are owned here, while the Renderer's backend works on the same
 * two pointers.
 */
#include "eng/HeadlessRuntime.h"

#include <SDL.h>

#include "eng/Director.h"
#include "eng/Letterbox.h"
#include "eng/Log.h"
#include "eng/Renderer.h"
#include "eng/SdlRenderBackend.h"

namespace eng {

HeadlessRuntime::HeadlessRuntime(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) logError("Headless: no offscreen picture of %dx%d: %s", width, height, SDL_GetError());
    renderer_ = std::make_unique<Renderer>(std::make_unique<SdlRenderBackend>(sdl_, surface_));
}

HeadlessRuntime::~HeadlessRuntime() {
    // The order matters: the Renderer's backend was given both SDL pointers, and the SDL renderer
    // draws into the surface, so the surface goes last.
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

void HeadlessRuntime::step() {
    Director::getInstance().mainLoop(static_cast<float>(FIXED_STEP), nullptr);
    countFrame(FIXED_STEP, true);
}

void HeadlessRuntime::run() {
    // Lets commands at time 0 act before the first step.
    runDueCommands();
    while (!isFinished()) {
        step();
        runDueCommands();
    }
}

void HeadlessRuntime::drawFrame() {
    Director& director = Director::getInstance();
    if (director.hasOpenGLView() && surface_) {
        // The game's picture may be narrower than the offscreen one: fitted and centred as a
        // window fits it, with nothing drawn into the bars.
        const View& view = *director.getOpenGLView();
        Letterbox letterbox(view.getFrameSize(), Size(static_cast<float>(surface_->w), static_cast<float>(surface_->h)));
        renderer_->setDesignToPixels(letterbox.designToSurface(view));
        renderer_->setSurfaceClip(letterbox.clip());
    }
    director.drawScene(*renderer_);
}

bool HeadlessRuntime::screenshot(const std::string& path) {
    drawFrame();
    return renderer_->saveScreenshot(path);
}

}  // namespace eng
