#pragma once
// Writes a session's every input, with the time of the run it came at, as an input script
// that plays the session again: the header first (how the session began), then one `at T ...`
// line an input, written through at once so a crash keeps what came before it.
#include <cstdio>
#include <string>

#include "eng/InputScript.h"

namespace eng {

class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates (or empties) the file and writes the header; false with the reason in error.
    bool open(const std::string& path, const InputScript::Header& header, std::string& error);
    bool isOpen() const { return file_ != nullptr; }
    // One command at a time of the run, e.g. record(1.5, "tap 10 20").
    void record(double runTime, const std::string& command);
    // Closes the file; false (once) if anything written since open was lost, with the reason.
    bool close(std::string& error);
    // Whether a write has failed; the rest of the session is not recorded then.
    bool failed() const { return failed_; }

    // How a time of the run is written: rounded down to the microsecond, so that the line
    // runs after the same frame as the input did (frames are 1/60 s apart).
    static std::string formatTime(double runTime);
    // A number written with the digits it needs to read back as the same float.
    static std::string formatCoordinate(float value);

private:
    void write(const std::string& text);

    std::FILE* file_ = nullptr;
    std::string path_;
    bool failed_ = false;
    std::string problem_;
};

}  // namespace eng
