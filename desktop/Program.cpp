/*
 * Takes the parsed options through to an exit status. run() goes through validation, the log, the
 * profile, the clock and seed, the autoplayer and then a headless or windowed session, and later
 * steps use what earlier ones left, such as the opened log file, the seed and the clock start. The
 * settings, clock, random numbers, director and log sink are shared by the whole process, so an
 * exit after the profile has opened goes through shutDown(). The status is 0 for success, 1 when
 * the session or its output fails and 2 for bad input.
 */
#include "Program.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>

#include <nlohmann/json.hpp>

#include "InstalledAssets.h"
#include "SessionRecord.h"
#include "app/AppDelegate.h"
#include "app/AppEntry.h"
#include "eng/Audio.h"
#include "eng/Clock.h"
#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/HeadlessRuntime.h"
#include "eng/Log.h"
#include "eng/Random.h"
#include "eng/SceneRegistry.h"
#include "eng/Settings.h"
#include "eng/WindowRuntime.h"
#if __has_include("platform/DesktopPlatform.h")
#include "platform/DesktopPlatform.h"
// Without that header this stays undefined, and run() is compiled without its DesktopPlatform
// call.
#define ZD_HAS_DESKTOP_PLATFORM 1
#endif

namespace {

// Applies to headless runs without --max-seconds; runWindow() sets a limit only when the option is
// given.
constexpr double DEFAULT_HEADLESS_SECONDS = 600.0;
// Stands where a file path would: openProfile() makes no folder for it, and takeScriptHeader()
// chooses it for a replay.
const char* const IN_MEMORY = ":memory:";


std::string unknownSceneMessage(const std::string& name) {
    std::vector<std::string> known = eng::SceneRegistry::names();
    if (known.empty()) return "unknown scene '" + name + "': this build has no screens registered yet";
    std::string list;
    for (const std::string& n : known) list += (list.empty() ? "" : ", ") + n;
    return "unknown scene '" + name + "' (known: " + list + ")";
}

}  // namespace

Program::Program(ProgramOptions options) : options_(std::move(options)) {}

// The callback holds the descriptor's number, so it is taken out of the settings before the
// descriptor closes; a later commit could otherwise write to a number that is closed or reused.
// This also covers a validate() that fails after opening the file.
Program::~Program() {
    if (commitLogFd_ >= 0) {
        eng::Settings::getInstance().setCommitLog(nullptr);
        ::close(commitLogFd_);
    }
}

int Program::run() {
    std::string error;
    if (!validate(error)) {
        std::cerr << "zombie-defence: " << error << "\n";
        return BAD_INPUT;
    }
    startLog();
    if (!openProfile(error)) {
        // This exit does not pass through shutDown(), so the log callback, which points at this
        // object, is removed here.
        eng::resetLogSink();
        std::cerr << "zombie-defence: " << error << "\n";
        return BAD_INPUT;
    }
    if (profileFromRecord_) {
        // The recorded values go in before the --set ones below, so for a key that is in both, the
        // command line's value is the one that stays.
        for (const ProfileAssignment& a : recordedProfile_) a.applyTo(eng::Settings::getInstance());
    }
    if (!options_.sets.empty()) {
        // A new profile gets its first-run values before the --set ones, or the launch would
        // write its defaults over them.
        AppDelegate::ensureProfile();
        for (const ProfileAssignment& a : options_.sets) a.applyTo(eng::Settings::getInstance());
        // Flushing first lets saveFailed() answer for the values just set, while the run can still
        // be stopped before the game starts.
        eng::Settings::getInstance().flush();
        if (eng::Settings::getInstance().saveFailed()) {
            std::cerr << "zombie-defence: --set was not saved: " << eng::Settings::getInstance().problem() << "\n";
            shutDown();
            return BAD_INPUT;
        }
    }
    if (options_.printProfile) {
        printProfile();
        shutDown();
        return 0;
    }
    eng::Files::getInstance().setAssetRoot(options_.assets);
    eng::log("Assets: %s", options_.assets.c_str());
    // Has to come before the autoplayer and the recording: both read the seed set here, and the
    // record's header also takes clockStart_.
    setUpClockAndSeed();
    if (!startAutoPlayer(error)) {
        shutDown();
        std::cerr << "zombie-defence: " << error << "\n";
        return BAD_INPUT;
    }
#ifdef ZD_HAS_DESKTOP_PLATFORM
    DesktopPlatform::configure(options_.platformLog, options_.analyticsLog);
#endif
    AppEntry::setFirstSceneName(options_.scene);
    int status = options_.headless ? runHeadless() : runWindow();
    // shutDown() fetches the autoplay record's error, so recordError_ is looked at only after it.
    // Such an error replaces the session's own status with 2.
    shutDown();
    if (!recordError_.empty()) {
        std::cerr << "zombie-defence: " << recordError_ << "\n";
        return BAD_INPUT;
    }
    return status;
}

