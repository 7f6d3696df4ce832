// The program in a real window (under a virtual X server) shows the same picture as the
// headless program at the same moment of the same script.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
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
            // Two tests may pick the same free number at once; only the one whose server
            // holds the lock may use it, the other moves on.
            if (waitFor(socket) && lockHolder(lock) == pid_) display_ = ":" + std::to_string(n);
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
    // The process id an X server writes into its display's lock file, or -1.
    static int lockHolder(const std::string& lock) {
        for (int i = 0; i < 20; ++i) {
            std::ifstream in(lock);
            int pid = -1;
            if (in >> pid) return pid;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }
    void stop() {
        ProgramRun::stop(pid_);
        pid_ = -1;
    }

    int pid_ = -1;
    std::string display_;
    std::string problem_;
};

// The program in the window and headless with the same script; the picture it wrote.
Picture runScript(const VirtualDisplay& x, TempFolder& dir, const std::string& name, const std::string& lines,
                  bool window, const std::vector<std::string>& extra = {}) {
    std::string script = dir.write(name + ".txt", lines + "at 1.5 screenshot " + (dir / name) + ".png\nat 1.5 quit\n");
    std::vector<std::string> args = {"--profile", ":memory:", "--window", "480x320", "--seed", "11",
                                     "--clock", "1700000000", "--script", script};
    args.insert(args.end(), extra.begin(), extra.end());
    if (!window) args.insert(args.begin(), "--headless");
    std::map<std::string, std::string> env;
    if (window) env = {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", x.display()}, {"SDL_RENDER_DRIVER", "software"},
                       {"SDL_AUDIODRIVER", "dummy"}, {"XDG_STATE_HOME", dir / "state"}};
    ProgramResult r = ProgramRun::game(args, env);
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    return Picture::load(dir / (name + ".png"));
}

// Mean colour of a block of pixels, so that pictures at two scales can be compared.
Rgb meanOf(const Picture& p, int x0, int y0, int w, int h) {
    long r = 0, g = 0, b = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            Rgb c = p.at(x, y);
            r += c.r;
            g += c.g;
            b += c.b;
        }
    }
    const long n = static_cast<long>(w) * h;
    return Rgb{static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n)};
}

bool columnsAreBlack(const Picture& p, int x0, int x1) {
    for (int y = 0; y < p.height(); ++y) {
        for (int x = x0; x < x1; ++x) {
            if (!(p.at(x, y) == Rgb{0, 0, 0})) return false;
        }
    }
    return true;
}

// 480 x 320 shown in 800 x 400 pixels: 1.25 times as large, centred, with 100 pixels of
// margin on each side that the splash's backdrop fills.
TEST(WindowAcceptanceTest, AResizedWindowShowsThePictureCentredWithItsBackdropBeside) {
    VirtualDisplay x;
    if (x.display().empty()) GTEST_SKIP() << "no X server for the window test: " << x.problem();
    TempFolder dir;
    Picture wide = runScript(x, dir, "wide", "at 0.5 resize 800 400\n", true);
    Picture headless = runScript(x, dir, "headless", "", false);
    ASSERT_EQ(wide.width(), 800);
    ASSERT_EQ(wide.height(), 400);
    EXPECT_FALSE(columnsAreBlack(wide, 0, 99)) << "left margin";
    EXPECT_FALSE(columnsAreBlack(wide, 701, 800)) << "right margin";
    int matching = 0, blocks = 0;
    for (int by = 0; by + 16 <= 320; by += 16) {
        for (int bx = 0; bx + 16 <= 480; bx += 16) {
            ++blocks;
            Rgb small = meanOf(headless, bx, by, 16, 16);
            Rgb large = meanOf(wide, 100 + bx * 5 / 4, by * 5 / 4, 20, 20);
            matching += near(small, large, 24) ? 1 : 0;
        }
    }
    EXPECT_GE(matching, blocks * 95 / 100) << matching << " of " << blocks << " blocks agree";
}

