#pragma once
// The input script that drives a run by time: one command a line,
//   at T tap X Y | at T back | at T background | at T foreground |
//   at T screenshot FILE.png | at T dump FILE.json | at T quit |
//   at T resize W H | at T fullscreen
// with '#' comments and blank lines. T is in seconds of the run, X Y in design units of the
// visible area (origin at its bottom-left). docs/script-format.md has the details.
#include <optional>
#include <string>
#include <vector>

namespace eng {

class InputScript {
public:
    enum class Kind { Tap, Back, Background, Foreground, Screenshot, Dump, Quit, Resize, FullScreen };
    struct Command {
        double time = 0.0;
        Kind kind = Kind::Quit;
        float x = 0.f, y = 0.f;  // tap; resize: width and height in pixels
        std::string file;        // screenshot, dump
        int line = 0;            // where it was written
    };

    // Parses a whole script; on the first bad line returns nullopt with "NAME:LINE: why" in
    // error. Commands come out ordered by time, equal times in the order written.
    static std::optional<InputScript> parse(const std::string& text, const std::string& name, std::string& error);
    // Reads and parses the file; an unreadable file is an error too.
    static std::optional<InputScript> load(const std::string& path, std::string& error);

    const std::vector<Command>& commands() const { return commands_; }

private:
    std::vector<Command> commands_;
};

}  // namespace eng
