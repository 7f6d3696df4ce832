/*
 * Checks eng::Settings, a typed key-value store kept in an SQLite file, from the outside: what it
 * reads back, which files it accepts and how it plays on when the file cannot be written. Tests
 * prepare a file in a temporary folder through the store itself, raw SQL or plain bytes, open it,
 * then compare values, the reported problem and the bytes on disk. Two parameterised suites run
 * one check over tables of FileCase: damaged profiles, which are moved aside, and foreign files,
 * which must stay untouched. A profile has one writer at a time, so a store must be closed or
 * destroyed before another opens the same path for writing, while openForReading works beside it.
 * Programs that die are played by forked children killed with SIGKILL.
 */
#include "eng/Settings.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "LogCapture.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using eng::Settings;

// Reads in binary so that database files compare byte for byte. A file that cannot be opened gives
// an empty string and no error, so a missing file looks the same as an empty one here.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class SettingsTest : public ::testing::Test {
protected:
    // Must stay above path, whose initialiser uses it: members are initialised in the order they
    // are declared. googletest builds a new fixture for each test, so no test sees another's
    // profile.
    TempFolder folder;
    std::string path = folder / "profile.db";
};

TEST_F(SettingsTest, EachTypeReadsBackWhatWasWritten) {
    Settings store;
    ASSERT_TRUE(store.open(path));
    store.setIntegerForKey("gold_score", 2147483647);
    // The smallest 32-bit value, written as a subtraction because 2147483648 does not fit an int
    // and so cannot simply be negated as one.
    store.setIntegerForKey("negative", -2147483647 - 1);
    store.setBoolForKey("isDemoStart", true);
    store.setDoubleForKey("ratio", 1.3333333333333333);
    store.setStringForKey("selected_weapons", ",1,3,");
    // Two UTF-8 bytes, a newline and a tab inside one value. The hex escape ends at the "r", which
    // is no hex digit, so the bytes are C3 BC and then "rbis".
    store.setStringForKey("unicode", "K\xC3\xBCrbis\n\ttab");

    EXPECT_EQ(store.getIntegerForKey("gold_score"), 2147483647);
    EXPECT_EQ(store.getIntegerForKey("negative"), -2147483647 - 1);
    EXPECT_TRUE(store.getBoolForKey("isDemoStart"));
    EXPECT_DOUBLE_EQ(store.getDoubleForKey("ratio"), 1.3333333333333333);
    EXPECT_EQ(store.getStringForKey("selected_weapons"), ",1,3,");
    EXPECT_EQ(store.getStringForKey("unicode"), "K\xC3\xBCrbis\n\ttab");
    EXPECT_EQ(store.typeOfKey("isDemoStart"), Settings::Type::Bool);
}

TEST_F(SettingsTest, MissingKeysReadAsTheDefault) {
    Settings store;
    ASSERT_TRUE(store.open(path));
    // Without a second argument the getters fall back to 0, false and the empty string; with one,
    // the caller's value comes back unchanged.
    EXPECT_EQ(store.getIntegerForKey("nothing"), 0);
    EXPECT_EQ(store.getIntegerForKey("nothing", 7), 7);
    EXPECT_FALSE(store.getBoolForKey("nothing"));
    EXPECT_TRUE(store.getBoolForKey("nothing", true));
    EXPECT_EQ(store.getDoubleForKey("nothing", 2.5), 2.5);
    EXPECT_EQ(store.getStringForKey("nothing"), "");
    EXPECT_EQ(store.getStringForKey("nothing", "x"), "x");
    EXPECT_FALSE(store.hasKey("nothing"));
    // An absent key has no type at all, so typeOfKey gives an empty optional and not one of the
    // Type values.
    EXPECT_EQ(store.typeOfKey("nothing"), std::nullopt);
}

// A key written as one type and read as another reads as the caller's default.
TEST_F(SettingsTest, AKeyReadWithAnotherTypeReadsAsTheDefault) {
    Settings store;
    ASSERT_TRUE(store.open(path));
    store.setIntegerForKey("int", 5);
    store.setBoolForKey("bool", true);
    // The values are picked so that a silent conversion would show: 5, 5.0 and "5" would each turn
    // into the same number, and a non-zero number would read as true where the test expects false.
    store.setDoubleForKey("double", 5.0);
    store.setStringForKey("string", "5");

    for (const char* key : {"bool", "double", "string"}) EXPECT_EQ(store.getIntegerForKey(key, -1), -1) << key;
    for (const char* key : {"int", "double", "string"}) EXPECT_FALSE(store.getBoolForKey(key, false)) << key;
    for (const char* key : {"int", "bool", "string"}) EXPECT_EQ(store.getDoubleForKey(key, -1.0), -1.0) << key;
    for (const char* key : {"int", "bool", "double"}) EXPECT_EQ(store.getStringForKey(key, "d"), "d") << key;
}

TEST_F(SettingsTest, WritingAnotherTypeReplacesTheKeyAndRemoveDeletesIt) {
    Settings store;
    ASSERT_TRUE(store.open(path));
    store.setIntegerForKey("k", 3);
    store.setStringForKey("k", "three");
    EXPECT_EQ(store.typeOfKey("k"), Settings::Type::String);
    // The key holds one value at a time. After the string is written the old 3 must not be
    // reachable through the integer getter, so the default -1 comes back.
    EXPECT_EQ(store.getIntegerForKey("k", -1), -1);
    EXPECT_EQ(store.getStringForKey("k"), "three");
    store.removeKey("k");
    EXPECT_FALSE(store.hasKey("k"));
}

