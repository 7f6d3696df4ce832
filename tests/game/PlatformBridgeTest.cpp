// The wrappers of the app's platform side, the desktop side behind them, and the analytics
// sink: what is recorded, what the player is shown, and that the analytics key goes nowhere.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "AppFixture.h"
#include "app/AppDelegate.h"

namespace {
// Reads the whole file through stream buffer iterators. A file that cannot be opened reads as an
// empty string and raises no error, so a search that finds nothing says something about the
// contents only when the text is known to be non-empty.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Parses one JSON value per line. A line that is not complete JSON, a blank one included, makes
// parse throw and so fails the test, while a missing file gives an empty vector. Callers therefore
// assert the count before they index.
std::vector<nlohmann::json> readJsonLines(const std::filesystem::path& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// A platform side that answers with fixed values, to show that the wrappers go through the
// installed side.
class FixedPlatform : public PlatformSide {
public:
    void registerOnBrightwall() override { calls.push_back("register"); }
    void loadBrightwallAds() override { calls.push_back("load"); }
    // The answer is false because the desktop side answers true to the same call, so the returned
    // value alone tells which side was reached.
    bool showBrightwallAds() override { calls.push_back("show"); return false; }
    void openPlayStoreOurGameDownloadLink() override { calls.push_back("download"); }
    void showVideoAdOnDemand() override { calls.push_back("video"); }
    void openFacebookLink() override { calls.push_back("facebook"); }
    void openGooglePlayLink() override { calls.push_back("store"); }
    void scheduleUnlockItemNotification(const std::string& text) override { calls.push_back("unlock " + text); }
    void setNotification(int day) override { calls.push_back("day " + std::to_string(day)); }
    // The two getters leave no entry in calls; the fixed values they return are the proof that
    // they were reached.
    int getElapsedTime() override { return 42; }
    std::string getFlurryId() override { return "fixed"; }
    // Holds one entry per recorded call, in call order, with the argument joined to the word where
    // there is one, as in "day 7".
    std::vector<std::string> calls;
};
}  // namespace

class PlatformBridgeTest : public AppFixture {
protected:
    // The process id in the directory name keeps test processes that run at the same time from
    // sharing log files. The directory must exist before a test configures a log inside it.
    void SetUp() override {
        AppFixture::SetUp();
        dir_ = std::filesystem::temp_directory_path() / ("zd_platform_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    // Runs even when a fatal assertion has ended the test body early, so a side installed by one
    // test is not left in place for the next. The log directory goes last, after the fixture's own
    // teardown.
    void TearDown() override {
        AppFixture::TearDown();
        PlatformSide::install(nullptr);
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

TEST_F(PlatformBridgeTest, EachWrapperReachesItsMethodAndShowsWhatAPhoneWould) {
    // One row of the table: the wrapper to call, the method name and arguments the desktop side
    // should record for it, and whether the player should see a notice.
    struct Case {
        std::function<void()> call;
        const char* method;
        std::vector<std::string> arguments;
        bool notice;
    };
    // Two rows need care when they are changed: openOtherApplicationLinkToDownload is recorded
    // under a different name, openPlayStoreOurGameDownloadLink, and the integer 4 given to
    // setNotification is recorded as the string "4".
    const Case cases[] = {
        {[] { Common::registerOnBrightwall(); }, "registerOnBrightwall", {}, false},
        {[] { Common::loadBrightwallAds(); }, "loadBrightwallAds", {}, false},
        {[] { EXPECT_TRUE(Common::showBrightwallAds()); }, "showBrightwallAds", {}, true},
        {[] { Common::openOtherApplicationLinkToDownload(); }, "openPlayStoreOurGameDownloadLink", {}, true},
        {[] { Common::showVideoAdOnDemand(); }, "showVideoAdOnDemand", {}, true},
        {[] { Common::openFacebookLink(); }, "openFacebookLink", {}, true},
        {[] { Common::openGooglePlayLink(); }, "openGooglePlayLink", {}, true},
        {[] { Common::scheduleUnlockItemNotification("Hammer unlocked#3600"); }, "scheduleUnlockItemNotification",
         {"Hammer unlocked#3600"}, true},
        {[] { Common::setNotification(4); }, "setNotification", {"4"}, true},
        {[] { Common::getElapsedTime(); }, "getElapsedTime", {}, false},
        {[] { Common::getFlurryId(); }, "getFlurryId", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Both histories are emptied before the call, so the counts below belong to this row alone
        // and not to the rows before it.
        DesktopPlatform::getInstance().clearCalls();
        eng::Notice::getInstance().clearHistory();
        c.call();
        const auto& calls = DesktopPlatform::getInstance().calls();
        // Fatal, because calls[0] is read next and would be out of range on an empty list. A
        // failure here also ends the loop, and the trace names the row that caused it.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].method, c.method);
        EXPECT_EQ(calls[0].arguments, c.arguments);
        EXPECT_EQ(eng::Notice::getInstance().history().size(), c.notice ? 1u : 0u);
    }
}

TEST_F(PlatformBridgeTest, NoticesSayWhatHappened) {
    Common::scheduleUnlockItemNotification("Hammer unlocked#3600");
    Common::setNotification(4);
    const auto& shown = eng::Notice::getInstance().history();
    // The notices are matched by fragments, so their wording may change as long as the item text,
    // the seconds and the day stay in them. The size is asserted first because both entries are
    // indexed.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find("Hammer unlocked"), std::string::npos);
    EXPECT_NE(shown[0].find("3600"), std::string::npos);
    EXPECT_NE(shown[1].find("4"), std::string::npos);
}

TEST_F(PlatformBridgeTest, ElapsedTimeIsTheEngineClockInUnixSeconds) {
    EXPECT_EQ(Common::getElapsedTime(), START_TIME);
    advance(2.0);
    EXPECT_EQ(Common::getElapsedTime(), START_TIME + 2);
    // The fraction tells truncation from rounding: 86400.7 seconds after the start must read as
    // 86400, where rounding would give 86401.
    eng::Clock::getInstance().setNow(START_TIME + 86400.7);
    EXPECT_EQ(Common::getElapsedTime(), START_TIME + 86400);
}

TEST_F(PlatformBridgeTest, AnalyticsKeyComesFromTheEnvironment) {
    // Needs the variable to be unset when the test begins. The second read then sees the new value
    // without any reinstall or configure, so the key is looked up after the variable changes and
    // not fixed at start.
    EXPECT_EQ(Common::getFlurryId(), "");
    setenv(DesktopPlatform::ANALYTICS_KEY_VARIABLE, "abc-secret-987", 1);
    EXPECT_EQ(Common::getFlurryId(), "abc-secret-987");
}

TEST_F(PlatformBridgeTest, PlatformLogHasOneJsonLinePerCall) {
    DesktopPlatform::configure((dir_ / "platform.log").string(), "");
    // Moves the clock so that the logged time can be told from zero. The log counts seconds from
    // the start of the run, so the first line carries 0.5 and not a Unix time.
    advance(0.5);
    Common::showBrightwallAds();
    Common::scheduleUnlockItemNotification("Roy unlocked#7200");
    const auto lines = readJsonLines(dir_ / "platform.log");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["method"], "showBrightwallAds");
    EXPECT_NEAR(lines[0]["time"].get<double>(), 0.5, 1e-6);
    EXPECT_TRUE(lines[0]["arguments"].empty());
    EXPECT_EQ(lines[1]["method"], "scheduleUnlockItemNotification");
    // The argument stays one string, with the text and the seconds still joined by "#"; the log
    // does not split it.
    EXPECT_EQ(lines[1]["arguments"], nlohmann::json::array({"Roy unlocked#7200"}));
}

TEST_F(PlatformBridgeTest, AnalyticsSinkWritesSessionsAndEvents) {
    DesktopPlatform::configure("", (dir_ / "analytics.log").string());
    AppDelegate::startFlurrySession();
    // Separates the session start at 0.0 from the level event at 1.0, which shows that each line
    // takes the time of its own call.
    advance(1.0);
    Common::logFlurryEventWithParameters("Level", "2", "LEVEL_WIN");
    AppDelegate::endFlurrySession();
    const auto lines = readJsonLines(dir_ / "analytics.log");
    ASSERT_EQ(lines.size(), 3u);
    // Compares the whole object, so an additional field in the session line would fail the test.
    EXPECT_EQ(lines[0], (nlohmann::json{{"time", 0.0}, {"event", "session_start"}}));
    EXPECT_EQ(lines[1]["event"], "LEVEL_WIN");
    EXPECT_EQ(lines[1]["key"], "Level");
    EXPECT_EQ(lines[1]["value"], "2");
    EXPECT_NEAR(lines[1]["time"].get<double>(), 1.0, 1e-6);
    EXPECT_EQ(lines[2]["event"], "session_end");
    // Two fields, the time and the event name, leave no room for a key or value in the closing
    // line.
    EXPECT_EQ(lines[2].size(), 2u);
}

TEST_F(PlatformBridgeTest, TheAnalyticsKeyIsNeverWrittenOrLogged) {
    const std::string key = "ZK-0fb1c2d3e4";
    setenv(DesktopPlatform::ANALYTICS_KEY_VARIABLE, key.c_str(), 1);
    // Both logs are set up before the launch, so what the launch itself writes is searched as
    // well.
    DesktopPlatform::configure((dir_ / "platform.log").string(), (dir_ / "analytics.log").string());
    AppDelegate app;
    app.applicationDidFinishLaunching();
    Common::logFlurryEventWithParameters("Level", "1", "LEVEL_START");
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    // Shows that the key did reach the sink. Without this, the searches below would also pass if
    // the key had never been read.
    EXPECT_EQ(AnalyticsSink::getInstance().sessionKey(), key);
    EXPECT_EQ(readFile(dir_ / "platform.log").find(key), std::string::npos);
    EXPECT_EQ(readFile(dir_ / "analytics.log").find(key), std::string::npos);
    // An empty or missing file would satisfy the search above, so the log must also hold some
    // text.
    EXPECT_FALSE(readFile(dir_ / "analytics.log").empty());
    EXPECT_EQ(logLinesWith(key), 0u);
}

TEST_F(PlatformBridgeTest, UnwritableLogsKeepTheGameGoing) {
    // The "missing" directory is never created, so neither file can be opened. One warning per
    // path gives the two lines expected next.
    DesktopPlatform::configure((dir_ / "missing" / "platform.log").string(), (dir_ / "missing" / "a.log").string());
    EXPECT_EQ(logLinesWith("cannot write"), 2u);
    Common::showBrightwallAds();
    Common::logFlurryEventWithParameters("k", "v", "E");
    // The calls and records are kept in memory as well as in the files, so they are still there
    // when nothing can be written.
    EXPECT_EQ(DesktopPlatform::getInstance().calls().size(), 1u);
    EXPECT_EQ(AnalyticsSink::getInstance().records().size(), 1u);
}

TEST_F(PlatformBridgeTest, WrappersGoThroughTheInstalledSide) {
    FixedPlatform fixed;
    PlatformSide::install(&fixed);
    Common::registerOnBrightwall();
    Common::loadBrightwallAds();
    EXPECT_FALSE(Common::showBrightwallAds());
    Common::openOtherApplicationLinkToDownload();
    Common::showVideoAdOnDemand();
    Common::openFacebookLink();
    Common::openGooglePlayLink();
    Common::scheduleUnlockItemNotification("x#1");
    Common::setNotification(7);
    EXPECT_EQ(Common::getElapsedTime(), 42);
    EXPECT_EQ(Common::getFlurryId(), "fixed");
    EXPECT_EQ(fixed.calls, (std::vector<std::string>{"register", "load", "show", "download", "video", "facebook",
                                                     "store", "unlock x#1", "day 7"}));
    // The desktop side must have seen nothing; a wrapper that called both sides would pass the
    // checks above but fail here.
    EXPECT_TRUE(DesktopPlatform::getInstance().calls().empty());
    // The installed side is a local object, so it has to be taken out before the end of the test
    // destroys it.
    PlatformSide::install(nullptr);
}
