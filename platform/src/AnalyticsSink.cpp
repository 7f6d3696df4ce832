/*
 * Session calls and logEvent stamp a record with the director's total time and hand it to write,
 * which stores it in memory first and then, while the file is open, appends it as a JSON line. The
 * session flag and key are shared by the start, end and reset calls. logEvent does not look at
 * them, so an event outside a session is recorded too.
 */
#include "platform/AnalyticsSink.h"

#include <nlohmann/json.hpp>

#include "eng/Director.h"
#include "eng/Log.h"

AnalyticsSink& AnalyticsSink::getInstance() {
    static AnalyticsSink instance;
    return instance;
}

bool AnalyticsSink::setOutputPath(const std::string& path) {
    // open fails on a stream that still holds a file, so the old one is closed first.
    if (file_.is_open()) file_.close();
    path_ = path;
    if (path.empty()) return true;
    file_.open(path, std::ios::out | std::ios::trunc);
    if (!file_) {
        eng::logWarning("Analytics: cannot write %s; events are kept in memory only", path.c_str());
        return false;
    }
    return true;
}

void AnalyticsSink::startSession(const std::string& apiKey) {
    // A session still open (no background call came) is ended first, as the service would.
    if (sessionActive_) endSession();
    sessionKey_ = apiKey;
    sessionActive_ = true;
    write({eng::Director::getInstance().getTotalTime(), "session_start", "", ""});
}

void AnalyticsSink::endSession() {
    // Ending twice writes one session_end only.
    if (!sessionActive_) return;
    sessionActive_ = false;
    sessionKey_.clear();
    write({eng::Director::getInstance().getTotalTime(), "session_end", "", ""});
}

void AnalyticsSink::logEvent(const std::string& eventName, const std::string& key,
                             const std::string& value) {
    if (debugLog_) eng::log("Analytics: %s {%s: %s}", eventName.c_str(), key.c_str(), value.c_str());
    write({eng::Director::getInstance().getTotalTime(), eventName, key, value});
}

void AnalyticsSink::write(const Record& record) {
    records_.push(record);
    if (!file_.is_open()) return;
    nlohmann::ordered_json line = {{"time", record.time}, {"event", record.event}};
    const bool isSessionMark = record.event == "session_start" || record.event == "session_end";
    if (!isSessionMark) {
        line["key"] = record.key;
        line["value"] = record.value;
    }
    // Player-supplied text may hold any bytes; replace what is not UTF-8 rather than throw.
    file_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    // Flushed per line, so a run that stops abruptly still leaves the lines written so far.
    file_.flush();
}

void AnalyticsSink::reset() {
    if (file_.is_open()) file_.close();
    path_.clear();
    records_.clear();
    sessionKey_.clear();
    sessionActive_ = false;
    debugLog_ = false;
}