TEST_F(SettingsTest, ValuesSurviveClosingAndReopening) {
    {
        // The inner scope destroys the store before the next one opens the path; while it lived,
        // the second open for writing would be refused.
        Settings store;
        ASSERT_TRUE(store.open(path));
        store.setIntegerForKey("level", 4);
        store.setStringForKey("name", "Kitty");
    }
    Settings store;
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.getIntegerForKey("level"), 4);
    EXPECT_EQ(store.getStringForKey("name"), "Kitty");
}

TEST_F(SettingsTest, AWriteIsVisibleAtOnceToAnotherConnection) {
    Settings writer, reader;
    ASSERT_TRUE(writer.open(path));
    // The second connection opens for reading, since a second writer on the same path is refused.
    // No flush comes before the read, so the write must already be visible to others.
    ASSERT_TRUE(reader.openForReading(path));
    writer.setIntegerForKey("gems", 12);
    EXPECT_EQ(reader.getIntegerForKey("gems"), 12);
}

// After flush the main database file alone holds the values (nothing left only in the log).
TEST_F(SettingsTest, FlushPutsEverythingIntoTheDatabaseFile) {
    Settings store;
    ASSERT_TRUE(store.open(path));
    store.setIntegerForKey("gold_score", 900);
    store.flush();
    // Only the main file is copied, without the "-wal" beside it, and while the store is still
    // open. Closing first could move the log into the main file and hide a flush that did nothing.
    std::string copy = folder / "copy.db";
    fs::copy_file(path, copy);
    Settings fromCopy;
    ASSERT_TRUE(fromCopy.open(copy));
    EXPECT_EQ(fromCopy.getIntegerForKey("gold_score"), 900);
}

TEST_F(SettingsTest, AllEntriesAreSortedByKeyWithTheirTypes) {
    Settings store;
    ASSERT_TRUE(store.open(path));
    store.setStringForKey("zeta", "z");
    // Keys sort by byte value and not alphabetically: "G" is 0x47 and "a" is 0x61, so the
    // upper-case key comes first, ahead of "alpha".
    store.setIntegerForKey("GAME_PLAYED_COUNT", 2);
    store.setBoolForKey("alpha", true);
    store.setDoubleForKey("mid", 0.5);

    std::vector<Settings::Entry> entries = store.allEntries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].key, "GAME_PLAYED_COUNT");
    EXPECT_EQ(entries[1].key, "alpha");
    EXPECT_EQ(entries[2].key, "mid");
    EXPECT_EQ(entries[3].key, "zeta");
    EXPECT_EQ(entries[0].type, Settings::Type::Int);
    // std::get throws when the variant holds another alternative, so these lines check the stored
    // C++ type as well as the value.
    EXPECT_EQ(std::get<int32_t>(entries[0].value), 2);
    EXPECT_EQ(std::get<bool>(entries[1].value), true);
    EXPECT_EQ(std::get<double>(entries[2].value), 0.5);
    EXPECT_EQ(std::get<std::string>(entries[3].value), "z");
}

TEST_F(SettingsTest, MemoryStoreKeepsValuesOnlyWhileOpen) {
    Settings store;
    ASSERT_TRUE(store.open(":memory:"));
    EXPECT_EQ(store.getPath(), ":memory:");
    store.setIntegerForKey("gold_score", 10);
    store.flush();
    EXPECT_EQ(store.getIntegerForKey("gold_score"), 10);
    // Opening again, even under the same name, starts an empty store: the earlier values went with
    // the earlier connection.
    ASSERT_TRUE(store.open(":memory:"));
    EXPECT_FALSE(store.hasKey("gold_score"));
    // The name must reach SQLite as its special in-memory name; taken as a path, it would leave a
    // file called ":memory:" in the working directory.
    EXPECT_FALSE(fs::exists(":memory:"));
}

TEST_F(SettingsTest, ANewStoreStartsInMemory) {
    Settings store;
    EXPECT_EQ(store.getPath(), ":memory:");
    store.setBoolForKey("b", true);
    EXPECT_TRUE(store.getBoolForKey("b"));
}

TEST_F(SettingsTest, OpenCreatesMissingFolders) {
    // None of the three folders exists yet, so open has to create the whole chain before it can
    // make the file.
    std::string nested = folder / "a/b/zombie-defence/profile.db";
    Settings store;
    ASSERT_TRUE(store.open(nested));
    store.setIntegerForKey("x", 1);
    EXPECT_TRUE(fs::exists(nested));
}

