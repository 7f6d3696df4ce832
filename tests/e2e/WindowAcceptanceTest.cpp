// The program in a real window (under a virtual X server) shows the same picture as the
// headless program at the same moment of the same script.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "../engine/TempFolder.h"
#include "Picture.h"
#include "ProgramRun.h"

namespace {

// A window and the offscreen picture are both drawn by SDL's software renderer here, so
// they should agree exactly; a few levels of rounding are allowed all the same.
constexpr int TOLERANCE = 8;

// An X server of our own on a display number nobody uses; stopped with the test.
class VirtualDisplay {
public:
    VirtualDisplay() {
        std::string xvfb = ProgramRun::findOnPath("Xvfb");
        if (xvfb.empty()) {
            problem_ = "Xvfb is not on PATH";
            return;
        }
        for (int n = 97; n < 140 && display_.empty(); ++n) {
            std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            if (std::filesystem::exists(socket) || std::filesystem::exists(lock)) continue;
            pid_ = ProgramRun::start(xvfb, {":" + std::to_string(n), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
            if (waitFor(socket)) display_ = ":" + std::to_string(n);
            else stop();
        }
        if (display_.empty() && problem_.empty()) problem_ = "Xvfb did not start on any free display";
    }
    ~VirtualDisplay() { stop(); }

    const std::string& display() const { return display_; }
    const std::string& problem() const { return problem_; }

private:
    static bool waitFor(const std::string& socket) {
        for (int i = 0; i < 100; ++i) {
            if (std::filesystem::exists(socket)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    void stop() {
        ProgramRun::stop(pid_);
        pid_ = -1;
    }

    int pid_ = -1;
    std::string display_;
    std::string problem_;
};

TEST(WindowAcceptanceTest, WindowScreenshotMatchesTheHeadlessOne) {
    VirtualDisplay x;
    if (x.display().empty()) GTEST_SKIP() << "no X server for the window test: " << x.problem();

    TempFolder dir;
    auto runWith = [&](const std::string& name, bool window) {
        std::string script = dir.write(name + ".txt", "at 0 tap 240 160\nat 1.5 screenshot " + (dir / name) + ".png\nat 1.5 quit\n");
        std::vector<std::string> args = {"--profile", ":memory:", "--window", "480x320", "--seed", "11",
                                         "--clock", "1700000000", "--script", script};
        if (!window) args.insert(args.begin(), "--headless");
        std::map<std::string, std::string> env;
        if (window) env = {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", x.display()}, {"SDL_RENDER_DRIVER", "software"},
                                     {"SDL_AUDIODRIVER", "dummy"}};
        ProgramResult r = ProgramRun::game(args, env);
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
        return Picture::load(dir / (name + ".png"));
    };
    Picture window = runWith("window", true);
    Picture headless = runWith("headless", false);
    ASSERT_FALSE(window.empty()) << "the window run wrote no screenshot";
    ASSERT_FALSE(headless.empty());
    EXPECT_EQ(window.width(), 480);
    EXPECT_EQ(window.height(), 320);
    EXPECT_LE(window.maxDifference(headless), TOLERANCE)
        << window.differingPixels(headless) << " pixels differ";
}

}  // namespace
