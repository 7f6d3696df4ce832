#include "eng/Settings.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <system_error>

#include <nlohmann/json.hpp>

#include "LongPathVfs.h"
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

// The first (or only) line of PRAGMA integrity_check: "ok" for a sound file. Damage that a
// quick check misses (a broken index, a page used twice) would otherwise turn every later
// write into an error.
std::string integrityResult(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &raw, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db);
    StatementHandle s(raw);
    if (sqlite3_step(s.get()) != SQLITE_ROW) return sqlite3_errmsg(db);
    return columnText(s.get(), 0);
}

// Only a file SQLite itself calls damaged may be moved aside; every other failure (full disk,
// I/O, permission, lock) says nothing about the player's data.
bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

enum class Access { ReadWrite, ReadOnly };

struct OpenResult {
    DbHandle db;
    int rc = SQLITE_OK;
    std::string reason;       // set when db is null
    bool readOnlyFile = false;  // opened, but the file refuses writes
};

OpenResult failed(int rc, std::string reason) { return {nullptr, rc, std::move(reason), false}; }

std::string errorOf(sqlite3* db, int rc) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }

// Names of the tables in the file, other than SQLite's own.
bool tableNames(sqlite3* db, std::vector<std::string>& names, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &raw, nullptr);
    if (rc != SQLITE_OK) return false;
    StatementHandle s(raw);
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        std::string name = columnText(s.get(), 0);
        if (name.rfind("sqlite_", 0) != 0) names.push_back(name);
    }
    if (rc != SQLITE_DONE) return false;
    rc = SQLITE_OK;
    return true;
}

// A database that has tables but not our settings table (with our columns) belongs to
// another program: it is neither ours to fill nor ours to move.
OpenResult checkSchema(sqlite3* db, const std::string& path) {
    std::vector<std::string> names;
    int rc = SQLITE_OK;
    if (!tableNames(db, names, rc)) return failed(rc, errorOf(db, rc));
    bool ours = std::find(names.begin(), names.end(), "settings") != names.end();
    if (!ours && names.empty()) return {};
    sqlite3_stmt* probe = nullptr;
    rc = ours ? sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings LIMIT 1", -1, &probe, nullptr)
              : SQLITE_ERROR;
    StatementHandle probeHandle(probe);
    if (rc != SQLITE_OK) {
        if (isDamage(rc)) return failed(rc, errorOf(db, rc));
        return failed(SQLITE_MISMATCH, "'" + path + "' is a database of another program, not a profile");
    }
    return {};
}

int32_t applicationId(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &raw, nullptr) != SQLITE_OK) return 0;
    StatementHandle s(raw);
    return sqlite3_step(s.get()) == SQLITE_ROW ? sqlite3_column_int(s.get(), 0) : 0;
}

// Opens the file and makes sure it is a profile store we can read (and write, unless asked
// only to read or the file is read-only).
OpenResult openStore(const std::string& path, Access access) {
    bool memory = path == MEMORY;
    int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    DbHandle db(raw);
    if (rc != SQLITE_OK) return failed(rc, errorOf(raw, rc));
    // Long enough for our own checkpoint; a lock held longer than this is another program's.
    sqlite3_busy_timeout(db.get(), 1000);
    bool readOnlyFile = access == Access::ReadWrite && !memory && sqlite3_db_readonly(db.get(), "main") == 1;
    bool writable = access == Access::ReadWrite && !readOnlyFile;
    if (!memory) {
        std::string integrity = integrityResult(db.get());
        if (integrity != "ok") {
            rc = sqlite3_extended_errcode(db.get());
            return failed(isDamage(rc) || rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_CORRUPT : rc,
                          "integrity check: " + integrity);
        }
    }
    OpenResult schema = checkSchema(db.get(), path);
    if (schema.rc != SQLITE_OK) return schema;
    // Only now, with the file known to be ours, is anything about it changed.
    // A written value must survive a crash of the program at once: WAL with NORMAL commits
    // each write to the log file before returning; only power loss needs flush().
    if (writable && !memory && (rc = execute(db.get(), "PRAGMA journal_mode=WAL")) != SQLITE_OK)
        return failed(rc, errorOf(db.get(), rc));
    if (writable && (rc = execute(db.get(), "PRAGMA synchronous=NORMAL")) != SQLITE_OK)
        return failed(rc, errorOf(db.get(), rc));
    if (writable) {
        rc = execute(db.get(),
                     "CREATE TABLE IF NOT EXISTS settings("
                     "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)");
        if (rc != SQLITE_OK) return failed(rc, errorOf(db.get(), rc));
    }
    // A profile written before it carried our id gets it now, so that it stays ours.
    if (writable && !memory && applicationId(db.get()) != Settings::APPLICATION_ID) {
        const std::string setId = "PRAGMA application_id=" + std::to_string(Settings::APPLICATION_ID);
        if ((rc = execute(db.get(), setId.c_str())) != SQLITE_OK) return failed(rc, errorOf(db.get(), rc));
    }
    return {std::move(db), SQLITE_OK, {}, readOnlyFile};
}

