/*
 * Turns the command line into a ProgramOptions and builds the help text. parse() hands each
 * argument to parseOne(), which sets a flag or looks the name up in a table of setters; a setter
 * reads the value, checks its form and stores it. The first bad argument ends the parse with a
 * message in error. File paths and the scene name are only checked for being non-empty here, so
 * whether they can be used has to be found out later.
 */
#include "ProgramOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

#include "autoplay/AutoPlaySkill.h"
#include "autoplay/ScreenPlayer.h"
#include "eng/SceneRegistry.h"

namespace {

bool parseUnsigned(const std::string& text, uint64_t& out) {
    // strtoull skips leading spaces and then wraps a minus sign round to a huge value, so
    // only a digit may start the text.
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    char* end = nullptr;
    // strtoull reports a number above 18446744073709551615 only through errno, which it does not
    // clear on success, so errno is zeroed first.
    errno = 0;
    out = std::strtoull(text.c_str(), &end, 10);
    return *end == '\0' && errno != ERANGE;
}

// The whole text has to be used up: 12a stops at the a and is refused. A minus sign is accepted,
// so callers check the range themselves.
bool parseSigned(const std::string& text, int64_t& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text.c_str(), &end, 10);
    return *end == '\0' && errno != ERANGE;
}

// 1136x640 splits at the first x into 1136 and 640, while 800x600x2 leaves 600x2 for the height
// and is refused. The sides are read as 64-bit numbers and limited to 1 to 16384 before the cast,
// so they fit an int. w and h change only when both sides are good.
bool parseSize(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    int64_t pw = 0, ph = 0;
    if (x == std::string::npos || !parseSigned(text.substr(0, x), pw) || !parseSigned(text.substr(x + 1), ph)) return false;
    if (pw <= 0 || ph <= 0 || pw > 16384 || ph > 16384) return false;
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return true;
}

using Setter = std::function<bool(ProgramOptions&, const std::string&, std::string&)>;

