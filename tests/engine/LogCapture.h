#pragma once
// Collects the engine's log lines while it lives.
#include <string>
#include <vector>

#include "eng/Log.h"

class LogCapture {
public:
    LogCapture() {
        eng::setLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    ~LogCapture() { eng::resetLogSink(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // Number of lines that contain the text.
    size_t count(const std::string& text) const {
        size_t n = 0;
        for (const std::string& line : lines_)
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }
    bool contains(const std::string& text) const { return count(text) > 0; }

private:
    std::vector<std::string> lines_;
};