// What is at the path before SQLite gets to see it.
enum class FileKind { Missing, Database, Other, Unreadable };

constexpr char SQLITE_MAGIC[] = "SQLite format 3";  // 16 bytes with the terminating zero

FileKind inspect(const std::string& path, std::string& reason) {
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) {
        if (!fs::is_symlink(fs::symlink_status(path, ec))) return FileKind::Missing;
        reason = "'" + path + "' is a link to nothing, not a profile";
        return FileKind::Other;
    }
    if (fs::is_directory(status)) {
        reason = "'" + path + "' is a folder, not a profile";
        return FileKind::Other;
    }
    if (!fs::is_regular_file(status)) {
        reason = "'" + path + "' is not a regular file";
        return FileKind::Other;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = "'" + path + "' cannot be read: " + std::generic_category().message(errno);
        return FileKind::Unreadable;
    }
    char header[sizeof SQLITE_MAGIC] = {};
    ssize_t got = ::read(fd, header, sizeof header);
    ::close(fd);
    if (got == 0) {
        // Ours are never empty (a new one is made whole before it appears): this is the user's.
        reason = "'" + path + "' is an empty file, not a profile";
        return FileKind::Other;
    }
    if (got == static_cast<ssize_t>(sizeof header) && std::memcmp(header, SQLITE_MAGIC, sizeof header) == 0)
        return FileKind::Database;
    reason = "'" + path + "' is not a profile database";
    return FileKind::Other;
}

// The application id at bytes 68-71 of the header, big-endian; nullopt when unreadable.
std::optional<uint32_t> headerApplicationId(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::array<unsigned char, 4> bytes{};
    ssize_t got = ::pread(fd, bytes.data(), bytes.size(), 68);
    ::close(fd);
    if (got != static_cast<ssize_t>(bytes.size())) return std::nullopt;
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | uint32_t{bytes[3]};
}