// Options that take a value, and how each value is read; a false return with an empty
// error means "malformed value".
const std::map<std::string, Setter>& valueOptions() {
    // Built once, on the first call, and shared by later lookups. A new option that takes a value
    // needs an entry here and a line in usage().
    static const std::map<std::string, Setter> table = {
        {"--window", [](ProgramOptions& o, const std::string& v, std::string&) {
             // Remembers that the size came from the command line, so that a recorded script's
             // size does not replace it.
             o.windowGiven = true;
             return parseSize(v, o.width, o.height);
         }},
        {"--profile", [](ProgramOptions& o, const std::string& v, std::string&) { o.profile = v; return !v.empty(); }},
        {"--assets", [](ProgramOptions& o, const std::string& v, std::string&) {
             o.assets = v;
             // Without this mark the program looks for an installed asset folder and prefers it to
             // the default path.
             o.assetsGiven = true;
             return !v.empty();
         }},
        {"--script", [](ProgramOptions& o, const std::string& v, std::string&) { o.script = v; return !v.empty(); }},
        {"--record", [](ProgramOptions& o, const std::string& v, std::string&) { o.record = v; return !v.empty(); }},
        {"--seed", [](ProgramOptions& o, const std::string& v, std::string&) {
             uint64_t s = 0;
             if (!parseUnsigned(v, s)) return false;
             o.seed = s;
             return true;
         }},
        {"--clock", [](ProgramOptions& o, const std::string& v, std::string& error) {
             int64_t c = 0;
             if (!parseSigned(v, c)) return false;
             // From 1970 to the end of year 9999: every time of day is then defined and the
             // seed drawn from the clock cannot overflow.
             constexpr int64_t LAST_CLOCK = 253402300799;
             // Both ends are allowed. The setter fills in error itself, so the user sees the range
             // and not the general message about a bad value.
             if (c < 0 || c > LAST_CLOCK) {
                 error = "--clock " + v + ": give seconds since 1970 from 0 to " + std::to_string(LAST_CLOCK);
                 return false;
             }
             o.clock = c;
             return true;
         }},
        {"--analytics-log", [](ProgramOptions& o, const std::string& v, std::string&) { o.analyticsLog = v; return !v.empty(); }},
        {"--platform-log", [](ProgramOptions& o, const std::string& v, std::string&) { o.platformLog = v; return !v.empty(); }},
        {"--commit-log", [](ProgramOptions& o, const std::string& v, std::string&) { o.commitLog = v; return !v.empty(); }},
        {"--log", [](ProgramOptions& o, const std::string& v, std::string&) { o.log = v; return !v.empty(); }},
        {"--max-seconds", [](ProgramOptions& o, const std::string& v, std::string&) {
             char* end = nullptr;
             double s = std::strtod(v.c_str(), &end);
             // The text must be a complete, finite number above zero, which refuses 0, -5, inf,
             // nan and 10s.
             if (v.empty() || *end != '\0' || !std::isfinite(s) || s <= 0.0) return false;
             o.maxSeconds = s;
             return true;
         }},
        {"--scene", [](ProgramOptions& o, const std::string& v, std::string&) { o.scene = v; return !v.empty(); }},
        {"--renderer", [](ProgramOptions& o, const std::string& v, std::string&) {
             o.renderer = v;
             return v == "auto" || v == "software" || v == "gpu";
         }},
        {"--autoplay", [](ProgramOptions& o, const std::string& v, std::string&) {
             o.autoplay = v;
             // Parsed here only to check it; the options keep the text, which is parsed again when
             // the player starts.
             return AutoPlaySkills::parse(v).has_value();
         }},
        {"--autoplay-orders", [](ProgramOptions& o, const std::string& v, std::string& error) {
             o.autoplayOrders = v;
             // A temporary ScreenPlayer tries the orders out, so a mistake in them is reported
             // with its own message while the command line is still being read.
             return ScreenPlayer().setOrders(v, error);
         }},
        {"--autoplay-record", [](ProgramOptions& o, const std::string& v, std::string&) {
             o.autoplayRecord = v;
             return !v.empty();
         }},
        {"--set", [](ProgramOptions& o, const std::string& v, std::string& error) {
             auto a = ProfileAssignment::parse(v, error);
             // Assignments are kept in the order given and applied in that order, so when a key is
             // repeated the last one is written last.
             if (a) o.sets.push_back(*a);
             return a.has_value();
         }},
    };
    return table;
}

// One argument (and its value, when it takes one); false with the error set.
bool parseOne(ProgramOptions& o, int argc, char** argv, int& i, std::string& error) {
    std::string arg = argv[i];
    std::string value;
    bool inlineValue = false;
    // Only the first equals sign separates name and value, so --set=coins=int:5 gives --set and
    // coins=int:5. Arguments that do not start with two dashes are not split.
    if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        inlineValue = true;
    }
    // Flags take no value, so --headless=1 skips this block, is not found in the table and is
    // reported as an unknown option.
    if (!inlineValue) {
        bool* flag = arg == "--headless" ? &o.headless
                     : arg == "--print-profile" ? &o.printProfile
                     : (arg == "--help" || arg == "-h") ? &o.help
                     : (arg == "--verbose" || arg == "-v") ? &o.verbose
                                                           : nullptr;
        if (flag) {
            *flag = true;
            return true;
        }
    }
    auto setter = valueOptions().find(arg);
    if (setter == valueOptions().end()) {
        error = "unknown option '" + std::string(argv[i]) + "' (see --help)";
        return false;
    }
    if (!inlineValue) {
        if (i + 1 >= argc) {
            error = "option " + arg + " needs a value (see --help)";
            return false;
        }
        // Moves the caller's index too, so the loop in parse() does not read the value as an
        // option. The next argument is taken whatever it looks like: --log --verbose names a log
        // file called --verbose.
        value = argv[++i];
    }
    if (!setter->second(o, value, error)) {
        // A message from the setter is kept and the general one fills in only when there is none,
        // so error has to be empty when parsing starts.
        if (error.empty()) error = "bad value '" + value + "' for " + arg + " (see --help)";
        return false;
    }
    return true;
}

}  // namespace

