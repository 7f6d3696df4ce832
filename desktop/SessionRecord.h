#pragma once
// A session's record as the program keeps it: the header that says how the session began
// (seed, clock, window, time zone, version, the profile as it was), where a window keeps the
// last session's record for a player to send, and how a replay takes a record's header back.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ProfileAssignment.h"

#include "eng/InputScript.h"
#include "eng/Settings.h"

class SessionRecord {
public:
    // $XDG_STATE_HOME/zombie-defence/last-session.txt (normally under ~/.local/state).
    static std::string lastSessionPath();
    // The one before it, kept when a new session starts.
    static std::string previousSessionPath();
    // Makes the folder and moves the last session's record to the previous one's place.
    static void startNewLastSession();

    // How a session starting now begins, with the profile's every value as it is now.
    static eng::InputScript::Header headerNow(uint64_t seed, int64_t clock, int width, int height,
                                              eng::Settings& profile);
    // The profile values of a recorded header; nullopt with the reason in error when an
    // entry is not a profile value.
    static std::optional<std::vector<ProfileAssignment>> recordedProfile(const eng::InputScript::Header& header,
                                                                         std::string& error);
    // The time zone local time follows here: TZ when it is set, else the system's zone name.
    static std::string currentZone();
    // The program's version, as the record's header and --help give it.
    static std::string version();
};
