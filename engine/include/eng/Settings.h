#pragma once
// The player profile: typed keys (int, bool, double, string) in an SQLite database in WAL
// mode. A written value is visible at once and survives a crash of the program; flush()
// makes it durable against power loss. A key read with another type than it was written
// with reads as the default. A corrupt or unreadable file is moved aside (logged) and a fresh
// store is started.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace eng {

class Settings {
public:
    enum class Type { Int, Bool, Double, String };
    struct Entry {
        std::string key;
        Type type;
        std::variant<int32_t, bool, double, std::string> value;
    };

    // The process-wide store. Until open() is called it is an in-memory store.
    static Settings& getInstance();
    // Opens (or creates) the store at the path; ":memory:" keeps it in memory only. Closes
    // any store open before.
    bool open(const std::string& path);
    void close();
    const std::string& getPath() const;
    // $XDG_DATA_HOME/zombie-defence/profile.db, or ~/.local/share/zombie-defence/profile.db.
    static std::string defaultPath();

    int32_t getIntegerForKey(const std::string& key, int32_t defaultValue = 0);
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setIntegerForKey(const std::string& key, int32_t value);
    void setBoolForKey(const std::string& key, bool value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    std::optional<Type> typeOfKey(const std::string& key);
    void removeKey(const std::string& key);
    // Every key, sorted by name.
    std::vector<Entry> allEntries();
    // Makes everything written so far durable (a full checkpoint with fsync).
    void flush();

    Settings();
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