std::optional<ProgramOptions> ProgramOptions::parse(int argc, char** argv, std::string& error) {
    ProgramOptions options;
    // Starts at 1 because argv[0] is the program's name. When an option is repeated its later
    // value replaces the earlier one, except for --set, which collects them.
    for (int i = 1; i < argc; ++i) {
        if (!parseOne(options, argc, argv, i, error)) return std::nullopt;
    }
    return options;
}

// The scene names come from the registry, so the list follows what this build has registered. The
// rest is fixed text: the 600 seconds named for headless runs, for one, must be kept equal to
// DEFAULT_HEADLESS_SECONDS in Program.cpp by hand.
std::string ProgramOptions::usage() {
    std::string scenes;
    for (const std::string& name : eng::SceneRegistry::names()) scenes += (scenes.empty() ? "" : ", ") + name;
    return "Usage: zombie-defence [options]\n"
           "  --headless               run without a window (fixed 1/60 s steps, no sleeping)\n"
           "  --window WxH             window (or offscreen picture) size in pixels, default 1136x640\n"
           "  --profile PATH           player profile database (default under $XDG_DATA_HOME);\n"
           "                           :memory: keeps it in memory only\n"
           "  --assets DIR             asset root (default: the installed assets beside the program,\n"
           "                           or this build tree's generated ones)\n"
           "  --script FILE            input script or recorded session (see docs/script-format.md)\n"
           "  --record FILE            write every input of the session, with its time, as a script\n"
           "                           that plays it again (a window always keeps the last session\n"
           "                           in $XDG_STATE_HOME/zombie-defence/last-session.txt)\n"
           "  --seed N                 seed of the random numbers (default: from the clock, logged)\n"
           "  --clock UNIX_SECONDS     start the game clock at this time; it then follows game time\n"
           "  --analytics-log FILE     write analytics events as JSON lines\n"
           "  --platform-log FILE      write every platform-side call as JSON lines\n"
           "  --commit-log FILE        append every profile write and commit as JSON lines (crash tests)\n"
           "  --log FILE               write every log line to FILE\n"
           "  -v, --verbose            every log line on the console too (default: warnings and errors)\n"
           "  --max-seconds S          end the run after S seconds (default 600 when headless)\n"
           "  --scene NAME             first scene instead of the splash; NAME is one of:\n"
           "                           " + scenes + "\n"
           "  --renderer KIND          the window's drawing: software, gpu or auto (the default:\n"
           "                           software where OpenGL runs on the processor)\n"
           "  --autoplay SKILL         the built-in player (casual, skilled, or player-R-A[-pu] with\n"
           "                           reaction R s and aim error A, -pu: uses power-ups) plays\n"
           "                           every battle\n"
           "  --autoplay-orders TEXT   what it does on the level map and the armoury before the\n"
           "                           battle (see Classes/autoplay/ScreenPlayer.h)\n"
           "  --autoplay-record FILE   append each battle's result to FILE as a JSON line and end\n"
           "                           the run after the first battle\n"
           "  --print-profile          print every profile key as a JSON line and exit\n"
           "  --set KEY=TYPE:VALUE     write a profile value before the launch (TYPE: int, bool,\n"
           "                           double, string; bool takes true or false); repeatable\n"
           "  --help                   this text\n"
           "Window controls: left mouse button = finger, Esc or Backspace = back key, F11 or\n"
           "Alt+Enter = full screen; the window can be resized (the picture keeps its shape).\n"
           "Bad input exits with status 2 before anything runs.\n";
}
