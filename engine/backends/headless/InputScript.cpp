#include "eng/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace eng {

namespace {

// The words of a line split at spaces, without its comment.
std::vector<std::string> plainWords(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// A word of a line and where it starts; a quoted word is given without its quotes.
struct Word {
    std::string text;
    size_t start = 0;
    bool quoted = false;
};

// The words of a line, without its comment: words are split at spaces, "a quoted word" may
// hold spaces and '#', and '#' outside quotes starts the comment. `rest` is the line up to
// the comment. An unclosed quote is an error.
std::vector<Word> words(const std::string& line, std::string& rest, std::string& error) {
    std::vector<Word> out;
    size_t i = 0;
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    rest = line;
    while (i < line.size()) {
        if (space(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#') {
            rest = line.substr(0, i);
            break;
        }
        Word w;
        w.start = i;
        if (line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                error = "a quote that is not closed";
                return {};
            }
            w.text = line.substr(i + 1, close - i - 1);
            w.quoted = true;
            i = close + 1;
        } else {
            while (i < line.size() && !space(line[i]) && line[i] != '#') w.text += line[i++];
        }
        out.push_back(std::move(w));
    }
    return out;
}

// Any notation of strtod passes, so "1e3" is 1000 and "-2.5" is fine; limits are up to the
// callers. "inf" and "nan" are refused by the isfinite test.
std::optional<double> number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // The whole word: "1\0xyz" is no number, though strtod stops at the zero byte.
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Taps land in design units; anything beyond this is a typo, and would not even survive the
// step to single precision.
constexpr double LARGEST_COORDINATE = 1e6;

// From 1970 to the end of year 9999, as the command line's --clock.
constexpr int64_t LAST_CLOCK = 253402300799;

bool takesPoint(InputScript::Kind kind) {
    return kind == InputScript::Kind::Tap || kind == InputScript::Kind::TouchDown ||
           kind == InputScript::Kind::TouchMove || kind == InputScript::Kind::TouchUp;
}

// The strict comparison refuses a name that is nothing but the suffix: ".png" fails, "a.png"
// passes.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() > suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

const std::map<std::string, InputScript::Kind>& kinds() {
    static const std::map<std::string, InputScript::Kind> table = {
        {"tap", InputScript::Kind::Tap},
        {"back", InputScript::Kind::Back},
        {"background", InputScript::Kind::Background},
        {"foreground", InputScript::Kind::Foreground},
        {"screenshot", InputScript::Kind::Screenshot},
        {"dump", InputScript::Kind::Dump},
        {"quit", InputScript::Kind::Quit},
        {"resize", InputScript::Kind::Resize},
        {"fullscreen", InputScript::Kind::FullScreen},
        {"down", InputScript::Kind::TouchDown},
        {"move", InputScript::Kind::TouchMove},
        {"up", InputScript::Kind::TouchUp},
        {"clock", InputScript::Kind::SetClock},
    };
    return table;
}

// How many words follow the command's name.
size_t argumentCount(InputScript::Kind kind) {
    switch (kind) {
        case InputScript::Kind::Tap:
        case InputScript::Kind::TouchDown:
        case InputScript::Kind::TouchMove:
        case InputScript::Kind::TouchUp:
        case InputScript::Kind::Resize: return 2;
        case InputScript::Kind::Screenshot:
        case InputScript::Kind::Dump:
        case InputScript::Kind::SetClock: return 1;
        default: return 0;
    }
}

// A file argument is the rest of the line (so a path may hold spaces), or one quoted word
// (for a path with '#' or with spaces at its ends).
std::vector<std::string> withFileArgument(const std::vector<Word>& words, const std::string& rest) {
    std::vector<std::string> w;
    for (const Word& word : words) w.push_back(word.text);
    if (words.size() > 4 && !words[3].quoted) {
        std::string file = rest.substr(words[3].start);
        file.erase(file.find_last_not_of(" \t\r") + 1);
        w.resize(3);
        w.push_back(file);
    }
    return w;
}

// Fills the command from the words of one line; returns the reason when the line is bad.
std::string parseCommand(const std::vector<std::string>& w, InputScript::Command& cmd) {
    if (w[0] != "at") return "expected 'at T COMMAND', found '" + w[0] + "'";
    if (w.size() < 3) return "expected 'at T COMMAND'";
    std::optional<double> time = number(w[1]);
    if (!time || *time < 0.0) return "'" + w[1] + "' is not a time in seconds (a number of 0 or more)";
    auto kind = kinds().find(w[2]);
    if (kind == kinds().end()) {
        return "unknown command '" + w[2] + "' (known: tap, back, background, foreground, screenshot, dump, quit, resize, "
               "fullscreen, down, move, up, clock)";
    }
    cmd.time = *time;
    cmd.kind = kind->second;
    size_t wanted = argumentCount(cmd.kind);
    if (w.size() - 3 != wanted) {
        return "'" + w[2] + "' takes " + std::to_string(wanted) + " argument" + (wanted == 1 ? "" : "s") + ", found " +
               std::to_string(w.size() - 3);
    }
    if (takesPoint(cmd.kind)) {
        std::optional<double> x = number(w[3]), y = number(w[4]);
        if (!x || !y) return w[2] + " needs two numbers X Y, found '" + w[3] + " " + w[4] + "'";
        if (std::abs(*x) > LARGEST_COORDINATE || std::abs(*y) > LARGEST_COORDINATE)
            return w[2] + " at '" + w[3] + " " + w[4] + "' is off any screen (coordinates up to 1000000)";
        cmd.x = static_cast<float>(*x);
        cmd.y = static_cast<float>(*y);
    } else if (cmd.kind == InputScript::Kind::Resize) {
        std::optional<double> width = number(w[3]), height = number(w[4]);
        const bool whole = width && height && *width == std::floor(*width) && *height == std::floor(*height);
        if (!whole || *width < 1.0 || *height < 1.0 || *width > 16384.0 || *height > 16384.0) {
            return "resize needs a size in whole pixels W H, found '" + w[3] + " " + w[4] + "'";
        }
        cmd.x = static_cast<float>(*width);
        cmd.y = static_cast<float>(*height);
    } else if (cmd.kind == InputScript::Kind::SetClock) {
        std::optional<double> clock = number(w[3]);
        if (!clock || *clock < 0.0 || *clock > LAST_CLOCK) {
            return "clock needs Unix seconds from 0 to " + std::to_string(LAST_CLOCK) + ", found '" + w[3] + "'";
        }
        cmd.clock = *clock;
    } else if (wanted == 1) {
        cmd.file = w[3];
        if (cmd.file.empty()) return "'" + w[2] + "' needs a file name";
        if (cmd.kind == InputScript::Kind::Screenshot && !endsWith(cmd.file, ".png")) {
            return "screenshot file '" + cmd.file + "' must end in .png";
        }
    }
    return {};
}

bool wholeNumber(const std::string& text, uint64_t& out) {
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoull(text);
    return true;
}

// A header line of a recorded session ("seed 5", "window 1136x640", "profile {...}"); the
// reason when the line is one and is bad, nullopt when it is no header line at all.
std::optional<std::string> parseHeaderLine(const std::string& line, const std::vector<std::string>& w,
                                           InputScript::Header& header) {
    if (w[0] == "profile") {
        header.hasProfile = true;
        // The rest of the line is JSON and may hold a '#', so it is taken as written.
        const size_t start = line.find_first_not_of(" \t", line.find("profile") + 7);
        if (start == std::string::npos) return std::string();
        std::string entry = line.substr(start);
        while (!entry.empty() && (entry.back() == '\r' || entry.back() == ' ')) entry.pop_back();
        if (entry.front() != '{' || entry.back() != '}') return "profile needs one JSON object, found '" + entry + "'";
        header.profile.push_back(entry);
        return std::string();
    }
    if (w[0] != "seed" && w[0] != "clock" && w[0] != "window" && w[0] != "zone" && w[0] != "scene" && w[0] != "version")
        return std::nullopt;
    if (w.size() != 2) return w[0] + " takes 1 argument, found " + std::to_string(w.size() - 1);
    const std::string& value = w[1];
    uint64_t n = 0;
    if (w[0] == "seed") {
        if (!wholeNumber(value, n)) return "seed needs a whole number of 0 or more, found '" + value + "'";
        header.seed = n;
    } else if (w[0] == "clock") {
        if (!wholeNumber(value, n) || n > static_cast<uint64_t>(LAST_CLOCK))
            return "clock needs Unix seconds from 0 to " + std::to_string(LAST_CLOCK) + ", found '" + value + "'";
        header.clock = static_cast<int64_t>(n);
    } else if (w[0] == "window") {
        const size_t x = value.find('x');
        uint64_t width = 0, height = 0;
        if (x == std::string::npos || !wholeNumber(value.substr(0, x), width) || !wholeNumber(value.substr(x + 1), height) ||
            width < 1 || height < 1 || width > 16384 || height > 16384) {
            return "window needs a size WxH in pixels, found '" + value + "'";
        }
        header.width = static_cast<int>(width);
        header.height = static_cast<int>(height);
    } else if (w[0] == "zone") {
        header.zone = value;
    } else if (w[0] == "scene") {
        header.scene = value;
    } else {
        header.version = value;
    }
    return std::string();
}

}  // namespace

std::optional<InputScript> InputScript::parse(const std::string& text, const std::string& name, std::string& error) {
    InputScript script;
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (line.find('\0') != std::string::npos) {
            error = name + ":" + std::to_string(lineNumber) + ": a zero byte in the line (the script must be text)";
            return std::nullopt;
        }
        // A header line is told by its first word (its value, JSON for a profile entry, is
        // taken as written).
        const std::vector<std::string> plain = plainWords(line);
        if (plain.empty()) continue;
        std::optional<std::string> headerProblem = parseHeaderLine(line, plain, script.header_);
        if (headerProblem && !headerProblem->empty()) {
            error = name + ":" + std::to_string(lineNumber) + ": " + *headerProblem;
            return std::nullopt;
        }
        if (headerProblem) continue;
        std::string rest, why;
        std::vector<Word> parts = words(line, rest, why);
        if (parts.empty() && why.empty()) continue;
        Command cmd;
        cmd.line = lineNumber;
        if (why.empty()) {
            const auto kind = parts.size() >= 3 ? kinds().find(parts[2].text) : kinds().end();
            const bool takesFile = kind != kinds().end() && (kind->second == InputScript::Kind::Screenshot ||
                                                              kind->second == InputScript::Kind::Dump);
            std::vector<std::string> w;
            if (takesFile) w = withFileArgument(parts, rest);
            else for (const Word& word : parts) w.push_back(word.text);
            why = parseCommand(w, cmd);
        }
        if (!why.empty()) {
            error = name + ":" + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        }
        script.commands_.push_back(cmd);
    }
    std::stable_sort(script.commands_.begin(), script.commands_.end(),
                     [](const Command& a, const Command& b) { return a.time < b.time; });
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
    std::error_code ec;
    std::ifstream file;
    // The test for a regular file keeps directories out, and with ec it reports failure without
    // throwing. Binary mode leaves line ends alone; a carriage return before the newline is white
    // space to words.
    if (std::filesystem::is_regular_file(path, ec)) file.open(path, std::ios::binary);
    if (!file.is_open() || !file) {
        error = path + ": cannot read the script";
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str(), path, error);
}

}  // namespace eng