// One way to prepare what lies at the profile path. make is a plain function pointer, so the
// tables can hold named functions and lambdas, but only lambdas that capture nothing.
struct FileCase {
    const char* name;
    void (*make)(const std::string& path);
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// FileCase. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

// The stream is a temporary that closes at the end of the statement, so the content is in the file
// on return. Content already there is replaced.
void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// Runs one or more statements on a connection of its own, past the checks of Settings, and stops
// at the first that fails. The ASSERT leaves only this helper, so the calling test carries on
// after it. Closing the last connection to a WAL database moves the log into the main file, so
// what remains is normally a single file.
void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Runs the SQL in a child process that is then killed before it closes the file, as a
// program killed in the middle of its work would leave it.
void runSqlAndDie(const std::string& path, const char* sql) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        // SIGKILL cannot be caught, so sqlite3_close never runs and the "-wal" or "-journal" file
        // stays on disk. It also keeps the child from returning into the test runner as a second
        // copy of it.
        raise(SIGKILL);
    }
    // Waits until the child is gone, so its file locks are released before the caller touches the
    // database.
    waitpid(child, nullptr, 0);
}

// A good profile of many pages, flushed into the main file and closed.
void makeProfile(const std::string& path, int rows = 300) {
    // The rows are key_0, key_1 and so on, each with 40 letters "v"; tests count on these names,
    // values and the default of 300. The store closes on return, which lets the caller open the
    // path for writing.
    Settings s;
    ASSERT_TRUE(s.open(path));
    for (int i = 0; i < rows; ++i) s.setStringForKey("key_" + std::to_string(i), std::string(40, 'v'));
    s.flush();
}

// Tests further down pick cases by position: 0 for the garbage header, 1 for the cut file, 2 for
// the wrong index. Add new cases at the end, or change those tests too.
const FileCase DAMAGED_PROFILES[] = {
    {"HeaderGarbage",
     [](const std::string& p) {
         // A real store whose header fields after the magic text are overwritten.
         makeProfile(p, 5);
         // The SQLite header is 100 bytes long and starts with 16 bytes of magic text. The loop
         // overwrites bytes 16 to 67 and 72 to 99, so the file still looks like SQLite and like
         // ours but cannot be used.
         std::string bytes = readAll(p);
         // The application id (bytes 68-71) still says it is ours.
         for (size_t i = 16; i < 100 && i < bytes.size(); ++i)
             if (i < 68 || i >= 72) bytes[i] = static_cast<char>(0xA5);
         writeFile(p, bytes);
     }},
    {"Truncated",
     [](const std::string& p) {
         makeProfile(p);
         // The header survives in the first half but counts pages that are no longer there.
         fs::resize_file(p, fs::file_size(p) / 2);
     }},
    {"IndexDisagreesWithTable",
     [](const std::string& p) {
         // Passes a quick check; only the full integrity check sees the index is wrong, and
         // every update then fails as malformed.
         makeProfile(p, 84);
         runSql(p, "CREATE INDEX by_type ON settings(type)");
         // The index was filled from the type column and is now declared over value. Its entries
         // hold "string" while the rows hold 40 letters "v", so index and table no longer match
         // although each page is well formed.
         runSql(p, "PRAGMA writable_schema=ON; "
                   "UPDATE sqlite_master SET sql = 'CREATE INDEX by_type ON settings(value)' WHERE name = 'by_type'");
     }},
};

class SettingsDamagedTest : public ::testing::TestWithParam<FileCase> {};

// Takes each damaged file through a whole recovery: the bytes are kept under a numbered name, an
// empty store takes over the path, and what is saved there must still be found by a later open.
// The first store ends with its scope so that the second may open for writing.
TEST_P(SettingsDamagedTest, TheFileIsMovedAsideAndAFreshStoreStarts) {
    TempFolder folder;
    std::string path = folder / "profile.db";
    GetParam().make(path);
    std::string damaged = readAll(path);
    // Must exist before the store opens, since the message about the moved file is written during
    // open.
    LogCapture logs;

    {
        Settings store;
        ASSERT_TRUE(store.open(path));
        EXPECT_EQ(store.getPath(), path);
        // Compared with == inside EXPECT_TRUE so that a failure does not print two whole binary
        // files.
        EXPECT_TRUE(readAll(path + ".corrupt-1") == damaged);
        EXPECT_TRUE(logs.contains(".corrupt-1"));
        EXPECT_TRUE(store.allEntries().empty());
        store.setIntegerForKey("gold_score", 42);
        EXPECT_FALSE(store.saveFailed());
    }

    Settings again;
    ASSERT_TRUE(again.open(path));
    EXPECT_EQ(again.getIntegerForKey("gold_score"), 42);
}

// The case name becomes part of the test name, so it must be unique in its table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsDamagedTest, ::testing::ValuesIn(DAMAGED_PROFILES),
                         [](const auto& info) { return std::string(info.param.name); });

// Another program's database in WAL mode, with writes still in its log (as that program left
// it when it was killed).
void makeForeignWalDatabase(const std::string& p) {
    // The database is built under another name and copied while its connection is still open,
    // because closing it would write the log into the main file and delete the log. Closing and
    // deleting the source afterwards leaves just the copy and its "-wal".
    const std::string source = p + ".source";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(source.c_str(), &db), SQLITE_OK);
    // With automatic checkpoints off, the table and its row stay in the log; the main file alone
    // would not show them.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; "
                               "CREATE TABLE notes(text); INSERT INTO notes VALUES('only in the log')",
                           nullptr, nullptr, nullptr), SQLITE_OK);
    fs::copy_file(source, p);
    fs::copy_file(source + "-wal", p + "-wal");
    sqlite3_close(db);
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(source + suffix);
}

