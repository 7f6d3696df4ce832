#pragma once
// The run in a browser page: a frame per animation frame of the page with the real elapsed
// time (clamped after a stall; exactly FIXED_STEP per frame while a script drives the run, as
// in the window and headless), touches and the mouse as fingers, Esc, Backspace and the
// browser's back as the back key, a hidden page as the background, sound through OpenAL on
// Web Audio, and the message box drawn over the game, letterboxed into the canvas as the
// desktop window letterboxes; the platform side's notices go to the browser's console, never
// over the game. The page keeps the profile in the browser's storage (it is told of each
// commit by the program).
#include <functional>
#include <memory>
#include <string>

#include "eng/Runtime.h"

namespace eng {

class WebRuntime : public Runtime {
public:
    // Draws into the page's canvas (#canvas) of width x height pixels; null with the reason in
    // error when the browser gives no WebGL.
    static std::unique_ptr<WebRuntime> create(int width, int height, std::string& error);
    ~WebRuntime() override;
    WebRuntime(const WebRuntime&) = delete;
    WebRuntime& operator=(const WebRuntime&) = delete;

    // A scripted run may take this many fixed frames per animation frame of the page (drawing
    // only the last), so a long script replays faster than real time; 1 by default.
    void setStepsPerFrame(int steps);
    // A scripted run that reaches this run time goes on one fixed frame per animation frame,
    // so whatever the page is told next lands within a frame of that moment.
    void slowDownAt(double seconds);
    // Called once when the run is over, before the page stores the profile.
    void setOnFinished(std::function<void()> done) { onFinished_ = std::move(done); }
    // Starts the page's frame loop; returns at once, the browser calls the frames.
    void start();
    bool screenshot(const std::string& path) override;

    // From the page: the canvas's new size in pixels (the window turned or resized; the game's
    // picture keeps its launch size, letterboxed), the browser's back button, and the page
    // hidden or shown.
    void resizeSurface(int width, int height);
    void backKey();
    void pageHidden(bool hidden);
    // The page's turn prompt over the game (a phone held upright): the game is out of sight as
    // when the page is hidden. It comes back when neither holds.
    void pageCovered(bool covered);
    // Another tab takes the profile over: the game goes to the background and stands still for
    // good (the page stores the profile and shows why).
    void handOver();
    // The files the page fetched after the start (the music) are there now.
    void lateFilesArrived();
    // A finger (or the mouse) in canvas CSS pixels; kind 0 begins, 1 moves, 2 ends, 3 cancels.
    void finger(int kind, int id, double cssX, double cssY);

private:
    WebRuntime(int width, int height);
    void animationFrame();
    void step(double dt, bool draw);
    void fitPicture();
    // Background while the page is hidden or covered, foreground once it is neither.
    void followSight();
    void drawOverlays();
    void finish();
    static void frameCallback(void* self);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::function<void()> onFinished_;
};

}  // namespace eng
