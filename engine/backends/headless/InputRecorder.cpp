/*
 * Writes a session as text that InputScript can parse: header lines first, then one "at T COMMAND"
 * line for each input. All output goes through write(), which latches the first failure in failed_
 * and problem_; later writes then do nothing, and close() reports that first problem.
 */
#include "eng/InputRecorder.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstring>

#include "eng/Log.h"

namespace eng {

InputRecorder::~InputRecorder() {
    std::string ignored;
    close(ignored);
}

bool InputRecorder::open(const std::string& path, const InputScript::Header& header, std::string& error) {
    std::string ignored;
    close(ignored);
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write the record '" + path + "': " + std::strerror(errno);
        return false;
    }
    path_ = path;
    // Cleared before the first header line, since write() skips everything while an earlier file's
    // failure is still set.
    failed_ = false;
    problem_.clear();
    write("# A recorded session of zombie-defence: play it again with --script this-file.\n");
    if (!header.version.empty()) write("version " + header.version + "\n");
    if (header.seed) write("seed " + std::to_string(*header.seed) + "\n");
    if (header.clock) write("clock " + std::to_string(*header.clock) + "\n");
    if (header.width && header.height) write("window " + std::to_string(*header.width) + "x" + std::to_string(*header.height) + "\n");
    if (!header.zone.empty()) write("zone " + header.zone + "\n");
    if (!header.scene.empty()) write("scene " + header.scene + "\n");
    if (header.hasProfile) {
        // The bare line sets hasProfile when read back, so an empty profile stays distinct from a
        // record without one.
        write("profile\n");
        for (const std::string& entry : header.profile) write("profile " + entry + "\n");
    }
    if (failed_) {
        error = problem_;
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    return true;
}

void InputRecorder::record(double runTime, const std::string& command) {
    if (file_ && !failed_) write("at " + formatTime(runTime) + " " + command + "\n");
}

bool InputRecorder::close(std::string& error) {
    if (!file_) return true;
    const bool closed = std::fclose(file_) == 0;
    // The stream is gone even when fclose fails, so the pointer must not be used again.
    file_ = nullptr;
    if (!closed && !failed_) {
        failed_ = true;
        problem_ = "cannot write the record '" + path_ + "': " + std::strerror(errno);
    }
    if (failed_) error = problem_;
    return !failed_;
}

void InputRecorder::write(const std::string& text) {
    if (failed_) return;
    // Through to the system at once: what was played before a crash is in the file.
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
        failed_ = true;
        problem_ = "cannot write the record '" + path_ + "': " + std::strerror(errno);
        logWarning("Record: %s; the rest of the session is not recorded", problem_.c_str());
    }
}

std::string InputRecorder::formatTime(double runTime) {
    // Rounds down so that a replay finds the command due on the same frame: 1/60 s becomes
    // 0.016666, while 0.016667 would lie past that frame and wait for the next. The added 1e-3 of
    // a microsecond keeps a product just under a whole number, such as 49999.9999999, from losing
    // a microsecond.
    const int64_t micros = static_cast<int64_t>(std::floor(runTime * 1e6 + 1e-3));
    char text[32];
    std::snprintf(text, sizeof text, "%" PRId64 ".%06" PRId64, micros / 1000000, micros % 1000000);
    return text;
}

std::string InputRecorder::formatCoordinate(float value) {
    char text[32];
    // Nine significant digits are enough to read back the identical float.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

}  // namespace eng
