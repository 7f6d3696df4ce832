/*
 * Turns a JSON file into screen sizes and gallery states, whose step lines become one flat list of
 * steps. The raw text is checked for nesting before it is parsed; then each state is read over the
 * shared defaults and its lines are expanded, repeats included. The first failure ends the work:
 * the helpers report it by their return value and leave the reason in error, and the callers put
 * the state's number and the path in front of it.
 */
#include "GalleryState.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// A double because the parsed count is compared with it before the cast to int.
constexpr double MAX_REPEAT_COUNT = 10000;

// Reads "1280x720" as 1280, 'x', 720. Extraction skips blanks, so "1280 x 720" reads the same.
std::optional<ScreenSize> parseSize(const std::string& text) {
    ScreenSize size;
    char x = 0;
    std::istringstream in(text);
    if (!(in >> size.width >> x >> size.height) || x != 'x' || size.width <= 0 || size.height <= 0) return std::nullopt;
    return size;
}

// The whole word must be a number: "2.5s" stops after 3 of 4 characters and fails. stod throws on
// empty or out-of-range text, which also ends as false. out may have been overwritten on failure.
bool parseNumber(const std::string& word, double& out) {
    try {
        size_t used = 0;
        out = std::stod(word, &used);
        return used == word.size();
    } catch (const std::exception&) {
        return false;
    }
}

// "image=arrow.png#2": field, value and match.
bool parseSelector(const std::string& text, GalleryStep& step) {
    // The first '=' splits, so the value may itself contain one.
    size_t eq = text.find('=');
    if (eq == std::string::npos) return false;
    step.field = text.substr(0, eq);
    step.value = text.substr(eq + 1);
    // The last '#' starts the match number: "text=A#1#2" means the second node showing "A#1". A
    // '#' with no number after it is refused.
    size_t hash = step.value.rfind('#');
    if (hash != std::string::npos) {
        double n = 0;
        // Matches count from 1, and from the end when negative (-1 is the last), so 0 has no
        // meaning.
        if (!parseNumber(step.value.substr(hash + 1), n) || n == 0) return false;
        step.match = static_cast<int>(n);
        step.value = step.value.substr(0, hash);
    }
    // GalleryCamera's matches() treats a field it doesn't know as a class name, so a field added
    // here needs a branch there.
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
    // The count sits between "repeat " (7 characters) and the first colon: in "repeat 10: wait 1"
    // the colon is at 9, leaving "10". A blank before the colon makes the count unreadable.
    if (colon == std::string::npos || !parseNumber(line.substr(7, colon - 7), times) || times < 1) {
        error = "'" + line + "': repeat needs a count and a colon (repeat 10: tap ...; wait 0.5)";
        return false;
    }
    if (times > MAX_REPEAT_COUNT) {
        error = "'" + line + "': repeat at most " + std::to_string(static_cast<int>(MAX_REPEAT_COUNT)) + " times";
        return false;
    }
    // Steps gather here first, so a bad one leaves the caller's list untouched.
    std::vector<GalleryStep> body;
    std::istringstream in(line.substr(colon + 1));
    // Splitting comes before parsing, so a value inside a repeat cannot hold a semicolon. Nor can
    // a repeat hold another, since parseStep doesn't know that verb.
    for (std::string part; std::getline(in, part, ';');) {
        // For a part of blanks alone the search gives npos and erase empties it, so a trailing ';'
        // adds no step.
        part.erase(0, part.find_first_not_of(' '));
        if (part.empty()) continue;
        std::optional<GalleryStep> step = parseStep(part, error);
        if (!step) return false;
        // A node may vanish before the rounds run out; the camera then carries on without
        // reporting a missing target.
        step->optional = true;
        body.push_back(*step);
    }
    // A count of 2.9 is cut to 2 rounds.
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
    // The camera quotes this text when it finds nothing to tap.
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
        // Coordinates are tried first and must be exactly two numbers; anything else is read as a
        // selector.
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

namespace {

using nlohmann::json;

// Bounds that keep a mistyped file from asking for the machine: nesting deeper than any states
// file needs and a number of steps per state far above what a screen takes (a repeat is
// bounded by MAX_REPEAT_COUNT above).
constexpr int MAX_NESTING = 64;
// Applies to the expanded list: a repeat of 100 with two steps counts as 200.
constexpr size_t MAX_STEPS = 200000;

// The deepest nesting of brackets outside strings; the parser never sees a file beyond the limit.
int nestingDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote doesn't end the
            // string and brackets after it stay uncounted.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// Pictures and dumps are named after the state inside --out: a plain file name only.
bool isPlainFileName(const std::string& name) {
    // Refusing a leading dot rules out "." and ".."; slashes fail the character test below. The
    // lambda takes unsigned char because isalnum is undefined for negative values.
    if (name.empty() || name.size() > 100 || name[0] == '.') return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_' || c == '.';
    });
}