// Nothing but a store of ours is ever written, moved or replaced: what else is at the path (a
// user's file, a folder, another program's database) stays exactly as it was, and nothing is
// added beside it.
const FileCase NOT_OURS[] = {
    {"TextFile", [](const std::string& p) { writeFile(p, "gold_score=100\nmy notes, not a database\n"); }},
    {"ShortBinary", [](const std::string& p) { writeFile(p, std::string("\x01\x02\x03", 3)); }},
    {"EmptyFile", [](const std::string& p) { writeFile(p, ""); }},
    {"LinkToAnEmptyFile",
     [](const std::string& p) {
         // The link points to an existing empty file, so following it and writing there would show
         // up in the snapshot under the target's name.
         writeFile(p + ".mine", "");
         fs::create_symlink(p + ".mine", p);
     }},
    {"LinkToNothing", [](const std::string& p) { fs::create_symlink(p + ".gone", p); }},
    {"Folder",
     [](const std::string& p) {
         fs::create_directory(p);
         writeFile(p + "/letter.txt", "dear diary");
     }},
    {"OtherProgramsDatabase",
     [](const std::string& p) { runSql(p, "CREATE TABLE notes(id INTEGER PRIMARY KEY, text); INSERT INTO notes(text) VALUES('keep me')"); }},
    {"OtherTableNamedSettings",
     [](const std::string& p) { runSql(p, "CREATE TABLE settings(name, colour); INSERT INTO settings VALUES('a', 'red')"); }},
    {"NoTablesButItsOwnIds", [](const std::string& p) { runSql(p, "PRAGMA user_version=7; PRAGMA application_id=1234"); }},
    {"OnlyAView", [](const std::string& p) { runSql(p, "CREATE VIEW v AS SELECT 1 AS one"); }},
    {"OurTableBesideOthers",
     [](const std::string& p) {
         // The settings table is exactly ours, and only the second table shows that the database
         // belongs to someone else.
         runSql(p, "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value); "
                   "CREATE TABLE invoices(id, total); INSERT INTO invoices VALUES(1, 99)");
     }},
    {"OurTableWithAnotherProgramsId",
     [](const std::string& p) {
         // Here the table matches and nothing lies beside it; the foreign application id alone
         // must be enough to refuse the file.
         runSql(p, "PRAGMA application_id=1234; "
                   "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)");
     }},
    {"OtherProgramsDatabaseInWalMode", makeForeignWalDatabase},
};

class SettingsNotOursTest : public ::testing::TestWithParam<FileCase> {};

// Every file and link in the folder, by name, with what it holds.
std::string snapshot(const fs::path& folder) {
    std::vector<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string line = entry.path().string() + "=";
        // The link test comes first because is_regular_file follows links: a link to a file would
        // otherwise be recorded as its content, and replacing the link with a copy would go
        // unseen. Folders are listed by name alone.
        if (entry.is_symlink()) line += "link to " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file()) line += readAll(entry.path());
        lines.push_back(line);
    }
    // A directory iterator promises no order, so without sorting, two snapshots of the same folder
    // could differ.
    std::sort(lines.begin(), lines.end());
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

TEST_P(SettingsNotOursTest, IsLeftAloneAndTheOpenFailsWithTheReason) {
    TempFolder folder;
    std::string path = folder / "profile.db";
    GetParam().make(path);
    // Taken after the case is made and compared after both opens, so an added lock file, log or
    // numbered copy fails the test just as a changed byte does.
    const std::string before = snapshot(folder.path());
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "reading" : "writing");
        Settings store;
        EXPECT_FALSE(readOnly ? store.openForReading(path) : store.open(path));
        // The reason must name the path, and the store must have fallen back to memory instead of
        // holding on to the foreign file.
        EXPECT_NE(store.problem().find(path), std::string::npos) << store.problem();
        EXPECT_EQ(store.getPath(), ":memory:");
    }
    EXPECT_EQ(snapshot(folder.path()), before) << "the folder was changed";
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsNotOursTest, ::testing::ValuesIn(NOT_OURS),
                         [](const auto& info) { return std::string(info.param.name); });

// Two copies of the game on one profile would each read a counter and write it back, losing
// the other's updates: the second is refused while the first holds the profile.
TEST_F(SettingsTest, ASecondWriterOnTheSameProfileIsRefusedUntilTheFirstCloses) {
    Settings first;
    ASSERT_TRUE(first.open(path));
    first.setIntegerForKey("gold_score", 3000);
    {
        Settings second;
        // Both stores live in one process here, so the refusal must work between two objects and
        // not only between two programs. The next test covers separate processes.
        EXPECT_FALSE(second.open(path));
        EXPECT_NE(second.problem().find("another copy of the game"), std::string::npos) << second.problem();
        EXPECT_EQ(second.getPath(), ":memory:");
        Settings reader;
        ASSERT_TRUE(reader.openForReading(path)) << "reading needs no lock";
        EXPECT_EQ(reader.getIntegerForKey("gold_score"), 3000);
    }
    // Closes explicitly while the object lives on, which shows that close itself lets go of the
    // profile and not just the destructor.
    first.close();
    Settings second;
    ASSERT_TRUE(second.open(path));
    EXPECT_EQ(second.getIntegerForKey("gold_score"), 3000);
}

