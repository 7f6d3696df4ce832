#pragma once
// What the window and the headless runtimes share: the commands a script (or a test) gives,
// the script's clock, and when a run is over (quit, the time limit, or Director::end()).
#include <memory>
#include <optional>
#include <string>

#include "eng/Geometry.h"
#include "eng/InputScript.h"

namespace eng {

class InputRecorder;
class Renderer;

class Runtime {
public:
    // Every scripted frame is this long, in the window as headless, so the two replay alike.
    static constexpr double FIXED_STEP = 1.0 / 60.0;

    virtual ~Runtime();

    void setScript(InputScript script);
    bool hasScript() const { return script_.has_value(); }
    // The run ends once its time reaches this many seconds (0: no limit).
    void setMaxSeconds(double seconds) { maxSeconds_ = seconds; }

    // A touch that begins and ends at the same moment at a point of the visible area
    // (design units, origin at its bottom-left).
    void tap(Vec2 visiblePoint);
    // One finger pressed, slid and lifted apart (the mouse in a window), at points of the
    // visible area as tap takes them.
    void touchDown(Vec2 visiblePoint);
    void touchMove(Vec2 visiblePoint);
    void touchUp(Vec2 visiblePoint);
    void back();
    // Sets the game's clock to a Unix time (a recorded session's jumps of the wall clock).
    void setClock(double unixSeconds);
    // The app goes to the background / comes back (each at most once in a row).
    void background();
    void foreground();
    bool isInBackground() const { return inBackground_; }
    // Writes what the screen shows as a PNG.
    virtual bool screenshot(const std::string& path) = 0;
    bool dump(const std::string& path);
    void quit() { quit_ = true; }
    // The window's size in pixels, and full screen on or off (F11, Alt+Enter). A run without
    // a window has a screen of fixed size: it logs the command and goes on.
    virtual void resizeWindow(int width, int height);
    virtual void toggleFullScreen();

    // Every input from now on goes to the recorder too (null: none); it must outlive the run.
    void setRecorder(InputRecorder* recorder) { recorder_ = recorder; }
    // Writes the end of the session into the record.
    void recordEnd();

    bool isFinished() const;
    // Seconds of the run so far: frames times their steps, counted on while the game is in
    // the background (when the director's own time stands still).
    double runTime() const { return runTime_; }
    unsigned long frames() const { return frames_; }
    // Whether a screenshot or dump could not be written.
    bool hadOutputFailure() const { return outputFailed_; }

protected:
    Runtime() = default;
    // Books one frame of dt seconds (FIXED_STEP frames are counted exactly, not summed).
    void countFrame(double dt, bool fixed);
    // Runs every script command that is due by now, in order.
    void runDueCommands();
    // Writes an input to the recorder, if there is one, at the run's time now.
    void record(const std::string& command);
    // A resize the player made by hand, and full screen changed by the keys: the window is
    // already as asked, it is only recorded.
    void recordResize(int width, int height);
    void recordFullScreen();

private:
    void run(const InputScript::Command& command);

    std::optional<InputScript> script_;
    InputRecorder* recorder_ = nullptr;
    size_t next_ = 0;
    double maxSeconds_ = 0.0;
    double runTime_ = 0.0;
    unsigned long frames_ = 0;
    bool quit_ = false;
    bool inBackground_ = false;
    bool outputFailed_ = false;
};

}  // namespace eng
