/*
 * Drives a run: counts time by frames, carries out script commands as they fall due, and passes
 * touches, the back key, clock changes and background switches on to the director, clock and
 * application. The input methods write themselves to the recorder, when there is one, before they
 * act, so a replayed script is recorded like live play. The run time ties it together, as it
 * stamps the records, decides which commands are due and ends the run at its limit.
 */
#include "eng/Runtime.h"

#include <cstdio>

#include "eng/Application.h"
#include "eng/Clock.h"
#include "eng/Director.h"
#include "eng/InputRecorder.h"
#include "eng/Log.h"
#include "eng/SceneDump.h"
#include "eng/Touch.h"

namespace eng {

namespace {
// Scripted taps use their own finger id so they never mix with a pressed finger's.
constexpr int SCRIPT_TOUCH_ID = 1000;
// The one finger that is pressed, slid and lifted apart: the window's mouse, or its record.
constexpr int PRESSED_TOUCH_ID = 0;

// Gives the words in the form the script parser expects, so "down 12.5 300" can be read back.
std::string pointWords(const char* command, Vec2 p) {
    return std::string(command) + " " + InputRecorder::formatCoordinate(p.x) + " " + InputRecorder::formatCoordinate(p.y);
}
// Slack for comparing a command's time with a frame's time.
constexpr double TIME_EPSILON = 1e-9;
}  // namespace

Runtime::~Runtime() = default;

void Runtime::setScript(InputScript script) {
    script_ = std::move(script);
    next_ = 0;
}

// The point is recorded as given, relative to the visible area; the origin is added only for the
// dispatcher, and a replay adds it again. Began and ended follow at once at one point, so no frame
// passes between them.
void Runtime::tap(Vec2 visiblePoint) {
    record(pointWords("tap", visiblePoint));
    Director& director = Director::getInstance();
    Vec2 world = visiblePoint + director.getVisibleOrigin();
    director.getTouchDispatcher().touchBegan(SCRIPT_TOUCH_ID, world);
    director.getTouchDispatcher().touchEnded(SCRIPT_TOUCH_ID, world);
}

void Runtime::touchDown(Vec2 visiblePoint) {
    record(pointWords("down", visiblePoint));
    Director& director = Director::getInstance();
    director.getTouchDispatcher().touchBegan(PRESSED_TOUCH_ID, visiblePoint + director.getVisibleOrigin());
}

void Runtime::touchMove(Vec2 visiblePoint) {
    record(pointWords("move", visiblePoint));
    Director& director = Director::getInstance();
    director.getTouchDispatcher().touchMoved(PRESSED_TOUCH_ID, visiblePoint + director.getVisibleOrigin());
}

void Runtime::touchUp(Vec2 visiblePoint) {
    record(pointWords("up", visiblePoint));
    Director& director = Director::getInstance();
    director.getTouchDispatcher().touchEnded(PRESSED_TOUCH_ID, visiblePoint + director.getVisibleOrigin());
}

void Runtime::back() {
    record("back");
    Director::getInstance().dispatchBackKey();
}

void Runtime::setClock(double unixSeconds) {
    char text[48];
    // Fixed notation with six decimals keeps large values out of exponent form and holds fractions
    // of a second to the microsecond.
    std::snprintf(text, sizeof text, "clock %.6f", unixSeconds);
    record(text);
    Clock::getInstance().setNow(unixSeconds);
}

void Runtime::record(const std::string& command) {
    if (recorder_) recorder_->record(runTime_, command);
}

void Runtime::recordResize(int width, int height) { record("resize " + std::to_string(width) + " " + std::to_string(height)); }

void Runtime::recordFullScreen() { record("fullscreen"); }

// Ends the record with a quit at the current run time, so that a replay stops where the session
// did.
void Runtime::recordEnd() { record("quit"); }

void Runtime::background() {
    // A repeated call is neither recorded nor passed on, so the application sees background and
    // foreground strictly in turn.
    if (inBackground_) return;
    record("background");
    inBackground_ = true;
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void Runtime::foreground() {
    if (!inBackground_) return;
    record("foreground");
    inBackground_ = false;
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

bool Runtime::dump(const std::string& path) {
    bool ok = SceneDump::write(path);
    // Once set, the flag stays set: a later dump that succeeds does not hide an earlier failure.
    outputFailed_ = outputFailed_ || !ok;
    return ok;
}

void Runtime::resizeWindow(int width, int height) { log("No window to resize to %dx%d; the screen keeps its size", width, height); }

void Runtime::toggleFullScreen() { log("No window to show full screen; the screen keeps its size"); }

bool Runtime::isFinished() const {
    if (quit_ || Director::getInstance().isEnding()) return true;
    // A limit of zero or less means no limit. The slack lets the run end on the frame that reaches
    // the limit even if rounding leaves its time a hair short.
    return maxSeconds_ > 0.0 && runTime_ + TIME_EPSILON >= maxSeconds_;
}

void Runtime::countFrame(double dt, bool fixed) {
    ++frames_;
    // Fixed steps are multiplied out from the frame count instead of summed, so rounding errors do
    // not pile up over a long run and equal frame counts give equal times; dt is ignored then.
    runTime_ = fixed ? static_cast<double>(frames_) * FIXED_STEP : runTime_ + dt;
}

void Runtime::runDueCommands() {
    if (!script_) return;
    const auto& commands = script_->commands();
    // Relies on the commands being sorted by time, as InputScript::parse() leaves them; those with
    // equal times run in file order. Several may run in one call, but a quit stops the loop and
    // leaves the rest undone.
    while (next_ < commands.size() && commands[next_].time <= runTime_ + TIME_EPSILON && !quit_) {
        run(commands[next_++]);
    }
}

void Runtime::run(const InputScript::Command& command) {
    switch (command.kind) {
        case InputScript::Kind::Tap: tap(Vec2(command.x, command.y)); break;
        case InputScript::Kind::TouchDown: touchDown(Vec2(command.x, command.y)); break;
        case InputScript::Kind::TouchMove: touchMove(Vec2(command.x, command.y)); break;
        case InputScript::Kind::TouchUp: touchUp(Vec2(command.x, command.y)); break;
        case InputScript::Kind::SetClock: setClock(command.clock); break;
        case InputScript::Kind::Back: back(); break;
        case InputScript::Kind::Background: background(); break;
        case InputScript::Kind::Foreground: foreground(); break;
        // The screenshot stands on the left of the || so that it is taken even after an earlier
        // output has failed.
        case InputScript::Kind::Screenshot: outputFailed_ = !screenshot(command.file) || outputFailed_; break;
        case InputScript::Kind::Dump: dump(command.file); break;
        case InputScript::Kind::Quit: quit(); break;
        case InputScript::Kind::Resize:
            // Recorded here because resizeWindow() does not do it. The casts are exact, as the
            // parser admits only whole sizes from 1 to 16384.
            recordResize(static_cast<int>(command.x), static_cast<int>(command.y));
            resizeWindow(static_cast<int>(command.x), static_cast<int>(command.y));
            break;
        case InputScript::Kind::FullScreen:
            recordFullScreen();
            toggleFullScreen();
            break;
    }
}

}  // namespace eng