// A URI that opens the file as immutable: SQLite then takes no lock, makes no -shm, reads no
// journal and folds no log into it, so looking at another program's file changes nothing.
std::string immutableUri(const std::string& path) {
    std::error_code ec;
    std::string absolute = fs::absolute(path, ec).string();
    if (ec) absolute = path;
    std::string uri = "file:";
    for (unsigned char c : absolute) {
        if (std::isalnum(c) || std::strchr("/._-~", c)) {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "?immutable=1";
}

enum class Owner { Ours, OursBeforeTheId, NotOurs, Damaged, Unknown };

struct Verdict {
    Owner owner = Owner::Unknown;
    int rc = SQLITE_OK;
    std::string reason;
    int32_t id = 0;  // the file's application id, as far as it could be read
    // The main file shows no schema at all: what the store holds may be in its log.
    bool emptySchema = false;
};

// Whether the database at the path is a profile of ours: it carries our application id, or
// it is a profile written before the id (our settings table and nothing else in it). Only
// reads, through an immutable connection.
Verdict judgeFile(const std::string& path, const std::string& shownPath) {
    const std::string notOurs = "'" + shownPath + "' is a database of another program, not a profile";
    std::optional<uint32_t> headerId = headerApplicationId(path);
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(immutableUri(path).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    DbHandle db(raw);
    auto failedWith = [&](int code) {
        std::string reason = errorOf(db.get(), code);
        // Damage may hide the id; a file that still shows another program's is not ours.
        if (isDamage(code))
            return headerId && *headerId != 0 && *headerId != static_cast<uint32_t>(Settings::APPLICATION_ID)
                       ? Verdict{Owner::NotOurs, SQLITE_MISMATCH, notOurs, static_cast<int32_t>(*headerId)}
                       : Verdict{Owner::Damaged, code, reason, 0};
        return Verdict{Owner::Unknown, code, reason, 0};
    };
    if (rc != SQLITE_OK) return failedWith(rc);
    sqlite3_stmt* rawStatement = nullptr;
    rc = sqlite3_prepare_v2(db.get(), "PRAGMA application_id", -1, &rawStatement, nullptr);
    StatementHandle idQuery(rawStatement);
    if (rc != SQLITE_OK) return failedWith(rc);
    rc = sqlite3_step(idQuery.get());
    if (rc != SQLITE_ROW) return failedWith(sqlite3_extended_errcode(db.get()));
    const int32_t id = sqlite3_column_int(idQuery.get(), 0);
    if (id == Settings::APPLICATION_ID) return {Owner::Ours, SQLITE_OK, {}, id};
    if (id != 0) return {Owner::NotOurs, SQLITE_MISMATCH, notOurs, id};
    // No id: ours only if the schema is exactly the one we have always made.
    rc = sqlite3_prepare_v2(db.get(), "SELECT type, name FROM sqlite_master", -1, &rawStatement, nullptr);
    StatementHandle objects(rawStatement);
    if (rc != SQLITE_OK) return failedWith(rc);
    bool hasTable = false;
    while ((rc = sqlite3_step(objects.get())) == SQLITE_ROW) {
        const std::string type = columnText(objects.get(), 0), name = columnText(objects.get(), 1);
        if (type == "table" && name == "settings") hasTable = true;
        else if (!(type == "index" && name.rfind("sqlite_autoindex_settings_", 0) == 0))
            return {Owner::NotOurs, SQLITE_MISMATCH, notOurs};
    }
    if (rc != SQLITE_DONE) return failedWith(sqlite3_extended_errcode(db.get()));
    if (!hasTable) return {Owner::NotOurs, SQLITE_MISMATCH, notOurs, 0, true};
    rc = sqlite3_prepare_v2(db.get(), "SELECT name FROM pragma_table_info('settings')", -1, &rawStatement, nullptr);
    StatementHandle columns(rawStatement);
    if (rc != SQLITE_OK) return failedWith(rc);
    std::vector<std::string> names;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) names.push_back(columnText(columns.get(), 0));
    if (rc != SQLITE_DONE) return failedWith(sqlite3_extended_errcode(db.get()));
    if (names != std::vector<std::string>{"key", "type", "value"}) return {Owner::NotOurs, SQLITE_MISMATCH, notOurs};
    return {Owner::OursBeforeTheId, SQLITE_OK, {}};
}

// A fresh temporary folder with copies of a store's file and of the journal and log beside
// it; removed with everything in it.
class TempCopy {
public:
    TempCopy() = default;
    TempCopy(const TempCopy&) = delete;
    TempCopy& operator=(const TempCopy&) = delete;
    ~TempCopy() {
        std::error_code ec;
        if (!folder_.empty()) fs::remove_all(folder_, ec);
    }

    bool make(const std::string& path, std::string& reason) {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "zombie-defence-read-XXXXXX").string();
        if (ec || !::mkdtemp(pattern.data())) {
            reason = "cannot make a temporary folder to read the profile in";
            return false;
        }
        folder_ = pattern;
        copy_ = (folder_ / "profile.db").string();
        for (const char* suffix : {"", "-journal", "-wal"}) {
            if (!fs::exists(path + suffix, ec)) continue;
            if (!fs::copy_file(path + suffix, copy_ + suffix, ec)) {
                reason = "cannot copy the profile to read it: " + ec.message();
                return false;
            }
        }
        return true;
    }
    const std::string& path() const { return copy_; }

private:
    fs::path folder_;
    std::string copy_;
};

// A journal to roll back or a log not yet folded in: the main file alone may not show what
// the store holds.
bool hasLogBeside(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"-journal", "-wal"}) {
        uintmax_t size = fs::file_size(path + suffix, ec);
        if (!ec && size > 0) return true;
    }
    return false;
}