TEST(WindowAcceptanceTest, FullScreenFillsTheDisplayWithThePictureCentred) {
    VirtualDisplay x;
    if (x.display().empty()) GTEST_SKIP() << "no X server for the window test: " << x.problem();
    TempFolder dir;
    Picture full = runScript(x, dir, "full", "at 0.5 fullscreen\n", true);
    ASSERT_EQ(full.width(), 1280);
    ASSERT_EQ(full.height(), 1024);
    // 480 x 320 at 1280 / 480 times: 1280 x 853, margins of 85 pixels above and below that
    // the splash's backdrop fills.
    EXPECT_FALSE(columnsAreBlack(full, 600, 680));
    for (int y : {0, 80, 945, 1023}) EXPECT_NE(full.at(640, y), (Rgb{0, 0, 0})) << y;
}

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
                                     {"SDL_AUDIODRIVER", "dummy"}, {"XDG_STATE_HOME", dir / "state"}};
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

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A player's session in the window, driven by real X input (clicks on PLAY, the back key, a
// resize, full screen on and off, a drag in the resized window), replays headless from the
// record alone to the same end, and the window keeps the record as the last session.
TEST(WindowAcceptanceTest, ARecordedWindowSessionReplaysHeadlessToTheSameEnd) {
    VirtualDisplay x;
    if (x.display().empty()) GTEST_SKIP() << "no X server for the window test: " << x.problem();
    const std::string xdotool = ProgramRun::findOnPath("xdotool");
    if (xdotool.empty()) GTEST_SKIP() << "xdotool is not on PATH";
    TempFolder dir;
    const std::string end = dir.write("end.txt", "at 14 dump " + (dir / "window.json") + "\nat 14.05 quit\n");
    const std::map<std::string, std::string> env = {{"SDL_VIDEODRIVER", "x11"},   {"DISPLAY", x.display()},
                                                    {"SDL_RENDER_DRIVER", "software"}, {"SDL_AUDIODRIVER", "dummy"},
                                                    {"XDG_STATE_HOME", dir / "state"}, {"XDG_DATA_HOME", dir / "data"}};
    ProgramResult played;
    std::thread game([&] {
        played = ProgramRun::game({"--profile", ":memory:", "--scene", "home", "--seed", "3", "--script", end, "--record",
                                   dir / "record.txt"},
                                  env);
    });
    auto xdo = [&](std::vector<std::string> args) { return ProgramRun::run(xdotool, args, {{"DISPLAY", x.display()}}, 20.0); };
    auto pause = [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); };
    ProgramResult found = xdo({"search", "--sync", "--name", "Zombie Defence"});
    std::string window = found.out.substr(0, found.out.find('\n'));
    ASSERT_FALSE(window.empty()) << "no game window: " << found.err;
    pause(1.5);
    // PLAY in the middle of the home screen (1136x640, y down in the window).
    xdo({"mousemove", "--window", window, "573", "410", "click", "1"});
    pause(2.0);
    xdo({"key", "--window", window, "Escape"});
    pause(1.0);
    xdo({"mousemove", "--window", window, "573", "410", "click", "1"});
    pause(1.5);
    xdo({"windowsize", window, "900", "700"});
    pause(1.0);
    xdo({"key", "--window", window, "F11"});
    pause(1.0);
    xdo({"key", "--window", window, "F11"});
    pause(0.5);
    xdo({"mousemove", "--window", window, "300", "300", "mousedown", "1", "mousemove", "--window", window, "200", "300",
         "mouseup", "1"});
    game.join();
    ASSERT_EQ(played.status, 0) << played.err;

    const std::string record = readAll(dir / "record.txt");
    for (const char* input : {" down ", " up ", " back\n", " resize 900 700\n", " fullscreen\n", " move ", " quit\n"}) {
        EXPECT_NE(record.find(input), std::string::npos) << "recorded:" << input << "\n" << record;
    }
    EXPECT_EQ(readAll(dir / "state/zombie-defence/last-session.txt"), record) << "the window keeps its last session";

    const std::string replay = dir.write("replay.txt", record + "at 14 dump " + (dir / "replayed.json") + "\n");
    ProgramResult replayed = ProgramRun::game({"--headless", "--script", replay}, {{"XDG_DATA_HOME", dir / "data"}});
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    const std::string windowEnd = readAll(dir / "window.json");
    ASSERT_FALSE(windowEnd.empty());
    EXPECT_NE(windowEnd.find("_LevelLayer"), std::string::npos) << "the session reached the map";
    EXPECT_EQ(readAll(dir / "replayed.json"), windowEnd);
}

// The platform side's stand-in notices ("Ad: ...") go to the log and --platform-log, never
// over the picture: the map, which shows the cross-promotion panel at once, looks in the
// window exactly as headless, its theme list uncovered.
TEST(WindowAcceptanceTest, PlatformNoticesAreNotDrawnOverTheGame) {
    VirtualDisplay x;
    if (x.display().empty()) GTEST_SKIP() << "no X server for the window test: " << x.problem();
    TempFolder dir;
    const std::string log = dir / "platform.jsonl";
    Picture window = runScript(x, dir, "window", "", true, {"--scene", "map", "--platform-log", log});
    Picture headless = runScript(x, dir, "headless", "", false, {"--scene", "map"});
    ASSERT_FALSE(window.empty());
    ASSERT_FALSE(headless.empty());
    EXPECT_LE(window.maxDifference(headless), TOLERANCE) << window.differingPixels(headless) << " pixels differ";
    std::ifstream in(log);
    std::string lines((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(lines.find("showBrightwallAds"), std::string::npos) << lines;
}

}  // namespace
