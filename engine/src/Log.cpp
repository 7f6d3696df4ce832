/*
 * Formats printf-style messages and passes each line to an optional sink and, from a chosen level
 * up, to stderr. The sink and the console level are shared state behind one mutex.
 */
#include "eng/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace eng {
namespace {
// The platform side may log from its own thread, so the sink is guarded.
std::mutex& sinkMutex() {
    // Built on first use, so logging also works during the start-up of other static objects.
    static std::mutex m;
    return m;
}
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s;
    return s;
}
LogLevel& consoleLevel() {
    static LogLevel level = LogLevel::Warning;
    return level;
}

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}

std::string formatLine(const char* format, va_list args) {
    // The measuring pass uses up its argument list, so it gets a copy and args stays fresh for the
    // second pass.
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A formatting error and an empty result both give an empty string.
    if (needed <= 0) return {};
    // One extra byte for the terminating zero that vsnprintf writes.
    std::vector<char> buffer(static_cast<size_t>(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<size_t>(needed));
}

void write(LogLevel level, const std::string& text) {
    const std::string line = prefix(level) + text;
    std::lock_guard<std::mutex> lock(sinkMutex());
    // The sink gets lines of every level and runs with the mutex held, so it must not log or call
    // the setters here itself.
    if (sink()) sink()(line);
    if (level >= consoleLevel()) std::fprintf(stderr, "%s\n", line.c_str());
}
}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatLine(format, args);
    va_end(args);
    write(LogLevel::Info, text);
}

void logWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatLine(format, args);
    va_end(args);
    write(LogLevel::Warning, text);
}

void logError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatLine(format, args);
    va_end(args);
    write(LogLevel::Error, text);
}

void setLogSink(std::function<void(const std::string& line)> s) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    sink() = std::move(s);
}

// A null function leaves the sink empty, which write tests before calling.
void resetLogSink() { setLogSink(nullptr); }

void setConsoleLogLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    consoleLevel() = level;
}

LogLevel consoleLogLevel() {
    std::lock_guard<std::mutex> lock(sinkMutex());
    return consoleLevel();
}

}  // namespace eng
