#pragma once
// The program: checks its input, opens the profile, sets up the engine, starts the game as
// the phone's platform side would, and runs it in a window or headless.
#include <fstream>
#include <optional>
#include <string>

#include "ProgramOptions.h"
#include "autoplay/AutoPlayer.h"
#include "eng/InputRecorder.h"
#include "eng/InputScript.h"

namespace eng {
class Runtime;
}

class Program {
public:
    // Exit status for bad input: a message is on stderr and nothing ran.
    static constexpr int BAD_INPUT = 2;

    explicit Program(ProgramOptions options);
    ~Program();
    int run();

private:
    bool validate(std::string& error);
    bool openProfile(std::string& error);
    void printProfile() const;
    void startLog();
    void setUpClockAndSeed();
    bool startAutoPlayer(std::string& error);
    // What a recorded script's header says that the command line does not.
    bool takeScriptHeader(std::string& error);
    // Starts writing the session's inputs into path (the header first); false with the reason.
    bool startRecording(eng::Runtime& runtime, const std::string& path, std::string& error);
    // Ends the record; false with the reason when some of it was not written.
    bool finishRecording(eng::Runtime& runtime, std::string& error);
    int runHeadless();
    int runWindow();
    void shutDown();

    ProgramOptions options_;
    std::optional<eng::InputScript> script_;
    std::ofstream logFile_;
    int commitLogFd_ = -1;
    eng::RefPtr<AutoPlayer> autoPlayer_;
    // Why the autoplay record could not be written; the run then ends with BAD_INPUT.
    std::string recordError_;
    eng::InputRecorder recorder_;
    // The clock the session started at (the record's header says it).
    int64_t clockStart_ = 0;
    // The profile of a replay is the record's, in memory, unless --profile names one.
    bool profileFromRecord_ = false;
    std::vector<ProfileAssignment> recordedProfile_;
};