TEST_F(SettingsTest, AProgramThatDiesLetsGoOfTheProfile) {
    // The child sends one byte through this pipe once it has tried to open the profile. Without
    // that signal the parent could try first and take the profile itself.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Settings store;
        store.open(path);
        // open falls back to memory when it fails, so the path tells whether the child really
        // holds the file: "y" only if it does.
        char byte = store.getPath() == path ? 'y' : 'n';
        (void)!write(ready[1], &byte, 1);
        // Keeps the child alive, and the profile held, until the parent kills it. The _exit after
        // it ends the child without running the exit handlers copied from the test program.
        pause();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    Settings second;
    EXPECT_FALSE(second.open(path)) << "the other process holds it";
    kill(child, SIGKILL);
    // The lock is certain to be gone only when the process is, so the retry must come after this
    // wait and not straight after kill.
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    // The same object that was refused is used again: a failed open must not spoil a later one.
    EXPECT_TRUE(second.open(path)) << second.problem();
}

// A profile of ours from before the application id: our table and nothing else. It opens with
// its rows and carries the id from then on.
TEST_F(SettingsTest, AProfileWrittenBeforeTheIdIsOursAndGetsTheId) {
    runSql(path, "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value); "
                 "INSERT INTO settings VALUES('gold_score', 'int', 4321)");
    {
        // The reader comes first, because opening for writing adds the application id and the file
        // would then no longer be an old profile.
        Settings reader;
        ASSERT_TRUE(reader.openForReading(path)) << reader.problem();
        EXPECT_EQ(reader.getIntegerForKey("gold_score"), 4321);
    }
    Settings store;
    ASSERT_TRUE(store.open(path)) << store.problem();
    EXPECT_EQ(store.getIntegerForKey("gold_score"), 4321);
    // Closed before the raw connection looks, so that the id is read from the file as a finished
    // session leaves it.
    store.close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), Settings::APPLICATION_ID);
    sqlite3_finalize(s);
    sqlite3_close(db);
}

// A profile from before the id whose launch was killed before the first checkpoint: its table
// and rows are only in the log beside it. It is still ours, for reading and for playing on.
TEST_F(SettingsTest, AProfileFromBeforeTheIdWithItsTableOnlyInTheLogIsOurs) {
    runSqlAndDie(path, "PRAGMA journal_mode=WAL; "
                       "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value); "
                       "INSERT INTO settings VALUES('gold_score', 'int', 2500)");
    // Guards the setup: if the log were empty, the rows would be in the main file and the test
    // would prove nothing.
    ASSERT_GT(fs::file_size(path + "-wal"), 0u);
    {
        Settings reader;
        ASSERT_TRUE(reader.openForReading(path)) << reader.problem();
        EXPECT_EQ(reader.getIntegerForKey("gold_score"), 2500);
    }
    Settings store;
    ASSERT_TRUE(store.open(path)) << store.problem();
    EXPECT_EQ(store.getIntegerForKey("gold_score"), 2500);
}

// A launch killed while the profile is in the middle of a write in rollback mode (as when the
// first launch turns it to WAL) leaves a journal to roll back: a reader reads the profile as the
// next launch will find it, and leaves the files as they are.
TEST_F(SettingsTest, AProfileLeftWithAJournalToRollBackReadsAsTheNextLaunchWillFindIt) {
    makeProfile(path);
    { Settings s; ASSERT_TRUE(s.open(path)); s.setIntegerForKey("gold_score", 100); }
    // Leaves WAL mode, so that the next write transaction keeps its undo data in a "-journal"
    // file.
    runSql(path, "PRAGMA journal_mode=DELETE");
    // With a cache this small SQLite must write changed pages to the main file before the commit,
    // having saved the old ones in the journal. The child dies with the transaction open, so the
    // main file is half changed and right only once the journal is applied.
    runSqlAndDie(path, "PRAGMA cache_size=1; BEGIN; UPDATE settings SET value = 999 WHERE key = 'gold_score'; "
                       "UPDATE settings SET value = 'half' WHERE key LIKE 'key_%'");
    ASSERT_TRUE(fs::exists(path + "-journal"));
    const std::string before = snapshot(folder.path());

    Settings reader;
    ASSERT_TRUE(reader.openForReading(path)) << reader.problem();
    // Without the rollback these could read 999 and "half". The 301 entries are the 300 rows of
    // makeProfile plus gold_score.
    EXPECT_EQ(reader.getIntegerForKey("gold_score"), 100);
    EXPECT_EQ(reader.getStringForKey("key_1"), std::string(40, 'v'));
    EXPECT_EQ(reader.allEntries().size(), 301u);
    reader.close();
    EXPECT_EQ(snapshot(folder.path()), before) << "reading changed the files";

    Settings store;
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.getIntegerForKey("gold_score"), 100);
}

