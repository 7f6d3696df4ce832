#pragma once
// The analytics bridge: a session started with the service's key, ended, and events with one
// parameter each. Every record goes, as one JSON line, to the sink file when one is set
// (--analytics-log) and to an in-memory list that tests read. The key stays in memory: it is
// never written to the file or the log.
#include <fstream>
#include <string>
#include <vector>

#include "eng/History.h"

class AnalyticsSink {
public:
    struct Record {
        double time = 0.0;   // game seconds
        std::string event;   // "session_start", "session_end" or the event's name
        std::string key;     // parameter key (events only)
        std::string value;   // parameter value (events only)
    };

    static AnalyticsSink& getInstance();

    // Opens (truncates) the sink file; an empty path writes no file. False when it cannot be
    // opened (logged); records are still kept in memory.
    bool setOutputPath(const std::string& path);
    const std::string& getOutputPath() const { return path_; }

    void startSession(const std::string& apiKey);
    void endSession();
    void logEvent(const std::string& eventName, const std::string& key, const std::string& value);
    // With the debug log on, each event is also echoed (name and parameter) to the engine log.
    void setDebugLogEnabled(bool enabled) { debugLog_ = enabled; }
    bool isDebugLogEnabled() const { return debugLog_; }

    // --- for tests and the harness -----------------------------------------------------------
    bool isSessionActive() const { return sessionActive_; }
    // The key the running session was started with (in memory only).
    const std::string& sessionKey() const { return sessionKey_; }
    const std::vector<Record>& records() const { return records_.entries(); }
    void clearRecords() { records_.clear(); }
    // Forgets the session, the records and the file (back to the start state).
    void reset();

private:
    void write(const Record& record);

    std::string path_;
    std::ofstream file_;
    eng::History<Record> records_;
    std::string sessionKey_;
    bool sessionActive_ = false;
    bool debugLog_ = false;
};
