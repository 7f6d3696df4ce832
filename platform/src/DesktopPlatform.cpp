/*
 * Every platform call passes through record, which writes a JSON line to the log file if one is
 * open and keeps the call in memory; calls with something to show then put up a notice. configure
 * must run before the game makes its first call, because it empties both this object and the
 * analytics sink before opening their files and installing the object as the current side.
 */
#include "platform/DesktopPlatform.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "eng/Clock.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Notice.h"
#include "platform/AnalyticsSink.h"

DesktopPlatform& DesktopPlatform::getInstance() {
    static DesktopPlatform instance;
    return instance;
}

void DesktopPlatform::configure(const std::string& platformLogPath, const std::string& analyticsLogPath) {
    DesktopPlatform& desktop = getInstance();
    desktop.reset();
    // Comes after reset, which would close the file again and clear its path. A file that cannot
    // be opened does not stop the start; only a warning is logged.
    desktop.setLogPath(platformLogPath);
    AnalyticsSink::getInstance().reset();
    AnalyticsSink::getInstance().setOutputPath(analyticsLogPath);
    PlatformSide::install(&desktop);
}

bool DesktopPlatform::setLogPath(const std::string& path) {
    if (file_.is_open()) file_.close();
    path_ = path;
    if (path.empty()) return true;
    file_.open(path, std::ios::out | std::ios::trunc);
    if (!file_) {
        eng::logWarning("Platform: cannot write %s; calls are kept in memory only", path.c_str());
        return false;
    }
    return true;
}

void DesktopPlatform::record(const std::string& method, std::vector<std::string> arguments) {
    Call call{eng::Director::getInstance().getTotalTime(), method, std::move(arguments)};
    if (file_.is_open()) {
        nlohmann::ordered_json line = {{"time", call.time}, {"method", call.method}, {"arguments", call.arguments}};
        // The notification text may hold bytes that are not UTF-8; the replace handler keeps dump
        // from throwing on them.
        file_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        file_.flush();
    }
    // The move comes last because the JSON line above still reads the call's fields.
    calls_.push(std::move(call));
}

void DesktopPlatform::notice(const std::string& text) { eng::Notice::getInstance().show(text); }

void DesktopPlatform::registerOnBrightwall() { record("registerOnBrightwall"); }

void DesktopPlatform::loadBrightwallAds() { record("loadBrightwallAds"); }

bool DesktopPlatform::showBrightwallAds() {
    record("showBrightwallAds");
    notice("Ad: Brightwall cross-promotion panel");
    return true;
}

void DesktopPlatform::openPlayStoreOurGameDownloadLink() {
    record("openPlayStoreOurGameDownloadLink");
    notice("Store: page of our other game");
}

void DesktopPlatform::showVideoAdOnDemand() {
    record("showVideoAdOnDemand");
    notice("Ad: video ad");
}

void DesktopPlatform::openFacebookLink() {
    record("openFacebookLink");
    notice("Link: Facebook page");
}

void DesktopPlatform::openGooglePlayLink() {
    record("openGooglePlayLink");
    notice("Store: game page");
}

void DesktopPlatform::scheduleUnlockItemNotification(const std::string& text) {
    record("scheduleUnlockItemNotification", {text});
    // text is "title#seconds"
    const size_t hash = text.rfind('#');
    // The last '#' splits the text, so a title may contain one itself: "Gun #2#90" shows as "Gun
    // #2 in 90 s". Without any '#' the whole text is shown.
    if (hash == std::string::npos) {
        notice("Notification scheduled: " + text);
    } else {
        notice("Notification scheduled: " + text.substr(0, hash) + " in " + text.substr(hash + 1) + " s");
    }
}

void DesktopPlatform::setNotification(int day) {
    record("setNotification", {std::to_string(day)});
    notice("Notification scheduled: daily reward day " + std::to_string(day));
}

int DesktopPlatform::getElapsedTime() {
    record("getElapsedTime");
    // The phone's side answers with a 32-bit int; past 2038 it holds at the limit.
    const int64_t now = eng::Clock::getInstance().time();
    // Clamped before the cast, so a negative clock gives 0 and a large one 2147483647 instead of
    // wrapping.
    return static_cast<int>(std::clamp<int64_t>(now, 0, std::numeric_limits<int32_t>::max()));
}

std::string DesktopPlatform::getFlurryId() {
    // The key itself is neither recorded nor logged.
    record("getFlurryId");
    const char* key = std::getenv(ANALYTICS_KEY_VARIABLE);
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    return key ? std::string(key) : std::string();
}

void DesktopPlatform::reset() {
    if (file_.is_open()) file_.close();
    path_.clear();
    calls_.clear();
}