// The commit log is JSON: text that is not UTF-8 is told with U+FFFD, and the write happens.
TEST_F(SettingsTest, TheCommitLogTellsTextThatIsNotUtf8WithoutThrowing) {
    Settings store;
    ASSERT_TRUE(store.open(path));
    std::vector<std::string> lines;
    store.setCommitLog([&](const std::string& line) { lines.push_back(line); });
    store.setStringForKey("unlocked_weapons", "1,\xff");
    EXPECT_EQ(store.getStringForKey("unlocked_weapons"), "1,\xff");
    // One line for the write and one for its commit, as the write stands outside a transaction.
    ASSERT_EQ(lines.size(), 2u);
    // The single byte FF becomes the three bytes EF BF BD, which are U+FFFD in UTF-8. Only the log
    // line changes; the store has just given back the original byte.
    EXPECT_EQ(lines[0], "{\"set\":\"unlocked_weapons\",\"type\":\"string\",\"value\":\"1,\xEF\xBF\xBD\"}");
    // lines is declared after store and so destroyed before it. Dropping the callback here keeps
    // the store from reaching a dead vector while it closes.
    store.setCommitLog(nullptr);
}

// SQLite's own file layer stops at 512 bytes of path; the system takes up to 4,096.
TEST_F(SettingsTest, AProfileWithAPathOfHundredsOfCharactersOpens) {
    fs::path deep = folder.path();
    while (deep.string().size() < 900) deep /= std::string(100, 'd');
    // Each pass of the loop adds a slash and 100 letters until the folder has at least 900
    // characters; one name of that length would break the usual limit of 255 per name.
    // "/profile.db" adds 11 more, so the path has at least 911.
    const std::string longPath = (deep / "profile.db").string();
    ASSERT_GT(longPath.size(), 900u);
    {
        Settings store;
        ASSERT_TRUE(store.open(longPath)) << store.problem();
        store.setIntegerForKey("gold_score", 77);
        store.transaction([&] { store.setStringForKey("selected_weapons", "1,2"); });
        store.flush();
        Settings second;
        EXPECT_FALSE(second.open(longPath)) << "the lock holds for a long path too";
    }
    EXPECT_TRUE(fs::exists(longPath));
    Settings reader;
    ASSERT_TRUE(reader.openForReading(longPath)) << reader.problem();
    EXPECT_EQ(reader.getIntegerForKey("gold_score"), 77);
    EXPECT_EQ(reader.getStringForKey("selected_weapons"), "1,2");
}

TEST_F(SettingsTest, ASecondDamagedFileGetsTheNextNumberAndTheFirstIsKept) {
    DAMAGED_PROFILES[0].make(path);
    const std::string first = readAll(path);
    { Settings s; s.open(path); }
    // Removes the fresh store that took the damaged file's place, with its side files, so the
    // second damaged profile is built from nothing and not on top of it.
    fs::remove(path);
    fs::remove(path + "-wal");
    fs::remove(path + "-shm");
    DAMAGED_PROFILES[1].make(path);
    const std::string second = readAll(path);
    Settings store;
    ASSERT_TRUE(store.open(path));
    EXPECT_TRUE(readAll(path + ".corrupt-1") == first);
    // The number goes up instead of overwriting: the cut file becomes ".corrupt-2" while
    // ".corrupt-1" still holds the first one's bytes.
    EXPECT_TRUE(readAll(path + ".corrupt-2") == second);
}

TEST_F(SettingsTest, ReadingADamagedFileFailsAndMovesNothing) {
    // The wrong index passes a quick check, so this case also shows that opening for reading runs
    // the full one. Unlike open, it must only report the damage.
    DAMAGED_PROFILES[2].make(path);
    const std::string before = readAll(path);
    Settings store;
    EXPECT_FALSE(store.openForReading(path));
    EXPECT_NE(store.problem().find("integrity"), std::string::npos) << store.problem();
    EXPECT_TRUE(readAll(path) == before);
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
}

TEST_F(SettingsTest, ReadingAMissingFileGivesAnEmptyStoreAndCreatesNothing) {
    Settings store;
    // A missing file is no failure for a reader: it returns true with no entries, and even the
    // parent folder must not be created.
    EXPECT_TRUE(store.openForReading(folder / "none/profile.db"));
    EXPECT_TRUE(store.allEntries().empty());
    EXPECT_FALSE(fs::exists(folder / "none"));
}

TEST_F(SettingsTest, WhenNoFileCanBeMadeTheProfileLivesInMemory) {
    // A file in the place of a folder makes creating the folder fail for root as well, which
    // removing permissions would not do.
    writeFile(folder / "blocker", "a file where a folder should be");
    LogCapture logs;
    Settings store;
    EXPECT_FALSE(store.open(folder / "blocker/profile.db"));
    EXPECT_EQ(store.getPath(), ":memory:");
    EXPECT_TRUE(logs.contains("memory"));
    // open returned false, but the store still takes and returns values, so a caller may go on
    // using it.
    store.setIntegerForKey("gold_score", 3);
    EXPECT_EQ(store.getIntegerForKey("gold_score"), 3);
}

// Another program holding the file is no corruption: the file stays where it is, untouched.
TEST_F(SettingsTest, AStoreLockedByAnotherProgramIsNotMovedAside) {
    makeProfile(path, 3);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Leaves WAL mode first: in rollback mode an exclusive lock keeps out readers as well as
    // writers, while in WAL mode readers could still get in.
    sqlite3_exec(other, "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE; INSERT INTO settings VALUES('x', 'int', 1);",
                 nullptr, nullptr, nullptr);
    LogCapture logs;
    Settings store;
    EXPECT_FALSE(store.open(path));
    EXPECT_EQ(store.getPath(), ":memory:");
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
    EXPECT_TRUE(logs.contains("another program"));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(fs::exists(path));
}

