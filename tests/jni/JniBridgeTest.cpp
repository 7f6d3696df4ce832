// The phone's side of the bridge against a real Java virtual machine: a small Java class
// stands in for the app's platform class; the game calls its static methods through the
// wrappers, and it calls the game's native entry points.
#include <gtest/gtest.h>

#if ZD_HAVE_JNI
#include <jni.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "JniPlatform.h"
#include "common/Common.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Settings.h"
#include "platform/AnalyticsSink.h"

// Declared by hand so that a test can call the library's entry point a second time, as a plain
// function.
extern "C" jint JNI_OnLoad(JavaVM* vm, void* reserved);

// The virtual machine keeps its own allocations until the process ends, and catches SIGSEGV
// for its null checks: neither is a fault of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjava.so\nleak:libjli.so\nleak:libzip.so\nleak:libnio.so\nleak:libnet.so\n"
           "leak:libSDL2\nleak:libfontconfig\nleak:libdbus\nleak:libX11\nleak:libpulse\nleak:libasound\n"
           "leak:libfreetype\n";
}
extern "C" const char* __asan_default_options() { return "handle_segv=0"; }

namespace {
namespace fs = std::filesystem;

// An empty skipReason means that vm and env can be used. The env belongs to the thread that
// started the machine, so the tests must run on that thread.
struct Machine {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    std::string skipReason;
};

// Keeps a path with spaces as one word when std::system hands the command to the shell.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

// This process's own folder under the build tree (test processes run side by side), removed
// when the process ends.
const fs::path& workDir() {
    struct Folder {
        fs::path path = fs::path(ZD_JNI_WORK_DIR) / ("run-" + std::to_string(::getpid()));
        ~Folder() {
            // With an error code, remove_all reports a failed removal without throwing; an
            // exception leaving a destructor would end the process.
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    };
    static Folder folder;
    return folder.path;
}

// Compiles the stand-in classes and starts one machine for the whole process (a process can
// start only one).
Machine startMachine() {
    Machine machine;
    const std::string javac = ZD_JAVAC;
    // A missing compiler, a failed compilation and a machine that does not start all end in a skip
    // reason, so the other tests of the program still run.
    if (javac.empty() || !fs::exists(javac)) {
        machine.skipReason = "no javac found (install a JDK to run the JNI tests)";
        return machine;
    }
    const fs::path classes = workDir() / "classes";
    fs::create_directories(classes);
    std::string command = quoted(javac) + " -d " + quoted(classes.string());
    for (const auto& entry : fs::directory_iterator(fs::path(ZD_JAVA_SOURCES) / "com/quorvane/root")) {
        command += " " + quoted(entry.path().string());
    }
    if (std::system(command.c_str()) != 0) {
        machine.skipReason = "javac could not compile the stand-in platform class";
        return machine;
    }
    // The option keeps a bare pointer into this string, so the string must stay alive and
    // unchanged until JNI_CreateJavaVM returns.
    std::string classPath = "-Djava.class.path=" + classes.string();
    JavaVMOption options[2];
    options[0].optionString = classPath.data();
    // Leaves the process's signals to the test program.
    options[1].optionString = const_cast<char*>("-Xrs");
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    // An option the machine does not know makes the start fail instead of being dropped silently.
    args.ignoreUnrecognized = JNI_FALSE;
    if (JNI_CreateJavaVM(&machine.vm, reinterpret_cast<void**>(&machine.env), &args) != JNI_OK) {
        machine.skipReason = "the Java virtual machine did not start";
    }
    return machine;
}

Machine& machine() {
    // The first call starts the machine and later calls reuse the result. A failed start is kept
    // too, so it is not tried again and the tests skip with the same reason.
    static Machine instance = startMachine();
    return instance;
}
}  // namespace

class JniBridgeTest : public ::testing::Test {
protected:
    // Order matters: the machine must run before the class is looked up, and the native library
    // must be loaded before Java can call into the game. The library is loaded once per process,
    // while the Java side is reset for each test because the tests compare the whole list of
    // calls.
    void SetUp() override {
        Machine& m = machine();
        if (!m.skipReason.empty()) GTEST_SKIP() << m.skipReason;
        env_ = m.env;
        root_ = env_->FindClass("com/quorvane/root/root");
        ASSERT_NE(root_, nullptr);
        static bool loaded = false;
        if (!loaded) {
            callStatic("load", "(Ljava/lang/String;)V", env_->NewStringUTF(ZD_JNI_LIBRARY));
            loaded = true;
        }
        callStatic("reset", "()V");
        // The sink holds a pointer to this fixture, so TearDown must take it away before the
        // fixture is destroyed. GoogleTest runs TearDown after a skip as well.
        eng::setLogSink([this](const std::string& line) { log_.push_back(line); });
    }
    void TearDown() override { eng::resetLogSink(); }

