#pragma once
// The engine log: printf-style lines to a sink (stderr by default, or a file).
#include <functional>
#include <string>

namespace eng {

// Writes one formatted line (a line feed is added).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where lines go. Tests install a collector; the program may send them to a file.
void setLogSink(std::function<void(const std::string& line)> sink);
void resetLogSink();  // back to stderr

}  // namespace eng
