#include "eng/Settings.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <system_error>

#include "eng/Log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr const char* MEMORY = ":memory:";

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Resets a cached statement when a read or write is done with it, so that no read
// transaction stays open (a checkpoint needs none) and the next use starts clean.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
    ~StatementUse() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    sqlite3_stmt* get() const { return s_; }

private:
    sqlite3_stmt* s_;
};

const char* typeName(Settings::Type type) {
    switch (type) {
        case Settings::Type::Int: return "int";
        case Settings::Type::Bool: return "bool";
        case Settings::Type::Double: return "double";
        case Settings::Type::String: return "string";
    }
    return "string";
}

std::optional<Settings::Type> typeFromName(const std::string& name) {
    if (name == "int") return Settings::Type::Int;
    if (name == "bool") return Settings::Type::Bool;
    if (name == "double") return Settings::Type::Double;
    if (name == "string") return Settings::Type::String;
    return std::nullopt;
}

std::string columnText(sqlite3_stmt* s, int column) {
    const unsigned char* text = sqlite3_column_text(s, column);
    int bytes = sqlite3_column_bytes(s, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes))
                : std::string();
}

// SQLite's result code of the statement (SQLITE_OK when it ran).
int execute(sqlite3* db, const char* sql) {
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) logError("Settings: \"%s\" failed: %s", sql, error ? error : sqlite3_errstr(rc));
    sqlite3_free(error);
    return rc;
}

// True when PRAGMA quick_check finds the file sound.
bool passesQuickCheck(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &raw, nullptr) != SQLITE_OK) return false;
    StatementHandle s(raw);
    return sqlite3_step(s.get()) == SQLITE_ROW && columnText(s.get(), 0) == "ok";
}

// A store that is locked by another program is fine, only busy: it must never be moved aside.
bool isBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

struct OpenResult {
    DbHandle db;
    bool busy = false;  // failed only because another program holds the file
};

OpenResult failed(int rc) { return {nullptr, isBusy(rc)}; }

// Opens the file and makes sure it is a profile store we can read and write.
OpenResult openStore(const std::string& path) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    DbHandle db(raw);
    if (rc != SQLITE_OK) {
        logError("Settings: cannot open %s: %s", path.c_str(),
            raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return failed(rc);
    }
    sqlite3_busy_timeout(db.get(), 2000);
    bool memory = path == MEMORY;
    // A written value must survive a crash of the program at once: WAL with NORMAL commits
    // each write to the log file before returning; only power loss needs flush().
    if (!memory && (rc = execute(db.get(), "PRAGMA journal_mode=WAL")) != SQLITE_OK) return failed(rc);
    if ((rc = execute(db.get(), "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return failed(rc);
    if (!memory && !passesQuickCheck(db.get())) {
        rc = sqlite3_extended_errcode(db.get());
        logWarning("Settings: %s fails its integrity check", path.c_str());
        return failed(rc);
    }
    rc = execute(db.get(),
                 "CREATE TABLE IF NOT EXISTS settings("
                 "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)");
    if (rc != SQLITE_OK) return failed(rc);
    // A table of that name from something else is as unusable as garbage.
    sqlite3_stmt* probe = nullptr;
    rc = sqlite3_prepare_v2(db.get(), "SELECT key, type, value FROM settings LIMIT 1", -1, &probe,
                            nullptr);
    StatementHandle probeHandle(probe);
    if (rc != SQLITE_OK) {
        logWarning("Settings: %s holds no usable settings table", path.c_str());
        return failed(rc);
    }
    return {std::move(db), false};
}

// Lowest n for which PATH.corrupt-<n> (and its -wal/-shm) is free.
std::string corruptName(const std::string& path) {
    for (int n = 1;; ++n) {
        std::string candidate = path + ".corrupt-" + std::to_string(n);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(candidate, ec)) &&
            !fs::exists(fs::symlink_status(candidate + "-wal", ec)))
            return candidate;
    }
}

// Moves the unusable file (with the journal files that belong to it) out of the way.
bool moveAside(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return false;
    std::string target = corruptName(path);
    fs::rename(path, target, ec);
    if (ec) {
        logError("Settings: cannot move %s aside: %s", path.c_str(), ec.message().c_str());
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(fs::symlink_status(path + suffix, ignored)))
            fs::rename(path + suffix, target + suffix, ignored);
    }
    logWarning("Settings: %s was unreadable; moved it to %s and started a fresh profile", path.c_str(),
        target.c_str());
    return true;
}

void createParentFolder(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    if (parent.empty()) return;
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) logError("Settings: cannot create %s: %s", parent.string().c_str(), ec.message().c_str());
}

void fsyncFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    if (::fsync(fd) != 0) logError("Settings: fsync of %s failed", path.c_str());
    ::close(fd);
}

}  // namespace