    // The arguments travel through a C variable argument list, which checks no types. They must
    // match the signature string exactly, which is why callers write jint(960) for an I.
    template <typename... Args>
    void callStatic(const char* name, const char* signature, Args... args) {
        jmethodID method = env_->GetStaticMethodID(root_, name, signature);
        ASSERT_NE(method, nullptr) << name;
        env_->CallStaticVoidMethod(root_, method, args...);
        // A Java exception stays pending after the call returns, and most JNI functions may not be
        // called until it is cleared.
        ASSERT_FALSE(env_->ExceptionCheck()) << name;
    }

    // What the Java side was asked, in order.
    std::string javaCalls() {
        jmethodID method = env_->GetStaticMethodID(root_, "calls", "()Ljava/lang/String;");
        auto text = static_cast<jstring>(env_->CallStaticObjectMethod(root_, method));
        // The text is copied into a C++ string first, because the reference is released on the
        // next line.
        std::string copy = JniPlatform::utf8Of(env_, text);
        env_->DeleteLocalRef(text);
        return copy;
    }

    bool logged(const std::string& text) const {
        for (const auto& line : log_) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    JNIEnv* env_ = nullptr;
    jclass root_ = nullptr;
    std::vector<std::string> log_;
};

TEST_F(JniBridgeTest, LoadingTheLibraryInstallsTheJavaSide) {
    EXPECT_EQ(&PlatformSide::current(), &JniPlatform::getInstance());
    EXPECT_EQ(JniPlatform::getInstance().getJavaVM(), machine().vm);
    // A second call must give the same answer as the first, the JNI version the library asks for.
    EXPECT_EQ(JNI_OnLoad(machine().vm, nullptr), JNI_VERSION_1_4);
}

// The names on the two sides are not always equal: openOtherApplicationLinkToDownload arrives as
// openPlayStoreOurGameDownloadLink. A renamed Java method would break the look-up by name while
// the C++ still compiles.
TEST_F(JniBridgeTest, WrappersCallTheStaticMethodsOfThePlatformClass) {
    Common::registerOnBrightwall();
    Common::loadBrightwallAds();
    EXPECT_TRUE(Common::showBrightwallAds());
    Common::openOtherApplicationLinkToDownload();
    Common::showVideoAdOnDemand();
    Common::openFacebookLink();
    Common::openGooglePlayLink();
    Common::scheduleUnlockItemNotification("Roy unlocked#7200");
    Common::setNotification(3);
    EXPECT_EQ(Common::getElapsedTime(), 1767225600);
    EXPECT_EQ(Common::getFlurryId(), "jvm-analytics-key");
    EXPECT_EQ(javaCalls(),
              "registerOnBrightwall,loadBrightwallAds,showBrightwallAds,openPlayStoreOurGameDownloadLink,"
              "showVideoAdOnDemand,openFacebookLink,openGooglePlayLink,"
              "scheduleUnlockItemNotification:Roy unlocked#7200,setNotification:3,getElapsedTime,getFlurryId");
    // The analytics key is handed to the caller but must not appear in the log.
    EXPECT_FALSE(logged("jvm-analytics-key"));
}

// JNI's own UTF strings use a modified form that writes four-byte characters differently, so plain
// UTF-8 needs converting on the way. In the second text the byte C3 starts a character that the
// bracket does not finish: that byte becomes the replacement character EF BF BD, and the bracket
// is kept.
TEST_F(JniBridgeTest, NotificationTextsArriveWholeWhateverTheirCharacters) {
    Common::scheduleUnlockItemNotification("Kitty \xF0\x9F\x94\x93 d\xC3\xA9j\xC3\xA0#60");
    Common::scheduleUnlockItemNotification("broken \xC3(#5");
    EXPECT_EQ(javaCalls(),
              "scheduleUnlockItemNotification:Kitty \xF0\x9F\x94\x93 d\xC3\xA9j\xC3\xA0#60,"
              "scheduleUnlockItemNotification:broken \xEF\xBF\xBD(#5");
}

TEST_F(JniBridgeTest, EntryPointsFromJavaLogTheMessageTypeAndTouchNothingElse) {
    eng::Settings::getInstance().open(":memory:");
    eng::Settings::getInstance().setIntegerForKey("gold_score", 3000);
    callStatic("notifyGame", "()V");
    EXPECT_TRUE(logged("GOODIE-from-java \xF0\x9F\x8E\x81"));
    // The rewards are not paid from the entry points.
    EXPECT_EQ(eng::Settings::getInstance().getIntegerForKey("gold_score"), 3000);
    // One entry, the score set above, shows that the entry points wrote no other key.
    EXPECT_EQ(eng::Settings::getInstance().allEntries().size(), 1u);
}

TEST_F(JniBridgeTest, FailedLookUpsDoNothingAndAnswerZeroOrEmpty) {
    struct Side { const char* className; bool attached; };
    // Two sides are attached to the machine but name other classes; the third names the right
    // class but has no machine. They are separate objects, so the installed singleton keeps its
    // state.
    const Side sides[] = {{"com/quorvane/root/broken", true}, {"com/quorvane/root/nowhere", true},
                          {"com/quorvane/root/root", false}};
    for (const Side& s : sides) {
        SCOPED_TRACE(s.className);
        JniPlatform side(s.className);
        if (s.attached) side.attach(machine().vm, env_);
        side.registerOnBrightwall();
        side.loadBrightwallAds();
        EXPECT_FALSE(side.showBrightwallAds());
        side.openPlayStoreOurGameDownloadLink();
        side.showVideoAdOnDemand();
        side.openFacebookLink();
        side.openGooglePlayLink();
        side.scheduleUnlockItemNotification("x#1");
        side.setNotification(2);
        EXPECT_EQ(side.getElapsedTime(), 0);
        EXPECT_EQ(side.getFlurryId(), "");
        // A failed look-up leaves a Java exception pending, which would upset the next JNI call,
        // so the side has to clear it before returning.
        EXPECT_FALSE(env_->ExceptionCheck());
        side.detach();
    }
    // Nothing reached the real platform class.
    EXPECT_EQ(javaCalls(), "");
}

TEST_F(JniBridgeTest, FirstRendererStartRunsTheLaunchThroughTheJavaSide) {
    const fs::path data = workDir() / "data";
    // Starts from an empty data folder, so the score of 3000 read further down comes from the
    // launch and not from a stored profile. The variable must be set before the renderer starts,
    // as the profile's path is built from it.
    fs::remove_all(data);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    // An earlier test may have left the in-memory settings open; closing them lets the launch open
    // its file.
    eng::Settings::getInstance().close();
    callStatic("startRenderer", "(II)V", jint(960), jint(640));

    EXPECT_EQ(javaCalls(), "getFlurryId,loadBrightwallAds");
    EXPECT_EQ(AnalyticsSink::getInstance().sessionKey(), "jvm-analytics-key");
    EXPECT_FALSE(logged("jvm-analytics-key"));
    ASSERT_TRUE(eng::Director::getInstance().hasOpenGLView());
    EXPECT_EQ(eng::Director::getInstance().getOpenGLView()->getDesignResolutionSize(), eng::Size(960.f, 640.f));
    EXPECT_EQ(eng::Settings::getInstance().getPath(), (data / "zombie-defence" / "profile.db").string());
    EXPECT_EQ(eng::Settings::getInstance().getIntegerForKey("gold_score"), 3000);

    // A recreated surface runs no game code.
    callStatic("startRenderer", "(II)V", jint(1024), jint(768));
    // The list has not grown after the second start, and the design size is still 960 by 640
    // although the new surface is 1024 by 768.
    EXPECT_EQ(javaCalls(), "getFlurryId,loadBrightwallAds");
    EXPECT_EQ(eng::Director::getInstance().getOpenGLView()->getDesignResolutionSize(), eng::Size(960.f, 640.f));
}

#else

// Without a JDK this leaves a skipped test with a reason in the report, so the missing coverage
// can be seen.
TEST(JniBridgeTest, NeedsAJdk) { GTEST_SKIP() << "no JDK (jni.h and libjvm) was found when the build was configured"; }

#endif
