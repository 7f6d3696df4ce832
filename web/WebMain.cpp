// zombie-defence in a browser page. The page (index.html and its loader) reads the profile
// from the browser's storage into /profile, writes a script it was given to /input/script.txt
// and passes the options of its address as the command line: the same --seed, --clock,
// --script and --window as the desktop program, so a scripted page run replays the headless
// run. The page stores the profile back after each commit the game makes, and tells the game
// when the browser's storage refuses it.
#include <emscripten.h>

#include <cstdlib>
#include <iostream>
#include <memory>

#include "ProgramOptions.h"
#include "app/AppEntry.h"
#include "eng/Clock.h"
#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/InputScript.h"
#include "eng/Log.h"
#include "eng/Random.h"
#include "eng/SceneRegistry.h"
#include "eng/Settings.h"
#include "eng/WebRuntime.h"
#include "platform/DesktopPlatform.h"

namespace {

const char* const PROFILE = "/profile/profile.db";
constexpr int BAD_INPUT = 2;

// Lives as long as the page: the browser calls its frames after main returns.
std::unique_ptr<eng::WebRuntime> runtime;

void setUpClockAndSeed(const ProgramOptions& options) {
    eng::Clock& clock = eng::Clock::getInstance();
    if (options.clock) clock.useFixedStart(*options.clock);
    else clock.useRealTime();
    uint64_t seed = options.seed ? *options.seed : static_cast<uint64_t>(clock.now() * 1000.0);
    eng::Random::getInstance().seed(seed);
}

// Steps per animation frame for a scripted run, from --steps-per-frame N (page only).
int stepsPerFrame(int& argc, char** argv) {
    int steps = 1;
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--steps-per-frame" && i + 1 < argc) {
            steps = std::atoi(argv[++i]);
            continue;
        }
        argv[out++] = argv[i];
    }
    argc = out;
    return steps;
}

// kind names the page's screen for the fault: "webgl" when the browser cannot draw the
// game, "start" for anything else.
int fail(const std::string& message, const char* kind = "start") {
    std::cerr << "zombie-defence: " << message << "\n";
    EM_ASM({ if (Module.zdFailed) Module.zdFailed(UTF8ToString($0), UTF8ToString($1)); }, message.c_str(), kind);
    return BAD_INPUT;
}

// Each commit the profile makes is stored by the page before the frame that shows it is on
// the screen, so that a reload at any moment after keeps it.
void storeEachCommit() {
    eng::Settings::getInstance().setCommitLog([](const std::string& line) {
        if (line.find("\"commit\"") == std::string::npos) return;
        EM_ASM({ if (Module.zdProfileCommitted) Module.zdProfileCommitted(); });
    });
}

}  // namespace

extern "C" {
// The browser's back button, from the page.
EMSCRIPTEN_KEEPALIVE void zd_back() {
    if (runtime) runtime->backKey();
}
// The page's turn prompt went over the game (1) or away (0).
EMSCRIPTEN_KEEPALIVE void zd_page_covered(int covered) {
    if (runtime) runtime->pageCovered(covered != 0);
}
// The canvas's pixels after the window changed size or the phone turned.
EMSCRIPTEN_KEEPALIVE void zd_resize_surface(int width, int height) {
    if (runtime) runtime->resizeSurface(width, height);
}
// A scripted run's fixed frames per animation frame, changed while it runs (to measure the
// frame rate of a moment the script reaches).
EMSCRIPTEN_KEEPALIVE void zd_set_steps_per_frame(int steps) {
    if (runtime) runtime->setStepsPerFrame(steps);
}
// A moment of a scripted run from which it goes one fixed frame per animation frame (a test
// acts on the page there).
EMSCRIPTEN_KEEPALIVE void zd_slow_down_at(double seconds) {
    if (runtime) runtime->slowDownAt(seconds);
}
// Another tab takes the profile over: the game stops here with everything written to the
// profile's file, which the page then stores.
EMSCRIPTEN_KEEPALIVE void zd_hand_over() {
    if (runtime) runtime->handOver();
    eng::Settings::getInstance().flush();
}
// The browser's storage did not keep the last store of the profile (its quota is full, the
// database was closed under the page, the transaction aborted): the player is told once, as
// when the desktop cannot write the profile, and the page stores all of it again at the next
// commit.
EMSCRIPTEN_KEEPALIVE void zd_profile_not_stored() {
    eng::Settings::getInstance().reportNotKept("the browser's storage did not keep the profile");
}
// The music the page fetched after the start is in /assets now.
EMSCRIPTEN_KEEPALIVE void zd_late_files_arrived() {
    if (runtime) runtime->lateFilesArrived();
}
}

int main(int argc, char** argv) {
    int steps = stepsPerFrame(argc, argv);
    std::string error;
    std::optional<ProgramOptions> options = ProgramOptions::parse(argc, argv, error);
    if (!options) return fail(error);
    std::optional<eng::InputScript> script;
    if (!options->script.empty()) {
        script = eng::InputScript::load(options->script, error);
        if (!script) return fail(error);
    }
    if (!options->scene.empty() && !eng::SceneRegistry::has(options->scene)) return fail("unknown scene '" + options->scene + "'");
    std::string profile = options->profile.empty() ? PROFILE : options->profile;
    if (!eng::Settings::getInstance().open(profile)) return fail("cannot open the profile '" + profile + "'");
    storeEachCommit();
    for (const ProfileAssignment& a : options->sets) a.applyTo(eng::Settings::getInstance());
    if (!options->sets.empty()) eng::Settings::getInstance().flush();
    eng::Files::getInstance().setAssetRoot(options->assets);
    setUpClockAndSeed(*options);
    DesktopPlatform::configure("", "");
    AppEntry::setFirstSceneName(options->scene);

    runtime = eng::WebRuntime::create(options->width, options->height, error);
    if (!runtime) return fail(error, "webgl");
    if (script) runtime->setScript(*script);
    if (options->maxSeconds) runtime->setMaxSeconds(*options->maxSeconds);
    runtime->setStepsPerFrame(steps);
    // As the desktop program ends: the profile flushed and closed, so it is whole on disk.
    runtime->setOnFinished([] {
        eng::Settings::getInstance().flush();
        eng::Settings::getInstance().close();
    });
    AppEntry::rendererInit(options->width, options->height);
    runtime->start();
    return 0;
}
