/*
 * Reads the gallery's JSON into sizes, states and steps, checking it on the way. Control runs from
 * load to parse, which fills each state from its own values over the shared defaults and passes
 * each step line to appendSteps. That expands repeats and leaves single steps to parseStep. The
 * first fault ends the reading with no list at all. Its message grows on the way out: parseStep
 * quotes the line, parse puts the state's name in front and load the file's path.
 */
#include "GalleryState.h"

#include <fstream>
#include <set>
#include <sstream>

namespace {

std::optional<ScreenSize> parseSize(const std::string& text) {
    ScreenSize size;
    char x = 0;
    std::istringstream in(text);
    // Extraction stops at the first character that does not fit, so "1280x720" splits into 1280,
    // 'x' and 720. Zero or negative sides are refused.
    if (!(in >> size.width >> x >> size.height) || x != 'x' || size.width <= 0 || size.height <= 0) return std::nullopt;
    return size;
}

bool parseNumber(const std::string& word, double& out) {
    try {
        size_t used = 0;
        out = std::stod(word, &used);
        // The whole word must be used up: "0.5" is accepted and "0.5s" is not. stod throws on an
        // empty word or one out of range, and that also comes back as false.
        return used == word.size();
    } catch (const std::exception&) {
        return false;
    }
}

// "image=arrow.png#2": field, value and match.
bool parseSelector(const std::string& text, GalleryStep& step) {
    size_t eq = text.find('=');
    if (eq == std::string::npos) return false;
    step.field = text.substr(0, eq);
    step.value = text.substr(eq + 1);
    // The last '#' is the one that counts, so "text=A#1#2" means the second match of "A#1". A
    // value that holds a '#' itself therefore needs a match number written after it.
    size_t hash = step.value.rfind('#');
    if (hash != std::string::npos) {
        double n = 0;
        // Matches count from 1 forwards or from -1 backwards, so 0 names none.
        if (!parseNumber(step.value.substr(hash + 1), n) || n == 0) return false;
        step.match = static_cast<int>(n);
        step.value = step.value.substr(0, hash);
    }
    static const std::set<std::string> fields = {"image", "text", "tag", "name", "class"};
    return fields.count(step.field) && !step.value.empty();
}

}  // namespace

// One line of the file: a step, or "repeat N: STEP; STEP; ..." for the steps N times over.
bool GalleryStateList::appendSteps(const std::string& line, std::vector<GalleryStep>& steps, std::string& error) {
    if (line.rfind("repeat ", 0) != 0) {
        std::optional<GalleryStep> step = parseStep(line, error);
        if (step) steps.push_back(*step);
        return step.has_value();
    }
    size_t colon = line.find(':');
    double times = 0;
    // The count sits between "repeat ", which is 7 characters long, and the colon: in "repeat 10:
    // back" the colon is at 9, so two characters are read.
    if (colon == std::string::npos || !parseNumber(line.substr(7, colon - 7), times) || times < 1) {
        error = "'" + line + "': repeat needs a count and a colon (repeat 10: tap ...; wait 0.5)";
        return false;
    }
    std::vector<GalleryStep> body;
    std::istringstream in(line.substr(colon + 1));
    // The split is made before any step is parsed, so a step inside a repeat cannot contain a
    // semicolon. Nor can it be another repeat, since parseStep does not know that word.
    for (std::string part; std::getline(in, part, ';');) {
        // For a blank part the search returns npos and erase removes everything, so a trailing
        // semicolon or a double one is skipped.
        part.erase(0, part.find_first_not_of(' '));
        if (part.empty()) continue;
        std::optional<GalleryStep> step = parseStep(part, error);
        if (!step) return false;
        step->optional = true;
        body.push_back(*step);
    }
    // The caller's list is touched only after the whole body has parsed. Two steps repeated 10
    // times add 20 entries, and a fraction in the count is dropped.
    for (int i = 0; i < static_cast<int>(times); ++i) steps.insert(steps.end(), body.begin(), body.end());
    return true;
}

