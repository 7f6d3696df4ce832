#pragma once
// The engine log: printf-style lines, each with a level. Every line goes to the sink when
// one is set (the program's log file, a test's collector); the console (stderr) shows the
// lines at its level and above, warnings and errors unless asked for more.
#include <functional>
#include <string>

namespace eng {

enum class LogLevel { Info, Warning, Error };

// Writes one formatted line (a line feed is added): what happened, for whoever reads the log.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Something went wrong and was put right (a missing picture drawn as a placeholder, ...).
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Something went wrong and could not be put right (a file not written, a scene not built).
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where every line goes. Tests install a collector; the program sends them to its log file.
void setLogSink(std::function<void(const std::string& line)> sink);
void resetLogSink();  // no sink: only the console

// The lowest level the console shows; Warning unless changed.
void setConsoleLogLevel(LogLevel level);
LogLevel consoleLogLevel();

}  // namespace eng