// Judged by its main file, unless that shows no id of its own and a journal or log beside it
// may hold more (a profile from before the id, killed before its first checkpoint, has its
// table only in the log): then by a copy with the journal rolled back or the log folded in.
Verdict judgeDatabase(const std::string& path) {
    Verdict verdict = judgeFile(path, path);
    // Another program's tables or id in the main file settle it: its file is not copied.
    const bool unsettled = verdict.owner == Owner::OursBeforeTheId || verdict.owner == Owner::Damaged ||
                           (verdict.owner == Owner::NotOurs && verdict.emptySchema);
    if (!unsettled || verdict.id != 0 || !hasLogBeside(path)) return verdict;
    TempCopy copy;
    std::string reason;
    if (!copy.make(path, reason)) return {Owner::Unknown, SQLITE_CANTOPEN, reason, 0};
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(copy.path().c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_close_v2(raw);  // the last connection folds the log into the copy
    return judgeFile(copy.path(), path);
}

// Makes a new, empty profile at the missing path in one step: it is built beside it under
// another name and linked into place, so that a kill in the middle never leaves an empty or
// half-made file at the path (which would not be ours on the next launch).
int createFresh(const std::string& path, std::string& reason) {
    const std::string building = path + ".creating";
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        std::error_code ignored;
        fs::remove(building + suffix, ignored);
    }
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(building.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbHandle db(raw);
    if (rc == SQLITE_OK) {
        const std::string sql = "PRAGMA journal_mode=DELETE; BEGIN; PRAGMA application_id=" +
                                std::to_string(Settings::APPLICATION_ID) +
                                "; CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value); COMMIT";
        rc = execute(db.get(), sql.c_str());
    }
    if (rc != SQLITE_OK) {
        reason = errorOf(db.get(), rc);
        db.reset();
        std::error_code ignored;
        fs::remove(building, ignored);
        return rc;
    }
    db.reset();
    int fd = ::open(building.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    // link() refuses when something appeared at the path meanwhile, where rename() would
    // replace it. A file system without hard links (and the browser's) gets a rename, if the
    // path is still free.
    int placed = ::link(building.c_str(), path.c_str());
    int error = errno;
    if (placed != 0 && error != EEXIST) {
        std::error_code ec;
        if (fs::exists(fs::symlink_status(path, ec))) {
            error = EEXIST;
        } else {
            placed = std::rename(building.c_str(), path.c_str());
            error = errno;
        }
    }
    std::error_code ignored;
    fs::remove(building, ignored);
    if (placed != 0) {
        reason = "cannot create '" + path + "': " + std::generic_category().message(error);
        return SQLITE_CANTOPEN;
    }
    return SQLITE_OK;
}

// Copies the store's files into a temporary folder, where SQLite may roll back a journal
// or recover a log that a killed program left behind, and copies the rows into memory. The
// files at the path are only read.
DbHandle readThroughCopy(const std::string& path, std::string& reason);

// Holds the lock file beside a profile for as long as this program uses it, so that a second
// copy of the game on the same profile is refused instead of losing updates to it.
class ProfileLock {
public:
    ProfileLock() = default;
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;
    ~ProfileLock() { release(); }

    // False with the reason when another copy holds it. A folder where no lock file can be
    // made (read-only) is no reason to refuse: nothing can be saved there anyway.
    bool take(const std::string& path, std::string& reason) {
        release();
#ifdef __EMSCRIPTEN__
        (void)path;
        (void)reason;
        return true;
#else
        const std::string lockPath = path + ".lock";
        fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            logWarning("Settings: cannot make the lock file %s (%s); another copy of the game is not kept out",
                lockPath.c_str(), std::generic_category().message(errno).c_str());
            return true;
        }
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
        int error = errno;
        release();
        reason = error == EWOULDBLOCK ? "another copy of the game is using it (it holds " + lockPath + ")"
                                      : "cannot lock " + lockPath + ": " + std::generic_category().message(error);
        return false;
#endif
    }

    void release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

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

// Moves the damaged store (with the journal files that belong to it) out of the way.
bool moveAside(const std::string& path, const std::string& why) {
    std::string target = corruptName(path);
    std::error_code ec;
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
    logWarning("Settings: %s is damaged (%s); moved it to %s and started a fresh profile", path.c_str(), why.c_str(),
        target.c_str());
    return true;
}

// Copies every row of the settings table it can read; a damaged file gives what it still has.
void copyRows(sqlite3* from, sqlite3* to) {
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    sqlite3_prepare_v2(from, "SELECT key, type, value FROM settings", -1, &read, nullptr);
    sqlite3_prepare_v2(to, "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?1, ?2, ?3)", -1, &write,
                       nullptr);
    StatementHandle readHandle(read), writeHandle(write);
    if (!read || !write) return;
    while (sqlite3_step(read) == SQLITE_ROW) {
        for (int column = 0; column < 3; ++column)
            sqlite3_bind_value(write, column + 1, sqlite3_column_value(read, column));
        sqlite3_step(write);
        sqlite3_reset(write);
    }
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

DbHandle readThroughCopy(const std::string& path, std::string& reason) {
    TempCopy copy;
    if (!copy.make(path, reason)) return nullptr;
    OpenResult opened = openStore(copy.path(), Access::ReadWrite);
    if (!opened.db) {
        reason = opened.reason;
        return nullptr;
    }
    DbHandle memory = openStore(MEMORY, Access::ReadWrite).db;
    copyRows(opened.db.get(), memory.get());
    return memory;
}

// Opens a path known to hold a profile of ours, or nothing, for playing on.
OpenResult openForWriting(const std::string& path, FileKind kind) {
    if (path == MEMORY) return openStore(MEMORY, Access::ReadWrite);
    std::string reason;
    int rc = kind == FileKind::Missing ? createFresh(path, reason) : SQLITE_OK;
    if (rc != SQLITE_OK) return failed(rc, reason);
    OpenResult result = openStore(path, Access::ReadWrite);
    if (!result.db && isDamage(result.rc) && kind == FileKind::Database && moveAside(path, result.reason)) {
        if ((rc = createFresh(path, reason)) != SQLITE_OK) return failed(rc, reason);
        result = openStore(path, Access::ReadWrite);
    }
    return result;
}

}  // namespace

struct Settings::Impl {
    // Declared before the statements so that they are finalised first.
    DbHandle db;
    std::map<std::string, StatementHandle> statements;
    std::string path;
    std::string problem;
    bool saveFailed = false;
    std::string notKeptReason;  // empty while the storage behind the file keeps it
    bool inTransaction = false;
    // A write inside the transaction failed on the file: the rest of it is skipped, and the
    // whole transaction runs again in memory.
    bool transactionBroken = false;
    std::function<void(const std::string&)> notSaving;
    std::function<void(const std::string&)> commitLog;
    ProfileLock lock;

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

    void use(DbHandle handle, const std::string& where) {
        statements.clear();
        db = std::move(handle);
        path = where;
    }

    // The profile carries on in memory from what the file holds, and the player is told once.
    void stopSaving(const std::string& reason) {
        if (!sqlite3_get_autocommit(db.get())) sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        OpenResult memory = openStore(MEMORY, Access::ReadWrite);
        copyRows(db.get(), memory.db.get());
        logWarning("Settings: %s; the profile carries on in memory and nothing more is saved", reason.c_str());
        use(std::move(memory.db), MEMORY);
        problem = reason;
        bool told = !notKeptReason.empty();
        saveFailed = true;
        if (notSaving && !told) notSaving(reason);
    }

    bool onFile() const { return path != MEMORY; }

    // Runs one prepared write; on a file that refuses it, carries on in memory and writes
    // there (or leaves it to the transaction to run again).
    template <typename Bind>
    void write(const char* sql, const std::string& key, Bind bind, const nlohmann::json& record) {
        if (transactionBroken || !db) return;
        for (int attempt = 0; attempt < 2; ++attempt) {
            sqlite3_stmt* s = statement(sql);
            if (!s) return;
            // Told before the write, so that a crash in the middle leaves it announced.
            // Text that is not UTF-8 (the store keeps any bytes) is logged with U+FFFD for the
            // bytes that do not fit, rather than throwing out of the write.
            if (commitLog && onFile())
                commitLog(record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
            int rc;
            {
                StatementUse use(s);
                bind(s);
                rc = sqlite3_step(s);
            }
            if (rc == SQLITE_DONE) {
                if (!inTransaction) committed();
                return;
            }
            std::string reason = "writing \"" + key + "\" to " + path + " failed: " + sqlite3_errmsg(db.get());
            if (!onFile()) {
                logError("Settings: %s", reason.c_str());
                return;
            }
            stopSaving(reason);
            if (inTransaction) {
                transactionBroken = true;
                return;
            }
        }
    }

    static constexpr const char* UPSERT =
        "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

    template <typename BindValue>
    void upsert(const std::string& key, Type type, BindValue bindValue, const nlohmann::json& value) {
        write(
            UPSERT, key,
            [&](sqlite3_stmt* s) {
                sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(s, 2, typeName(type), -1, SQLITE_STATIC);
                bindValue(s);
            },
            {{"set", key}, {"type", typeName(type)}, {"value", value}});
    }

    // Everything announced since the last commit is now safe from a crash of the program.
    void committed() {
        if (commitLog && onFile()) commitLog("{\"commit\": true}");
    }

    bool openAt(const std::string& path, Access access);
    void reportMisfits();
};

Settings& Settings::getInstance() {
    static Settings instance;
    return instance;
}

Settings::Settings() : impl_(std::make_unique<Impl>()) {
    installLongPathVfs();
    open(MEMORY);
}

Settings::~Settings() = default;

bool Settings::open(const std::string& path) { return impl_->openAt(path, Access::ReadWrite); }

bool Settings::openForReading(const std::string& path) { return impl_->openAt(path, Access::ReadOnly); }

bool Settings::Impl::openAt(const std::string& where, Access access) {
    use(nullptr, "");
    lock.release();
    problem.clear();
    saveFailed = false;
    notKeptReason.clear();
    bool memory = where == MEMORY;
    std::string reason;
    FileKind kind = memory ? FileKind::Missing : inspect(where, reason);
    Verdict verdict;
    if (kind == FileKind::Database) verdict = judgeDatabase(where);
    OpenResult result;
    bool refusedByLock = false;
    if (kind == FileKind::Other || kind == FileKind::Unreadable) {
        result = failed(SQLITE_CANTOPEN, reason);
    } else if (kind == FileKind::Database && (verdict.owner == Owner::NotOurs || verdict.owner == Owner::Unknown)) {
        result = failed(verdict.rc, verdict.reason);
    } else if (kind == FileKind::Missing && access == Access::ReadOnly) {
        result = openStore(MEMORY, Access::ReadWrite);
        use(std::move(result.db), MEMORY);
        return true;
    } else if (access == Access::ReadOnly) {
        result = openStore(where, access);
        // A kill left a journal to roll back or a log to recover, which a reader may not do
        // in place: it reads what the next launch will find, from a copy.
        if (!result.db && (result.rc & 0xff) == SQLITE_READONLY) {
            DbHandle copy = readThroughCopy(where, result.reason);
            if (copy) result = {std::move(copy), SQLITE_OK, {}, false};
        }
    } else {
        if (!memory) createParentFolder(where);
        refusedByLock = !memory && !lock.take(where, reason);
        result = refusedByLock ? failed(SQLITE_BUSY, reason) : openForWriting(where, kind);
    }
    if (!result.db) {
        int primary = result.rc & 0xff;
        if (!refusedByLock && (primary == SQLITE_BUSY || primary == SQLITE_LOCKED))
            result.reason = "another program is holding it (" + result.reason + ")";
        problem = "cannot open the profile '" + where + "': " + result.reason +
                  (kind == FileKind::Missing ? "" : "; it was left as it is");
        lock.release();
        logWarning("Settings: %s", problem.c_str());
        if (!memory) logWarning("Settings: keeping the profile in memory only; nothing is saved");
        use(openStore(MEMORY, Access::ReadWrite).db, MEMORY);
        return false;
    }
    use(std::move(result.db), where);
    reportMisfits();
    if (result.readOnlyFile) stopSaving("the profile '" + where + "' is read-only");
    return true;
}

void Settings::close() {
    impl_->use(nullptr, "");
    impl_->lock.release();
}

const std::string& Settings::getPath() const { return impl_->path; }

const char* Settings::typeName(Type type) {
    switch (type) {
        case Type::Int: return "int";
        case Type::Bool: return "bool";
        case Type::Double: return "double";
        case Type::String: return "string";
    }
    return "string";
}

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
    impl_->upsert(key, Type::Int, [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 3, value); }, value);
}

void Settings::setBoolForKey(const std::string& key, bool value) {
    impl_->upsert(key, Type::Bool, [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 3, value ? 1 : 0); }, value);
}