const char* kindName(json::value_t type) {
    switch (type) {
        case json::value_t::object: return "an object";
        case json::value_t::array: return "a list";
        case json::value_t::string: return "text";
        case json::value_t::boolean: return "true or false";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "a whole number";
        case json::value_t::number_float: return "a number";
        default: return "null";
    }
}

// The member of the object if it is there, checked to be of the wanted kind.
bool member(const json& object, const char* key, json::value_t wanted, const json*& out, std::string& error) {
    // An absent key is a success with out left null, so callers must test the pointer as well as
    // the result. A found member is pointed to inside object, which must outlive it.
    out = nullptr;
    auto it = object.find(key);
    if (it == object.end()) return true;
    const bool whole = it->is_number_integer() || it->is_number_unsigned();
    // A clock of -5 passes and a seed of -5 doesn't; 3.0 fails for both because it is stored as a
    // float.
    const bool fits = wanted == json::value_t::number_integer ? whole
                      : wanted == json::value_t::number_unsigned ? it->is_number_unsigned() ||
                                                                       (it->is_number_integer() && it->get<int64_t>() >= 0)
                                                                 : it->type() == wanted;
    if (!fits) {
        error = std::string("'") + key + "' must be " +
                (wanted == json::value_t::number_unsigned ? "a whole number, 0 or more" : kindName(wanted)) +
                ", not " + kindName(it->type());
        return false;
    }
    out = &*it;
    return true;
}

// An absent key leaves out as it was, which is how a default survives a state that doesn't mention
// it.
bool text(const json& object, const char* key, std::string& out, std::string& error) {
    const json* found = nullptr;
    if (!member(object, key, json::value_t::string, found, error)) return false;
    if (found) out = found->get<std::string>();
    return true;
}

