#include "eng/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace eng {
namespace {
// The platform side may log from its own thread, so the sink is guarded.
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s;
    return s;
}
}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (needed > 0) {
        std::vector<char> buffer(static_cast<size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<size_t>(needed));
    }
    va_end(args);

    std::lock_guard<std::mutex> lock(sinkMutex());
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void setLogSink(std::function<void(const std::string& line)> s) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    sink() = std::move(s);
}

void resetLogSink() { setLogSink(nullptr); }

}  // namespace eng