void Settings::setDoubleForKey(const std::string& key, double value) {
    impl_->upsert(key, Type::Double, [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); }, value);
}

void Settings::setStringForKey(const std::string& key, const std::string& value) {
    impl_->upsert(key, Type::String, [&](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }, value);
}

void Settings::removeKey(const std::string& key) {
    impl_->write(
        "DELETE FROM settings WHERE key = ?1", key,
        [&](sqlite3_stmt* s) { sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT); },
        {{"remove", key}});
}

void Settings::transaction(const std::function<void()>& writes) {
    Impl& d = *impl_;
    // Inside another transaction the writes are simply part of it.
    if (!d.db || d.inTransaction) {
        writes();
        return;
    }
    if (execute(d.db.get(), "BEGIN IMMEDIATE") != SQLITE_OK) {
        if (d.onFile()) d.stopSaving(std::string("starting a write to ") + d.path + " failed: " + sqlite3_errmsg(d.db.get()));
        execute(d.db.get(), "BEGIN IMMEDIATE");
    }
    d.inTransaction = true;
    d.transactionBroken = false;
    writes();
    d.inTransaction = false;
    if (d.transactionBroken) {
        // The file's transaction was rolled back; all of it again, in memory.
        d.transactionBroken = false;
        transaction(writes);
        return;
    }
    if (execute(d.db.get(), "COMMIT") == SQLITE_OK) {
        d.committed();
        return;
    }
    if (!d.onFile()) return;
    d.stopSaving(std::string("saving to ") + d.path + " failed: " + sqlite3_errmsg(d.db.get()));
    transaction(writes);
}

