#pragma once
// The input script that drives a run by time: one command a line,
//   at T tap X Y | at T back | at T background | at T foreground |
//   at T screenshot FILE.png | at T dump FILE.json | at T quit |
//   at T resize W H | at T fullscreen | at T down X Y | at T move X Y | at T up X Y |
//   at T clock UNIX_SECONDS
// with '#' comments and blank lines, and the header of a recorded session (seed, clock,
// window, zone, scene, version, profile lines) that says how the session began. T is in seconds of the run, X Y in design units of the
// visible area (origin at its bottom-left). docs/script-format.md has the details.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class InputScript {
public:
    enum class Kind {
        Tap, Back, Background, Foreground, Screenshot, Dump, Quit, Resize, FullScreen,
        // One finger pressed, slid and lifted apart, as the mouse gives them in a window.
        TouchDown, TouchMove, TouchUp,
        // The game's clock set to a Unix time (a recorded window follows the wall clock so).
        SetClock
    };
    struct Command {
        double time = 0.0;
        Kind kind = Kind::Quit;
        float x = 0.f, y = 0.f;  // tap, down, move, up; resize: width and height in pixels
        double clock = 0.0;      // set clock: Unix seconds
        std::string file;        // screenshot, dump
        int line = 0;            // where it was written
    };

    // How a recorded session began: each line of it is optional, and a hand-written script
    // has none. A run takes what its command line does not say from here.
    struct Header {
        std::optional<uint64_t> seed;
        std::optional<int64_t> clock;
        std::optional<int> width, height;
        std::string zone;     // the time zone, as TZ names it
        std::string scene;    // the first scene, when it was not the splash
        std::string version;  // of the program that recorded it
        // The profile at the start, one JSON object {"key", "type", "value"} a line; a
        // recorded session that began on an empty profile has the section with no lines.
        bool hasProfile = false;
        std::vector<std::string> profile;
    };

    // Parses a whole script; on the first bad line returns nullopt with "NAME:LINE: why" in
    // error. Commands come out ordered by time, equal times in the order written.
    static std::optional<InputScript> parse(const std::string& text, const std::string& name, std::string& error);
    // Reads and parses the file; an unreadable file is an error too.
    static std::optional<InputScript> load(const std::string& path, std::string& error);

    const std::vector<Command>& commands() const { return commands_; }
    const Header& header() const { return header_; }

private:
    std::vector<Command> commands_;
    Header header_;
};

}  // namespace eng