// Everything that can be wrong with the input is found here, before anything runs.
bool Program::validate(std::string& error) {
    // The script comes first because its header can fill in the scene, the window size and the
    // profile. A scene taken from the header is then checked below just like one from the command
    // line.
    if (!options_.script.empty()) {
        script_ = eng::InputScript::load(options_.script, error);
        if (!script_ || !takeScriptHeader(error)) return false;
    }
    // Created now, so that a record that cannot be written stops the run before it starts.
    if (!options_.record.empty() && !std::ofstream(options_.record, std::ios::app)) {
        error = "cannot write --record '" + options_.record + "'";
        return false;
    }
    // Printing the profile returns before any asset or scene is used, so neither has to exist for
    // it.
    if (!options_.printProfile) {
        if (!options_.assetsGiven) {
            // When no installation is found, the path already in options_.assets stays and is
            // checked next.
            if (std::optional<std::string> installed = InstalledAssets::find()) options_.assets = *installed;
        }
        std::error_code ec;
        if (!std::filesystem::is_directory(options_.assets, ec)) {
            error = "asset root '" + options_.assets + "' is not a folder (give one with --assets DIR)";
            return false;
        }
        if (!options_.scene.empty() && !eng::SceneRegistry::has(options_.scene)) {
            error = unknownSceneMessage(options_.scene);
            return false;
        }
    }
    for (const auto& [option, path] : {std::pair{"--analytics-log", options_.analyticsLog},
                                       std::pair{"--platform-log", options_.platformLog}}) {
        // Appending creates the file without emptying it yet; the run empties it when it starts.
        if (!path.empty() && !std::ofstream(path, std::ios::app)) {
            error = std::string("cannot write ") + option + " '" + path + "'";
            return false;
        }
    }
    if (!options_.commitLog.empty()) {
        // O_APPEND puts new lines after those of earlier runs. The callback is set here, before
        // the profile opens, and keeps its own copy of the descriptor number.
        commitLogFd_ = ::open(options_.commitLog.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (commitLogFd_ < 0) {
            error = "cannot write --commit-log '" + options_.commitLog + "'";
            return false;
        }
        // One write(2) a line, no buffer: what was told is in the file even after a SIGKILL.
        eng::Settings::getInstance().setCommitLog([fd = commitLogFd_](const std::string& line) {
            const std::string text = line + "\n";
            if (::write(fd, text.data(), text.size()) < 0) eng::logError("cannot write the commit log");
        });
    }
    if (!options_.log.empty()) {
        // Opening with trunc empties the file, so it comes last: input refused by a check above
        // leaves the previous log as it was.
        logFile_.open(options_.log, std::ios::trunc);
        if (!logFile_) {
            error = "cannot write the log file '" + options_.log + "'";
            return false;
        }
    }
    return true;
}

void Program::startLog() {
    eng::setConsoleLogLevel(options_.verbose ? eng::LogLevel::Info : eng::LogLevel::Warning);
    if (!logFile_.is_open()) return;
    eng::setLogSink([this](const std::string& line) {
        logFile_ << line << '\n';
        // Flushing each line hands it to the system at once, so a crash of the program does not
        // lose lines that were already logged.
        logFile_.flush();
    });
}

bool Program::openProfile(std::string& error) {
    std::string path = options_.profile.empty() ? eng::Settings::defaultPath() : options_.profile;
    // With --set the values have to be written before they are listed, so only a plain
    // --print-profile opens the profile for reading.
    bool readOnly = options_.printProfile && options_.sets.empty();
    if (path != IN_MEMORY && !readOnly) {
        std::error_code ec;
        std::filesystem::path folder = std::filesystem::path(path).parent_path();
        // The error code keeps a failure here from throwing and is not looked at: the result of
        // open() below decides.
        if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    }
    // Printing only reads: it must never create, move or change what is at the path.
    eng::Settings& profile = eng::Settings::getInstance();
    bool opened = readOnly ? profile.openForReading(path) : profile.open(path);
    if (!opened) error = profile.problem();
    return opened;
}

void Program::printProfile() const {
    // The store keeps any bytes; text that is not UTF-8 prints with U+FFFD in place of the
    // bytes that do not fit, so one odd value never stops the listing.
    auto text = [](const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); };
    for (const eng::Settings::Entry& e : eng::Settings::getInstance().allEntries()) {
        nlohmann::json value;
        // The visit gives the JSON value the kind that the entry holds, so a number prints bare
        // while a string is quoted and escaped.
        std::visit([&value](const auto& v) { value = v; }, e.value);
        std::cout << "{\"key\": " << text(e.key) << ", \"type\": \"" << eng::Settings::typeName(e.type)
                  << "\", \"value\": " << text(value) << "}\n";
    }
}