const std::string& Settings::problem() const { return impl_->problem; }

bool Settings::saveFailed() const { return impl_->saveFailed; }

void Settings::setCommitLog(std::function<void(const std::string& line)> sink) { impl_->commitLog = std::move(sink); }

void Settings::setNotSavingHandler(std::function<void(const std::string& reason)> handler) {
    impl_->notSaving = std::move(handler);
    if (!impl_->notSaving) return;
    if (impl_->saveFailed) impl_->notSaving(impl_->problem);
    else if (!impl_->notKeptReason.empty()) impl_->notSaving(impl_->notKeptReason);
}

void Settings::reportNotKept(const std::string& reason) {
    Impl& d = *impl_;
    logWarning("Settings: %s; the profile is tried again at the next commit", reason.c_str());
    if (d.saveFailed || !d.notKeptReason.empty()) return;
    d.notKeptReason = reason.empty() ? "the storage did not keep the profile" : reason;
    if (d.notSaving) d.notSaving(d.notKeptReason);
}

bool Settings::notKept() const { return !impl_->notKeptReason.empty(); }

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
    if (rc != SQLITE_DONE) logError("Settings: listing %s failed: %s", impl_->path.c_str(), sqlite3_errmsg(impl_->db.get()));
    return out;
}

// A row that does not fit its type reads as the default; saying so once at launch keeps a
// damaged value from passing unnoticed.
void Settings::Impl::reportMisfits() {
    sqlite3_stmt* s = statement("SELECT key, type, value FROM settings ORDER BY key");
    if (!s) return;
    StatementUse use(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
        if (entryOfRow(s)) continue;
        logWarning("Settings: the row \"%s\" of type \"%s\" holds a value that does not fit; it reads as the default",
            columnText(s, 0).c_str(), columnText(s, 1).c_str());
    }
}

void Settings::flush() {
    // A checkpoint cannot run inside our own transaction; its commit is what counts.
    if (!impl_->db || impl_->path == MEMORY || impl_->inTransaction) return;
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