// One state of the file, over the defaults.
bool parseState(const json& s, const json& defaults, GalleryState& state, std::string& error) {
    if (!s.is_object()) {
        error = std::string("must be an object, not ") + kindName(s.type());
        return false;
    }
    // Read before the rest so that parse can name the state in later errors.
    if (!text(s, "name", state.name, error)) return false;
    if (!isPlainFileName(state.name)) {
        error = "the name '" + state.name + "' must be a plain file name (letters, digits, '-', '_', '.')";
        return false;
    }
    state.title = state.name;
    const json* found = nullptr;
    // Defaults go first and the state second, so the state wins. Profiles merge key by key:
    // defaults {a: 1, b: 2} under a state's {a: 5} give {a: 5, b: 2}.
    for (const json* source : {&defaults, &s}) {
        if (!text(*source, "scene", state.scene, error)) return false;
        if (!member(*source, "clock", json::value_t::number_integer, found, error)) return false;
        if (found) state.clock = found->get<int64_t>();
        if (!member(*source, "seed", json::value_t::number_unsigned, found, error)) return false;
        if (found) state.seed = found->get<uint64_t>();
        if (!member(*source, "profile", json::value_t::object, found, error)) return false;
        // Skips the rest of this round, so a new member read from both sources belongs above the
        // profile.
        if (!found) continue;
        for (const auto& [key, value] : found->items()) {
            // The camera's writeProfile reads whatever is neither bool nor number as text, which
            // would throw on a list, object or null.
            if (!value.is_boolean() && !value.is_number() && !value.is_string()) {
                error = "profile value of '" + key + "' must be a bool, number or text";
                return false;
            }
            state.profile[key] = value;
        }
    }
    // Title, pending and steps come from the state alone; in the defaults they have no effect.
    if (!text(s, "title", state.title, error) || !text(s, "pending", state.pending, error)) return false;
    if (!member(s, "steps", json::value_t::array, found, error)) return false;
    const json noSteps = json::array();
    for (const auto& line : found ? *found : noSteps) {
        if (!line.is_string()) {
            error = std::string("a step must be text, not ") + kindName(line.type());
            return false;
        }
        if (!GalleryStateList::appendSteps(line.get<std::string>(), state.steps, error)) return false;
        // Tested after each line, so a run of large repeats stops at the line that passes the
        // limit.
        if (state.steps.size() > MAX_STEPS) {
            error = "more than " + std::to_string(MAX_STEPS) + " steps";
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<GalleryStateList> GalleryStateList::parse(const nlohmann::json& file, std::string& error) {
    GalleryStateList list;
    if (!file.is_object()) {
        error = std::string("the file must be an object (sizes, defaults, states), not ") + kindName(file.type());
        return std::nullopt;
    }
    const json* sizes = nullptr;
    const json* defaults = nullptr;
    const json* states = nullptr;
    if (!member(file, "sizes", json::value_t::array, sizes, error) ||
        !member(file, "defaults", json::value_t::object, defaults, error) ||
        !member(file, "states", json::value_t::array, states, error))
        return std::nullopt;
    // Stands in for an absent "sizes" or "states", which makes that list empty and is no error.
    const json none = json::array();
    for (const auto& s : sizes ? *sizes : none) {
        std::optional<ScreenSize> size = s.is_string() ? parseSize(s.get<std::string>()) : std::nullopt;
        if (!size) {
            error = "sizes: '" + s.dump() + "' is not WIDTHxHEIGHT";
            return std::nullopt;
        }
        list.sizes.push_back(*size);
    }
    std::set<std::string> names;
    int index = 0;
    const json noDefaults = json::object();
    for (const auto& s : states ? *states : none) {
        // Counts from 1 for the messages, which may have no name to show.
        ++index;
        GalleryState state;
        if (!parseState(s, defaults ? *defaults : noDefaults, state, error)) {
            error = "state " + std::to_string(index) + (state.name.empty() ? "" : " '" + state.name + "'") + ": " + error;
            return std::nullopt;
        }
        // Two states of one name would write to the same picture and dump.
        if (!names.insert(state.name).second) {
            error = "state " + std::to_string(index) + ": the name '" + state.name + "' is taken by an earlier state";
            return std::nullopt;
        }
        list.states.push_back(std::move(state));
    }
    return list;
}

std::optional<GalleryStateList> GalleryStateList::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read '" + path + "'";
        return std::nullopt;
    }
    std::ostringstream content;
    content << in.rdbuf();
    const std::string text = content.str();
    if (nestingDepth(text) > MAX_NESTING) {
        error = "'" + path + "' nests lists and objects deeper than " + std::to_string(MAX_NESTING);
        return std::nullopt;
    }
    // The flags turn exceptions off and allow comments in the file; bad JSON comes back as a
    // discarded value, tested next.
    nlohmann::json file = nlohmann::json::parse(text, nullptr, false, true);
    if (file.is_discarded()) {
        error = "'" + path + "' is not JSON";
        return std::nullopt;
    }
    std::optional<GalleryStateList> list = parse(file, error);
    // Gives messages such as "states.json: state 3 'shop': more than 200000 steps".
    if (!list) error = path + ": " + error;
    return list;
}
