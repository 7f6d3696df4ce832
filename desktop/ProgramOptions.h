#pragma once
// The command line of the program, parsed and checked before anything runs.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ProfileAssignment.h"

struct ProgramOptions {
    bool headless = false;
    int width = 1136;
    int height = 640;
    bool windowGiven = false;  // --window was on the command line
    std::string profile;  // empty: the default profile path
    std::string assets = ZD_DEFAULT_ASSET_DIR;
    bool assetsGiven = false;  // --assets was on the command line
    std::string script;
    std::string record;  // every input of the session as a script that replays it
    std::optional<uint64_t> seed;
    std::optional<int64_t> clock;
    std::string analyticsLog;
    std::string platformLog;
    // Every profile write and commit as JSON lines (for the crash tests).
    std::string commitLog;
    std::string log;
    std::optional<double> maxSeconds;
    std::string scene;
    std::string renderer = "auto";  // the window's: auto, software or gpu
    std::string autoplay;        // a skill of AutoPlaySkills, or empty
    std::string autoplayOrders;  // what the built-in player does on the map and the armoury
    std::string autoplayRecord;  // JSON lines of battle results; the run ends after one
    bool printProfile = false;
    std::vector<ProfileAssignment> sets;
    bool help = false;
    bool verbose = false;  // every log line on the console, not only warnings and errors

    // nullopt with a message naming the bad argument in error.
    static std::optional<ProgramOptions> parse(int argc, char** argv, std::string& error);
    // The help text, with the names --scene accepts in this build.
    static std::string usage();
};