bool Program::takeScriptHeader(std::string& error) {
    const eng::InputScript::Header& header = script_->header();
    std::optional<std::vector<ProfileAssignment>> recorded = SessionRecord::recordedProfile(header, error);
    if (!recorded) {
        error = options_.script + ": " + error;
        return false;
    }
    recordedProfile_ = std::move(*recorded);
    // The command line wins over the header: with --seed 5 and a recorded seed of 9 the run uses
    // 5. The same goes for the clock, the size and the scene. The recorded size is taken only when
    // both width and height are there.
    if (!options_.seed) options_.seed = header.seed;
    if (!options_.clock) options_.clock = header.clock;
    if (!options_.windowGiven && header.width && header.height) {
        options_.width = *header.width;
        options_.height = *header.height;
    }
    if (options_.scene.empty()) options_.scene = header.scene;
    if (!header.zone.empty()) {
        // Day and night follow the local time of day where the session was played.
        ::setenv("TZ", header.zone.c_str(), 1);
        ::tzset();
    }
    if (!header.version.empty() && header.version != SessionRecord::version()) {
        eng::logWarning("%s was recorded by version %s, this is %s: it may play differently", options_.script.c_str(),
                        header.version.c_str(), SessionRecord::version().c_str());
    }
    if (header.hasProfile) {
        // A replay never plays on the player's own profile unless told to.
        profileFromRecord_ = options_.profile.empty();
        if (profileFromRecord_) options_.profile = IN_MEMORY;
        else eng::logWarning("%s: playing on --profile %s, not on the recorded profile", options_.script.c_str(),
                             options_.profile.c_str());
    }
    return true;
}

void Program::setUpClockAndSeed() {
    eng::Clock& clock = eng::Clock::getInstance();
    // Every run keeps a clock that runs with its frames, so that what it records replays with
    // the same times; a window sets it to the wall clock again whenever they drift apart.
    clockStart_ = options_.clock ? *options_.clock : static_cast<int64_t>(std::time(nullptr));
    clock.useFixedStart(clockStart_);
    // Without a seed the current time in milliseconds serves, even when --clock is given:
    // 1700000000 seconds becomes 1700000000000. The value is logged so that the run can be
    // repeated.
    uint64_t seed = options_.seed ? *options_.seed
                                  : static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::system_clock::now().time_since_epoch()).count());
    eng::Random::getInstance().seed(seed);
    if (!options_.seed) eng::log("Random seed: %llu (repeat the run with --seed %llu)",
                                 static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
}

// Without --autoplay this succeeds and leaves autoPlayer_ null, which shutDown() allows for.
bool Program::startAutoPlayer(std::string& error) {
    if (options_.autoplay.empty()) return true;
    autoPlayer_ = AutoPlayer::start(options_.autoplay, eng::Random::getInstance().getSeed(), options_.autoplayRecord,
                                    !options_.autoplayRecord.empty(), options_.autoplayOrders);
    if (!autoPlayer_) error = "cannot write the autoplay record '" + options_.autoplayRecord + "'";
    return autoPlayer_ != nullptr;
}

// Called before rendererInit(), so the header is made from the settings as they stand before the
// game starts and can change them. The runtime gets the recorder only once the file is open; on
// failure it is left without one.
bool Program::startRecording(eng::Runtime& runtime, const std::string& path, std::string& error) {
    eng::InputScript::Header header =
        SessionRecord::headerNow(eng::Random::getInstance().getSeed(), clockStart_, options_.width, options_.height,
                                 eng::Settings::getInstance());
    header.scene = options_.scene;
    if (!recorder_.open(path, header, error)) return false;
    runtime.setRecorder(&recorder_);
    return true;
}