// Holds the process's file-size limit (a full disk for every file it writes) while it lives.
class FileSizeLimit {
public:
    // Writing past the limit raises SIGXFSZ, which by default ends the process; with the signal
    // ignored, the write fails with an error like one on a full disk. So the signal is ignored
    // before the limit drops. Only the soft limit changes, because an ordinary process may raise
    // that again but not the hard one.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // Undone in reverse order: the limit goes back up before the old signal handling returns,
        // so no write in between can end the process.
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    sighandler_t oldHandler_;
};

TEST_F(SettingsTest, AGoodProfileOnAFullDiskIsLeftAloneAndTheReasonGiven) {
    makeProfile(path);
    const std::string before = readAll(path);
    Settings store;
    {
        // The limit holds for files this process writes anywhere, so it is kept to this block. The
        // checks and the later open run without it.
        FileSizeLimit full(1024);
        EXPECT_FALSE(store.open(path));
    }
    EXPECT_FALSE(store.problem().empty());
    EXPECT_NE(store.problem().find("left as it is"), std::string::npos) << store.problem();
    EXPECT_TRUE(readAll(path) == before);
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
    Settings later;
    ASSERT_TRUE(later.open(path));
    // Opening again without the limit must find all 300 rows, so the failed open neither damaged
    // the profile nor kept it locked.
    EXPECT_EQ(later.allEntries().size(), 300u);
}

TEST_F(SettingsTest, AProfileTheUserCannotReadIsLeftAlone) {
    // Root is not bound by file permissions, so for it the open would succeed and the test would
    // fail for no reason.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    makeProfile(path, 3);
    fs::permissions(path, fs::perms::none);
    Settings store;
    EXPECT_FALSE(store.open(path));
    EXPECT_NE(store.problem().find("cannot be read"), std::string::npos) << store.problem();
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
    Settings later;
    ASSERT_TRUE(later.open(path));
    EXPECT_EQ(later.allEntries().size(), 3u);
}

TEST_F(SettingsTest, AReadOnlyProfilePlaysOnInMemoryAndSaysSoOnce) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes every file";
    makeProfile(path, 3);
    fs::permissions(path, fs::perms::owner_read);
    Settings store;
    // A profile that can be read but not written still opens: its rows are loaded, and later
    // changes live in memory on top of them.
    EXPECT_TRUE(store.open(path));
    int told = 0;
    store.setNotSavingHandler([&](const std::string&) { ++told; });
    store.setIntegerForKey("gold_score", 9);
    EXPECT_EQ(store.getIntegerForKey("gold_score"), 9);
    // The three rows from the file plus the new gold_score, which exists only in memory.
    EXPECT_EQ(store.allEntries().size(), 4u);
    EXPECT_TRUE(store.saveFailed());
    EXPECT_EQ(told, 1);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
}

// Another program takes the write lock while the game plays: the first write that cannot get
// through tells the player, and from then on the game plays on in memory without waiting.
TEST_F(SettingsTest, AWriteLockTakenDuringPlayTellsThePlayerOnceAndPlayGoesOn) {
    Settings store;
    ASSERT_TRUE(store.open(path));
    store.setIntegerForKey("gold_score", 100);
    std::vector<std::string> told;
    store.setNotSavingHandler([&](const std::string& reason) { told.push_back(reason); });

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once without changing anything. Other connections
    // may still read but not write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Writes 100 up to 149, so 149 must be read back from memory. If each of the 50 writes waited
    // for the lock, the game would stall again and again.
    for (int i = 0; i < 50; ++i) store.setIntegerForKey("gold_score", 100 + i);
    store.setStringForKey("selected_weapons", "1,2");
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(store.getIntegerForKey("gold_score"), 149);
    EXPECT_EQ(store.getStringForKey("selected_weapons"), "1,2");
    EXPECT_TRUE(store.saveFailed());
    // 51 writes were made after the lock was taken, yet the handler was called once.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("locked"), std::string::npos) << told[0];
    Settings file;
    ASSERT_TRUE(file.openForReading(path));
    EXPECT_EQ(file.getIntegerForKey("gold_score"), 100) << "the file keeps its last good state";
}

// A purchase is one transaction: when the file fails under it, it happens once, in memory.
TEST_F(SettingsTest, ATransactionTheFileRefusesHappensOnceInMemory) {
    Settings store;
    ASSERT_TRUE(store.open(path));
    store.setIntegerForKey("gold_score", 1000);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.transaction([&] {
        // Reads and writes the same key, so running the body again on top of its own result would
        // show: once gives 1000 - 300 = 700, twice would give 400.
        store.setIntegerForKey("gold_score", store.getIntegerForKey("gold_score") - 300);
        store.setIntegerForKey("weapon_2", 1);
    });
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(store.getIntegerForKey("gold_score"), 700);
    EXPECT_EQ(store.getIntegerForKey("weapon_2"), 1);
}