struct Settings::Impl {
    // Declared before the statements so that they are finalised first.
    DbHandle db;
    std::map<std::string, StatementHandle> statements;
    std::string path;

    // The cached statement for the SQL, prepared on first use; null (logged) on failure.
    sqlite3_stmt* statement(const char* sql) {
        auto it = statements.find(sql);
        if (it != statements.end()) return it->second.get();
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db.get(), sql, -1, &raw, nullptr) != SQLITE_OK) {
            logError("Settings: cannot prepare \"%s\": %s", sql, sqlite3_errmsg(db.get()));
            return nullptr;
        }
        statements.emplace(sql, StatementHandle(raw));
        return raw;
    }

    void reportStepError(const char* what, const std::string& key) {
        logError("Settings: %s \"%s\" failed: %s", what, key.c_str(), sqlite3_errmsg(db.get()));
    }

    // Binds the key and type of an upsert; the caller binds the value as parameter 3.
    sqlite3_stmt* beginWrite(const std::string& key, Type type) {
        sqlite3_stmt* s = statement(
            "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
        if (!s) return nullptr;
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, typeName(type), -1, SQLITE_STATIC);
        return s;
    }

    void finishWrite(sqlite3_stmt* s, const std::string& key) {
        StatementUse use(s);
        if (sqlite3_step(s) != SQLITE_DONE) reportStepError("writing", key);
    }
};

Settings& Settings::getInstance() {
    static Settings instance;
    return instance;
}

Settings::Settings() : impl_(std::make_unique<Impl>()) { open(MEMORY); }

Settings::~Settings() = default;

bool Settings::open(const std::string& path) {
    close();
    if (path != MEMORY) createParentFolder(path);
    OpenResult result = openStore(path);
    if (!result.db && !result.busy && path != MEMORY && moveAside(path)) result = openStore(path);
    DbHandle db = std::move(result.db);
    bool onFile = db != nullptr;
    if (!db) {
        if (result.busy) logWarning("Settings: %s is held by another program", path.c_str());
        if (path != MEMORY) logWarning("Settings: keeping the profile in memory only; nothing is saved");
        db = std::move(openStore(MEMORY).db);
    }
    impl_->db = std::move(db);
    impl_->path = onFile ? path : MEMORY;
    return onFile;
}

void Settings::close() {
    impl_->statements.clear();
    impl_->db.reset();
    impl_->path.clear();
}

const std::string& Settings::getPath() const { return impl_->path; }

std::string Settings::defaultPath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    fs::path base;
    if (dataHome && *dataHome) {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        base = fs::path(home && *home ? home : ".") / ".local" / "share";
    }
    return (base / "zombie-defence" / "profile.db").string();
}

std::optional<Settings::Type> Settings::typeOfKey(const std::string& key) {
    if (!impl_->db) return std::nullopt;
    sqlite3_stmt* s = impl_->statement("SELECT type FROM settings WHERE key = ?1");
    if (!s) return std::nullopt;
    StatementUse use(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s) != SQLITE_ROW) return std::nullopt;
    return typeFromName(columnText(s, 0));
}

bool Settings::hasKey(const std::string& key) { return typeOfKey(key).has_value(); }

namespace {

// Looks the key up; the row's (type, value) are columns 0 and 1 while `use` lives.
bool findRow(sqlite3_stmt* s, const std::string& key) {
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return sqlite3_step(s) == SQLITE_ROW;
}

bool rowHasType(sqlite3_stmt* s, Settings::Type wanted, int storageClass) {
    return typeFromName(columnText(s, 0)) == wanted && sqlite3_column_type(s, 1) == storageClass;
}

}  // namespace

int32_t Settings::getIntegerForKey(const std::string& key, int32_t defaultValue) {
    if (!impl_->db) return defaultValue;
    sqlite3_stmt* s = impl_->statement("SELECT type, value FROM settings WHERE key = ?1");
    if (!s) return defaultValue;
    StatementUse use(s);
    if (!findRow(s, key) || !rowHasType(s, Type::Int, SQLITE_INTEGER)) return defaultValue;
    sqlite3_int64 v = sqlite3_column_int64(s, 1);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return defaultValue;
    return static_cast<int32_t>(v);
}

bool Settings::getBoolForKey(const std::string& key, bool defaultValue) {
    if (!impl_->db) return defaultValue;
    sqlite3_stmt* s = impl_->statement("SELECT type, value FROM settings WHERE key = ?1");
    if (!s) return defaultValue;
    StatementUse use(s);
    if (!findRow(s, key) || !rowHasType(s, Type::Bool, SQLITE_INTEGER)) return defaultValue;
    return sqlite3_column_int64(s, 1) != 0;
}

