#pragma once
// The run in an SDL2 window: frames at the director's interval with the real elapsed time
// (clamped after a stall; exactly FIXED_STEP per frame while a script drives the run, so it
// replays the headless run), the left mouse button as one finger, Esc and Backspace as the
// back key, F11 and Alt+Enter for full screen, minimising or leaving the window as going to
// the background, sound through SDL2_mixer, and the message box and notices drawn over the
// game. The window can be resized: the game keeps the screen size it was launched with and
// shows it letterboxed and centred, mouse clicks mapped back through the same transform.
// Where OpenGL is itself a software rasteriser the game draws in software straight into the
// window's own framebuffer (shared memory under X): drawing the frame into a texture and
// having a software GL show it costs several times the frame.
#include <memory>
#include <string>

#include "eng/Runtime.h"

struct SDL_Keysym;

namespace eng {

class WindowRuntime : public Runtime {
public:
    // How the window draws: Auto takes software where OpenGL is software (or missing) and the
    // accelerated renderer where there is a real GPU.
    enum class RendererChoice { Auto, Software, Gpu };
    // "auto", "software" or "gpu"; false for anything else.
    static bool parseRendererChoice(const std::string& text, RendererChoice& out);

    // Opens the window (width x height pixels); null with the reason in error when it cannot.
    // The log says which renderer was chosen and why.
    static std::unique_ptr<WindowRuntime> create(int width, int height, std::string& error,
                                                 RendererChoice choice = RendererChoice::Auto);
    // True when the window draws in software into its own framebuffer.
    bool drawsInSoftware() const;
    ~WindowRuntime() override;
    WindowRuntime(const WindowRuntime&) = delete;
    WindowRuntime& operator=(const WindowRuntime&) = delete;

    // Frames until the window is closed or the run is finished.
    void run();
    // Reads back what the window shows now.
    bool screenshot(const std::string& path) override;
    void resizeWindow(int width, int height) override;
    void toggleFullScreen() override;
    // Keeps a game clock that runs with the frames within a second of the wall clock, each
    // correction an input of the run (so a recorded session replays with the same times).
    void followWallClock(bool follow);

private:
    WindowRuntime();
    void pollEvents();
    void handleMouse(int kind, int x, int y);
    void handleKey(const SDL_Keysym& key);
    Vec2 toSurfacePixels(int x, int y) const;
    // Letterboxes the game's screen into the window as it is sized now.
    void fitPicture();
    void frame(double dt, double realSeconds);
    void catchUpWithWallClock();
    void windowSizeChanged(int width, int height);
    void drawFrame();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
