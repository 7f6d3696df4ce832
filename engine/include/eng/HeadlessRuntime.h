#pragma once
// The run without a window: fixed steps of exactly 1/60 s as fast as the machine goes (it
// never sleeps), scripted input, and pictures drawn by SDL's software renderer into an
// offscreen surface only when a screenshot asks for one. Needs no display.
#include <memory>
#include <string>

#include "eng/Runtime.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace eng {

class HeadlessRuntime : public Runtime {
public:
    // The offscreen picture has the screen's size in pixels.
    HeadlessRuntime(int width, int height);
    ~HeadlessRuntime() override;
    HeadlessRuntime(const HeadlessRuntime&) = delete;
    HeadlessRuntime& operator=(const HeadlessRuntime&) = delete;

    // One frame of FIXED_STEP (the director skips it while the game is in the background).
    void step();
    // Script commands due at time 0 run first; then frames, each followed by the commands
    // that have come due, until the run is finished.
    void run();
    // Draws the running scene into the offscreen picture as the screen would show it now.
    void drawFrame();
    bool screenshot(const std::string& path) override;
    Renderer& renderer() { return *renderer_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace eng