double Settings::getDoubleForKey(const std::string& key, double defaultValue) {
    if (!impl_->db) return defaultValue;
    sqlite3_stmt* s = impl_->statement("SELECT type, value FROM settings WHERE key = ?1");
    if (!s) return defaultValue;
    StatementUse use(s);
    if (!findRow(s, key) || !rowHasType(s, Type::Double, SQLITE_FLOAT)) return defaultValue;
    return sqlite3_column_double(s, 1);
}

std::string Settings::getStringForKey(const std::string& key, const std::string& defaultValue) {
    if (!impl_->db) return defaultValue;
    sqlite3_stmt* s = impl_->statement("SELECT type, value FROM settings WHERE key = ?1");
    if (!s) return defaultValue;
    StatementUse use(s);
    if (!findRow(s, key) || !rowHasType(s, Type::String, SQLITE_TEXT)) return defaultValue;
    return columnText(s, 1);
}

void Settings::setIntegerForKey(const std::string& key, int32_t value) {
    if (sqlite3_stmt* s = impl_->db ? impl_->beginWrite(key, Type::Int) : nullptr) {
        sqlite3_bind_int64(s, 3, value);
        impl_->finishWrite(s, key);
    }
}

void Settings::setBoolForKey(const std::string& key, bool value) {
    if (sqlite3_stmt* s = impl_->db ? impl_->beginWrite(key, Type::Bool) : nullptr) {
        sqlite3_bind_int64(s, 3, value ? 1 : 0);
        impl_->finishWrite(s, key);
    }
}

void Settings::setDoubleForKey(const std::string& key, double value) {
    if (sqlite3_stmt* s = impl_->db ? impl_->beginWrite(key, Type::Double) : nullptr) {
        sqlite3_bind_double(s, 3, value);
        impl_->finishWrite(s, key);
    }
}

void Settings::setStringForKey(const std::string& key, const std::string& value) {
    if (sqlite3_stmt* s = impl_->db ? impl_->beginWrite(key, Type::String) : nullptr) {
        sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        impl_->finishWrite(s, key);
    }
}

void Settings::removeKey(const std::string& key) {
    if (!impl_->db) return;
    sqlite3_stmt* s = impl_->statement("DELETE FROM settings WHERE key = ?1");
    if (!s) return;
    StatementUse use(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s) != SQLITE_DONE) impl_->reportStepError("removing", key);
}

namespace {

// The entry of the current row; nullopt for a row whose type or value does not fit.
std::optional<Settings::Entry> entryOfRow(sqlite3_stmt* s) {
    Settings::Entry entry;
    entry.key = columnText(s, 0);
    std::optional<Settings::Type> type = typeFromName(columnText(s, 1));
    if (!type) return std::nullopt;
    entry.type = *type;
    int storage = sqlite3_column_type(s, 2);
    switch (*type) {
        case Settings::Type::Int: {
            sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (storage != SQLITE_INTEGER || v < std::numeric_limits<int32_t>::min() ||
                v > std::numeric_limits<int32_t>::max())
                return std::nullopt;
            entry.value = static_cast<int32_t>(v);
            break;
        }
        case Settings::Type::Bool:
            if (storage != SQLITE_INTEGER) return std::nullopt;
            entry.value = sqlite3_column_int64(s, 2) != 0;
            break;
        case Settings::Type::Double:
            if (storage != SQLITE_FLOAT) return std::nullopt;
            entry.value = sqlite3_column_double(s, 2);
            break;
        case Settings::Type::String:
            if (storage != SQLITE_TEXT) return std::nullopt;
            entry.value = columnText(s, 2);
            break;
    }
    return entry;
}

}  // namespace

std::vector<Settings::Entry> Settings::allEntries() {
    std::vector<Settings::Entry> out;
    if (!impl_->db) return out;
    // BINARY collation: byte order, the same on every machine.
    sqlite3_stmt* s = impl_->statement("SELECT key, type, value FROM settings ORDER BY key");
    if (!s) return out;
    StatementUse use(s);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (std::optional<Entry> entry = entryOfRow(s)) out.push_back(std::move(*entry));
    }
    if (rc != SQLITE_DONE) impl_->reportStepError("listing", "*");
    return out;
}

void Settings::flush() {
    if (!impl_->db || impl_->path == MEMORY) return;
    int logFrames = 0, checkpointed = 0;
    int rc = sqlite3_wal_checkpoint_v2(impl_->db.get(), nullptr, SQLITE_CHECKPOINT_FULL,
                                       &logFrames, &checkpointed);
    if (rc != SQLITE_OK) {
        logError("Settings: checkpoint of %s failed: %s", impl_->path.c_str(),
            sqlite3_errmsg(impl_->db.get()));
        return;
    }
    // The checkpoint syncs at NORMAL already; syncing the main file here keeps the promise
    // explicit whatever the pragma says.
    fsyncFile(impl_->path);
}

}  // namespace eng
