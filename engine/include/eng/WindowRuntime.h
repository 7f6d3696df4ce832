#pragma once
// The run in an SDL2 window: frames at the director's interval with the real elapsed time
// (clamped after a stall; exactly FIXED_STEP per frame while a script drives the run, so it
// replays the headless run), the left mouse button as one finger, Esc and Backspace as the
// back key, minimising or leaving the window as going to the background, sound through
// SDL2_mixer, and the message box and notices drawn over the game.
#include <memory>
#include <string>

#include "eng/Runtime.h"

namespace eng {

class WindowRuntime : public Runtime {
public:
    // Opens the window (width x height pixels); null with the reason in error when it cannot.
    static std::unique_ptr<WindowRuntime> create(int width, int height, std::string& error);
    ~WindowRuntime() override;
    WindowRuntime(const WindowRuntime&) = delete;
    WindowRuntime& operator=(const WindowRuntime&) = delete;

    // Frames until the window is closed or the run is finished.
    void run();
    // Reads back what the window shows now.
    bool screenshot(const std::string& path) override;

private:
    WindowRuntime();
    void pollEvents();
    void handleMouse(int kind, int x, int y);
    void frame(double dt, double realSeconds);
    void drawFrame();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
