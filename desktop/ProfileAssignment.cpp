/*
 * Turns the text of one --set option into a typed value and later writes it into the settings.
 * Parsing splits and checks the text and fills the value field that its type names; applying
 * switches on that type and calls the matching setter.
 */
#include "ProfileAssignment.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace {

// The whole text must be a base-10 number: 12a stops at the a and is refused. Reading into a long
// long first lets 2147483648 be seen as over INT32_MAX instead of being changed by the cast.
bool parseInt(const std::string& text, int32_t& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
}

// The profile's text is what the game writes and --print-profile shows as JSON: UTF-8.
bool isUtf8(const std::string& text) {
    // By default nlohmann's dump throws on text that is not valid UTF-8, so a dump that finishes
    // is the proof.
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

bool parseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // An overflow such as 1e999 comes back as infinity, so the isfinite test refuses it along with
    // inf and nan.
    out = std::strtod(text.c_str(), &end);
    return *end == '\0' && std::isfinite(out);
}

}  // namespace

std::optional<ProfileAssignment> ProfileAssignment::parse(const std::string& text, std::string& error) {
    size_t eq = text.find('=');
    // The colon is looked for after the equals sign, and the rest is the value whatever it holds:
    // name=string:x:y gives name, string and x:y.
    size_t colon = eq == std::string::npos ? std::string::npos : text.find(':', eq);
    if (eq == 0 || eq == std::string::npos || colon == std::string::npos) {
        error = "--set expects KEY=TYPE:VALUE (TYPE is int, bool, double or string), found '" + text + "'";
        return std::nullopt;
    }
    if (!isUtf8(text)) {
        error = "--set: the key and the value must be UTF-8 text";
        return std::nullopt;
    }
    ProfileAssignment a;
    a.key = text.substr(0, eq);
    std::string type = text.substr(eq + 1, colon - eq - 1);
    std::string value = text.substr(colon + 1);
    bool ok = true;
    if (type == "int") {
        a.type = eng::Settings::Type::Int;
        ok = parseInt(value, a.intValue);
    } else if (type == "bool") {
        a.type = eng::Settings::Type::Bool;
        ok = value == "true" || value == "false";
        a.boolValue = value == "true";
    } else if (type == "double") {
        a.type = eng::Settings::Type::Double;
        ok = parseDouble(value, a.doubleValue);
    } else if (type == "string") {
        a.type = eng::Settings::Type::String;
        a.stringValue = value;
    } else {
        error = "--set " + text + ": unknown type '" + type + "' (int, bool, double or string)";
        return std::nullopt;
    }
    if (!ok) {
        error = "--set " + text + ": '" + value + "' is not a valid " + type +
                (type == "bool" ? " (true or false)" : "");
        return std::nullopt;
    }
    return a;
}

void ProfileAssignment::applyTo(eng::Settings& settings) const {
    switch (type) {
        case eng::Settings::Type::Int: settings.setIntegerForKey(key, intValue); break;
        case eng::Settings::Type::Bool: settings.setBoolForKey(key, boolValue); break;
        case eng::Settings::Type::Double: settings.setDoubleForKey(key, doubleValue); break;
        case eng::Settings::Type::String: settings.setStringForKey(key, stringValue); break;
    }
}