std::optional<GalleryStep> GalleryStateList::parseStep(const std::string& line, std::string& error) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    std::string rest;
    std::getline(in, rest);
    rest.erase(0, rest.find_first_not_of(' '));
    GalleryStep step;
    step.source = line;
    if (verb == "wait") {
        step.kind = GalleryStep::Kind::Wait;
        if (!parseNumber(rest, step.seconds) || step.seconds < 0) {
            error = "'" + line + "': wait needs seconds (0 or more)";
            return std::nullopt;
        }
    } else if (verb == "tap") {
        std::istringstream coords(rest);
        double x = 0, y = 0;
        std::string extra;
        // Coordinates are tried first. Reading a further word must fail, so "10 20 30" is not
        // taken as a point; it goes on to the selector, which refuses it for want of an '='.
        if (coords >> x >> y && !(coords >> extra)) {
            step.kind = GalleryStep::Kind::Tap;
            step.x = static_cast<float>(x);
            step.y = static_cast<float>(y);
        } else if (parseSelector(rest, step)) {
            step.kind = GalleryStep::Kind::TapNode;
        } else {
            error = "'" + line + "': tap needs X Y or FIELD=VALUE[#N] (image, text, tag, name, class)";
            return std::nullopt;
        }
    } else if (verb == "back" || verb == "background" || verb == "foreground") {
        step.kind = verb == "back" ? GalleryStep::Kind::Back
                    : verb == "background" ? GalleryStep::Kind::Background
                                           : GalleryStep::Kind::Foreground;
    } else {
        error = "'" + line + "': unknown step (wait, tap, back, background, foreground)";
        return std::nullopt;
    }
    return step;
}

std::optional<GalleryStateList> GalleryStateList::parse(const nlohmann::json& file, std::string& error) {
    GalleryStateList list;
    const nlohmann::json sizes = file.value("sizes", nlohmann::json::array());
    for (const auto& s : sizes) {
        std::optional<ScreenSize> size = s.is_string() ? parseSize(s.get<std::string>()) : std::nullopt;
        if (!size) {
            error = "sizes: '" + s.dump() + "' is not WIDTHxHEIGHT";
            return std::nullopt;
        }
        list.sizes.push_back(*size);
    }
    const nlohmann::json defaults = file.value("defaults", nlohmann::json::object());
    std::set<std::string> names;
    const nlohmann::json states = file.value("states", nlohmann::json::array());
    for (const auto& s : states) {
        GalleryState state;
        state.name = s.value("name", "");
        // insert reports false for a name already seen, so one test catches duplicates as they
        // come.
        if (state.name.empty() || !names.insert(state.name).second) {
            error = "a state needs a unique name (found '" + state.name + "')";
            return std::nullopt;
        }
        state.title = s.value("title", state.name);
        state.pending = s.value("pending", "");
        state.scene = s.value("scene", defaults.value("scene", ""));
        // The state's own value wins, then the file's defaults, then the value the struct starts
        // with; the seed works the same way.
        state.clock = s.value("clock", defaults.value("clock", state.clock));
        state.seed = s.value("seed", defaults.value("seed", state.seed));
        // Merged key by key, not replaced: defaults of {"a": 1, "b": 2} with an own profile of
        // {"a": 7} give a 7 and b 2.
        state.profile = defaults.value("profile", nlohmann::json::object());
        const nlohmann::json own = s.value("profile", nlohmann::json::object());
        for (const auto& [key, value] : own.items()) {
            // writeProfile stores just these kinds, so a list, object or null is refused here,
            // where the message can name the state and key.
            if (!value.is_boolean() && !value.is_number() && !value.is_string()) {
                error = state.name + ": profile value of '" + key + "' must be a bool, number or text";
                return std::nullopt;
            }
            state.profile[key] = value;
        }
        const nlohmann::json steps = s.value("steps", nlohmann::json::array());
        for (const auto& line : steps) {
            if (!line.is_string() || !appendSteps(line.get<std::string>(), state.steps, error)) {
                error = state.name + ": " + (line.is_string() ? error : "a step must be text");
                return std::nullopt;
            }
        }
        list.states.push_back(std::move(state));
    }
    return list;
}

std::optional<GalleryStateList> GalleryStateList::load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read '" + path + "'";
        return std::nullopt;
    }
    // The flags turn exceptions off and allow comments in the file. Bad JSON then comes back as a
    // discarded value, which is tested next.
    nlohmann::json file = nlohmann::json::parse(in, nullptr, false, true);
    if (file.is_discarded()) {
        error = "'" + path + "' is not JSON";
        return std::nullopt;
    }
    std::optional<GalleryStateList> list = parse(file, error);
    if (!list) error = path + ": " + error;
    return list;
}
