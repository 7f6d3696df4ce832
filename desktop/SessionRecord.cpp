/*
 * Builds the header a recorded session begins with, reads its profile entries back for a replay,
 * and names the two files that hold the last and the previous record. headerNow() turns each
 * settings entry into one JSON object with key, type and value, and recordedProfile() checks such
 * objects one by one through entryOf(), so both sides must agree on those fields and on the type
 * names. The class keeps no state of its own: the environment, the file system and the arguments
 * supply everything.
 */
#include "SessionRecord.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

#ifdef ZD_VERSION
constexpr const char* VERSION = ZD_VERSION;
#else
constexpr const char* VERSION = "unknown";
#endif

// A variable that is set but empty counts as unset. With neither XDG_STATE_HOME nor HOME the
// folder is ./.local/state/zombie-defence, relative to the working directory.
fs::path stateFolder() {
    const char* stateHome = std::getenv("XDG_STATE_HOME");
    fs::path base;
    if (stateHome && *stateHome) {
        base = stateHome;
    } else {
        const char* home = std::getenv("HOME");
        base = fs::path(home && *home ? home : ".") / ".local" / "state";
    }
    return base / "zombie-defence";
}


// One entry of the header as the profile value it was; the reason when it is not one.
std::optional<ProfileAssignment> entryOf(const std::string& text, std::string& error) {
    // With exceptions turned off, bad JSON gives a discarded value, which is no object and so
    // fails the next check.
    nlohmann::json entry = nlohmann::json::parse(text, nullptr, false);
    if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string() || !entry.contains("type") ||
        !entry.contains("value")) {
        error = "profile entry '" + text + "' is not {\"key\", \"type\", \"value\"}";
        return std::nullopt;
    }
    ProfileAssignment a;
    a.key = entry["key"].get<std::string>();
    const nlohmann::json& value = entry["value"];
    const std::string type = entry["type"].is_string() ? entry["type"].get<std::string>() : "";
    // The range is checked before the cast to 32 bits: 3000000000 is refused here instead of
    // turning into another number.
    if (type == "int" && value.is_number_integer() && value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX) {
        a.type = eng::Settings::Type::Int;
        a.intValue = static_cast<int32_t>(value.get<int64_t>());
    } else if (type == "bool" && value.is_boolean()) {
        a.type = eng::Settings::Type::Bool;
        a.boolValue = value.get<bool>();
    } else if (type == "double" && value.is_number()) {
        // Whole numbers pass too, so a double written as 2 is still read as a double.
        a.type = eng::Settings::Type::Double;
        a.doubleValue = value.get<double>();
    } else if (type == "string" && value.is_string()) {
        a.type = eng::Settings::Type::String;
        a.stringValue = value.get<std::string>();
    } else {
        error = "profile entry '" + text + "' has no value of its type";
        return std::nullopt;
    }
    return a;
}

}  // namespace

std::string SessionRecord::lastSessionPath() { return (stateFolder() / "last-session.txt").string(); }

std::string SessionRecord::previousSessionPath() { return (stateFolder() / "previous-session.txt").string(); }

void SessionRecord::startNewLastSession() {
    // Errors land in ec and are dropped, so a folder that cannot be written does not stop the
    // program. Call this before the new record is opened on the same path, because opening
    // truncates the file.
    std::error_code ec;
    fs::create_directories(stateFolder(), ec);
    if (fs::exists(lastSessionPath(), ec)) fs::rename(lastSessionPath(), previousSessionPath(), ec);
}

eng::InputScript::Header SessionRecord::headerNow(uint64_t seed, int64_t clock, int width, int height,
                                                  eng::Settings& profile) {
    eng::InputScript::Header header;
    header.seed = seed;
    header.clock = clock;
    header.width = width;
    header.height = height;
    header.zone = currentZone();
    header.version = version();
    header.hasProfile = true;
    for (const eng::Settings::Entry& e : profile.allEntries()) {
        nlohmann::json value;
        // The variant's held type picks the JSON type, which entryOf() later compares with the
        // type name.
        std::visit([&value](const auto& v) { value = v; }, e.value);
        nlohmann::json entry = {{"key", e.key}, {"type", eng::Settings::typeName(e.type)}, {"value", value}};
        // Bytes that are not UTF-8 are kept as the replacement sign rather than abort the run.
        header.profile.push_back(entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    return header;
}

std::optional<std::vector<ProfileAssignment>> SessionRecord::recordedProfile(const eng::InputScript::Header& header,
                                                                             std::string& error) {
    std::vector<ProfileAssignment> values;
    for (const std::string& text : header.profile) {
        std::optional<ProfileAssignment> a = entryOf(text, error);
        // One bad entry rejects the whole profile, so a replay never starts from half of it. A
        // header without entries gives an empty list, not nullopt.
        if (!a) return std::nullopt;
        values.push_back(*a);
    }
    return values;
}

std::string SessionRecord::currentZone() {
    if (const char* tz = std::getenv("TZ"); tz && *tz) return tz;
    std::error_code ec;
    // The system's zone is the zoneinfo file /etc/localtime links to.
    const fs::path target = fs::read_symlink("/etc/localtime", ec);
    if (!ec) {
        const std::string text = target.string();
        const size_t at = text.find("zoneinfo/");
        // 9 is the length of "zoneinfo/": /usr/share/zoneinfo/Europe/Paris gives Europe/Paris.
        if (at != std::string::npos) return text.substr(at + 9);
    }
    return "UTC";
}

std::string SessionRecord::version() { return VERSION; }