bool Program::finishRecording(eng::Runtime& runtime, std::string& error) {
    if (!recorder_.isOpen()) return true;
    // The end is recorded while the recorder is still attached, and the runtime lets go of it
    // before it is closed. With no open record there is nothing to end, and that counts as
    // success.
    runtime.recordEnd();
    runtime.setRecorder(nullptr);
    return recorder_.close(error);
}

int Program::runHeadless() {
    eng::Audio::getInstance().setBackend(std::make_unique<eng::RecordingAudioBackend>());
    eng::HeadlessRuntime runtime(options_.width, options_.height);
    if (script_) runtime.setScript(*script_);
    runtime.setMaxSeconds(options_.maxSeconds.value_or(DEFAULT_HEADLESS_SECONDS));
    std::string error;
    if (!options_.record.empty() && !startRecording(runtime, options_.record, error)) {
        std::cerr << "zombie-defence: " << error << "\n";
        return 1;
    }
    AppEntry::rendererInit(options_.width, options_.height);
    runtime.run();
    bool recorded = finishRecording(runtime, error);
    if (!recorded) std::cerr << "zombie-defence: " << error << "\n";
    // A record that could not be finished fails the run even when the game itself ran to its end.
    return runtime.hadOutputFailure() || !recorded ? 1 : 0;
}

int Program::runWindow() {
    std::string error;
    eng::WindowRuntime::RendererChoice renderer = eng::WindowRuntime::RendererChoice::Auto;
    eng::WindowRuntime::parseRendererChoice(options_.renderer, renderer);
    std::unique_ptr<eng::WindowRuntime> runtime =
        eng::WindowRuntime::create(options_.width, options_.height, error, renderer);
    if (!runtime) {
        std::cerr << "zombie-defence: " << error << " (try --headless)\n";
        return 1;
    }
    if (script_) runtime->setScript(*script_);
    if (options_.maxSeconds) runtime->setMaxSeconds(*options_.maxSeconds);
    // A script's header can also have set options_.clock, so a replay with a recorded clock keeps
    // to its frames and does not follow the wall clock.
    runtime->followWallClock(!options_.clock);
    // The window always keeps the last session, so a player can send it after the fact.
    SessionRecord::startNewLastSession();
    const std::string recordPath = options_.record.empty() ? SessionRecord::lastSessionPath() : options_.record;
    if (!startRecording(*runtime, recordPath, error)) {
        // A record asked for with --record is a promise, so failing to start it ends the run. The
        // automatic last-session record only gives a warning and the game goes on.
        if (!options_.record.empty()) {
            std::cerr << "zombie-defence: " << error << "\n";
            return 1;
        }
        eng::logWarning("This session is not recorded: %s", error.c_str());
    }
    AppEntry::rendererInit(options_.width, options_.height);
    runtime->run();
    bool recorded = finishRecording(*runtime, error);
    if (!recorded) {
        if (!options_.record.empty()) std::cerr << "zombie-defence: " << error << "\n";
        else eng::logWarning("%s", error.c_str());
    }
    // With --record the inputs went to that file alone, so a copy becomes the last session. A
    // failed copy ends up in ec and does not change the exit status.
    if (!options_.record.empty() && recorded) {
        std::error_code ec;
        std::filesystem::copy_file(options_.record, SessionRecord::lastSessionPath(),
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
    bool failed = runtime->hadOutputFailure() || (!options_.record.empty() && !recorded);
    // The scenes go before the window and its textures do.
    eng::Director::getInstance().reset();
    runtime.reset();
    return failed ? 1 : 0;
}

// The player is stopped and its error taken before the reference is dropped. Scenes go while the
// settings are still open, and the flush comes before the close. The log sink goes last, so lines
// logged during the teardown still reach the file. After runWindow() the director has already been
// reset once.
void Program::shutDown() {
    if (autoPlayer_) {
        autoPlayer_->stop();
        recordError_ = autoPlayer_->recordError();
    }
    eng::Director::getInstance().reset();
    autoPlayer_ = nullptr;
    eng::Settings::getInstance().flush();
    eng::Settings::getInstance().close();
    eng::resetLogSink();
}
