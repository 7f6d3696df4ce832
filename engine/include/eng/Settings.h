#pragma once
// The player profile: typed keys (int, bool, double, string) in an SQLite database in WAL
// mode. A written value is visible at once and survives a crash of the program; flush()
// makes it durable against power loss. A key read with another type than it was written
// with reads as the default. A store is ours when it carries APPLICATION_ID, or (written
// before the id) holds our settings table and nothing else; it gets the id when next opened
// for writing. A damaged store of ours is moved aside (logged) and a fresh one is started;
// anything else at the path (another program's database, an empty file, another file, a
// folder, a full disk, a lock, a missing permission) is only looked at, read-only, and the
// open fails with the reason in problem(). Only a missing path gets a new store. While a
// store is open for writing, a lock file beside it (PATH.lock) keeps a second copy of the
// game out. When writes stop reaching the file during play, the profile carries on in
// memory and the not-saving handler is told once.
#include <cstdint>
#include <functional>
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

    // PRAGMA application_id of our profiles: "ZDef".
    static constexpr int32_t APPLICATION_ID = 0x5A446566;

    // The process-wide store. Until open() is called it is an in-memory store.
    static Settings& getInstance();
    // Opens (or creates) the store at the path; ":memory:" keeps it in memory only. Closes
    // any store open before. False (the store is then in memory) when the path holds no
    // usable store and none may be made there; a read-only file opens as a copy in memory.
    bool open(const std::string& path);
    // Opens an existing store only to read it: nothing is created, moved aside or written, and
    // no lock is taken. A missing file reads as an empty store. A store that a killed program
    // left with a journal to roll back or a log to recover reads as the next open for writing
    // will find it (from a copy; the files are not changed).
    bool openForReading(const std::string& path);
    void close();
    const std::string& getPath() const;
    // $XDG_DATA_HOME/zombie-defence/profile.db, or ~/.local/share/zombie-defence/profile.db.
    static std::string defaultPath();
    // The name a type is stored and printed under: "int", "bool", "double" or "string".
    static const char* typeName(Type type);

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
    // Runs the writes as one transaction: after a crash either all of them are there or none.
    // The writes may run twice (the second time in memory) when the file fails under them, so
    // they must read what they build on from the store.
    void transaction(const std::function<void()>& writes);

    // Why the last open failed or why writes stopped reaching the file; empty while all is well.
    const std::string& problem() const;
    // True once a file profile could not be written (read-only, full, locked, damaged).
    bool saveFailed() const;
    // Told of each write to the file as a JSON line before it is made ({"set": KEY, "type":
    // TYPE, "value": VALUE} or {"remove": KEY}) and of each commit once it is safe from a
    // crash of the program ({"commit": true}): the crash test's record of what must survive.
    void setCommitLog(std::function<void(const std::string& line)> sink);
    // Told once, the first time the profile stops being saved; at once if it already has.
    void setNotSavingHandler(std::function<void(const std::string& reason)> handler);
    // The storage that keeps the file beyond this run (the browser's, behind the page) did not
    // keep what was committed: the not-saving handler is told as when the file fails, once per
    // open store for both, and at once when it is set later. The file goes on being written,
    // so that the storage catches up with all of it once it works again.
    void reportNotKept(const std::string& reason);
    // True once reportNotKept was called on the store open now.
    bool notKept() const;

    Settings();
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