// The page's storage refuses commits now and then: the player hears of it once, however often
// it happens and even when the file fails later as well, and the file goes on being written
// so that the storage can catch up.
TEST_F(SettingsTest, StorageBehindTheFileThatRefusesTellsThePlayerOnceAndTheFileGoesOn) {
    Settings store;
    ASSERT_TRUE(store.open(path));
    std::vector<std::string> told;
    store.setNotSavingHandler([&](const std::string& reason) { told.push_back(reason); });
    store.setIntegerForKey("gold_score", 100);
    // reportNotKept is how code outside the store says that the storage behind the file refused a
    // commit. It sets notKept but not saveFailed, because the file itself was written.
    store.reportNotKept("QuotaExceededError");
    store.setIntegerForKey("gold_score", 200);
    store.reportNotKept("QuotaExceededError");
    EXPECT_TRUE(store.notKept());
    EXPECT_FALSE(store.saveFailed());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "QuotaExceededError");
    Settings file;
    ASSERT_TRUE(file.openForReading(path));
    // 200 was written after the first refusal, so finding it in the file shows that the store did
    // not switch to memory.
    EXPECT_EQ(file.getIntegerForKey("gold_score"), 200);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Now the file itself refuses. saveFailed turns true, but the player has already been told, so
    // the handler stays silent.
    store.setIntegerForKey("gold_score", 300);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store.saveFailed());
    EXPECT_EQ(told.size(), 1u) << "told again when the file failed too";
}

// A refusal before the game set its handler (the page stores the first commits while the
// game starts) is told when the handler comes; a store opened again starts afresh.
TEST_F(SettingsTest, AStorageRefusalBeforeTheHandlerIsToldWhenItIsSet) {
    Settings store;
    ASSERT_TRUE(store.open(path));
    // An empty reason on purpose: the handler must still receive some text to show.
    store.reportNotKept("");
    int told = 0;
    store.setNotSavingHandler([&](const std::string& reason) {
        ++told;
        EXPECT_FALSE(reason.empty());
    });
    EXPECT_EQ(told, 1);
    // The same object opens its own profile again, which clears the refusal but keeps the handler:
    // the next refusal brings told to 2 without setting it again.
    ASSERT_TRUE(store.open(path));
    EXPECT_FALSE(store.notKept());
    store.reportNotKept("closed");
    EXPECT_EQ(told, 2);
}

TEST_F(SettingsTest, RowsThatDoNotFitTheirTypeAreReportedOnceAtOpen) {
    makeProfile(path, 2);
    // Raw SQL gets past the typed setters: one row has text under the type "int", the other a type
    // name the store does not know.
    runSql(path, "INSERT INTO settings VALUES('gold_score', 'int', 'lots'); "
                 "INSERT INTO settings VALUES('odd_kind', 'colour', 1)");
    LogCapture logs;
    Settings store;
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(logs.count("\"gold_score\""), 1u);
    EXPECT_EQ(logs.count("\"odd_kind\""), 1u);
    // Walks over the same bad rows again, and the count must stay at 1: the report belongs to open
    // and not to each read.
    store.allEntries();
    EXPECT_EQ(logs.count("\"gold_score\""), 1u);
}

// The program may die at any moment after a write (killed, crashed): the write is kept.
TEST_F(SettingsTest, ValuesWrittenBeforeTheProgramIsKilledAreThereAfterReopening) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Settings store;
        store.open(path);
        store.setIntegerForKey("gold_score", 1234);
        store.setStringForKey("selected_weapons", "1,2,3");
        store.setBoolForKey("isDemoStart", true);
        // Dies straight after the last write, with no flush, close or destructor, so the values
        // survive only if each setter had already passed them to the file.
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Makes sure the child died from its own SIGKILL. Had it crashed or exited earlier, the writes
    // might not have run.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    Settings store;
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.getIntegerForKey("gold_score"), 1234);
    EXPECT_EQ(store.getStringForKey("selected_weapons"), "1,2,3");
    EXPECT_TRUE(store.getBoolForKey("isDemoStart"));
}

// Restores an environment variable when the test ends.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv runs, since the pointer from getenv may stop being
        // valid once the environment changes.
        const char* old = std::getenv(name);
        if (old) old_ = old;
        // Kept apart from the text because a variable that is set but empty must be restored as
        // empty, and one that was not set must be removed again.
        hadOld_ = old != nullptr;
        // A null value removes the variable, which lets a test tell "not set" from "set to
        // nothing".
        if (value) setenv(name, value, 1); else unsetenv(name);
    }
    ~EnvOverride() {
        if (hadOld_) setenv(name_.c_str(), old_.c_str(), 1); else unsetenv(name_.c_str());
    }

private:
    std::string name_, old_;
    bool hadOld_ = false;
};

TEST(SettingsDefaultPath, FollowsXdgDataHomeThenHome) {
    EnvOverride home("HOME", "/home/player");
    {
        EnvOverride xdg("XDG_DATA_HOME", "/data");
        EXPECT_EQ(Settings::defaultPath(), "/data/zombie-defence/profile.db");
    }
    {
        // An empty XDG_DATA_HOME counts as not set, so the path comes from HOME. Taken literally,
        // it would give "/zombie-defence/profile.db" at the root of the file system.
        EnvOverride xdg("XDG_DATA_HOME", "");
        EXPECT_EQ(Settings::defaultPath(), "/home/player/.local/share/zombie-defence/profile.db");
    }
    EnvOverride xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(Settings::defaultPath(), "/home/player/.local/share/zombie-defence/profile.db");
}

}  // namespace
