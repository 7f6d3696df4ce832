// What the program does with the profile path it is given when that path holds something
// other than a sound profile: it never destroys a user's file, says what is wrong, and a
// player whose profile stops saving is told once.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "../engine/TempFolder.h"
#include "ProgramRun.h"
#include "eng/Settings.h"

namespace {

namespace fs = std::filesystem;

// Opens in binary so that a whole database or text file can be compared byte for byte. A file that
// cannot be opened gives an empty string, the same as an empty file.
std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Matches may overlap, because each search starts one character after the last match: "aa" is
// counted twice in "aaa".
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class ProfileSafetyTest : public ::testing::Test {
protected:
    TempFolder dir;
    // Members are initialised in the order they are declared, so this must stay below dir, which
    // it uses. It is only a path: the file appears when a test or the program writes it.
    std::string profile = dir / "profile.db";
};

// Printing, setting a value and playing each have to refuse the file. All three run on the same
// file in turn, so a change made by one of them would still show in the checks after the loop.
TEST_F(ProfileSafetyTest, ATextFileGivenAsTheProfileIsRefusedAndKept) {
    const std::string notes = "shopping: milk, eggs\n";
    dir.write("profile.db", notes);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--print-profile", "--profile", profile},
          std::vector<std::string>{"--print-profile", "--profile", profile, "--set", "gold_score=int:5"},
          std::vector<std::string>{"--headless", "--profile", profile, "--max-seconds", "1"}}) {
        ProgramResult r = ProgramRun::game(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_NE(r.err.find("not a profile"), std::string::npos) << r.err;
    }
    EXPECT_EQ(read(profile), notes);
    // A default directory_iterator is the end, so the distance is the number of entries in the
    // folder. One entry means that no copy, lock or journal was left beside the notes.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(ProfileSafetyTest, PrintingADamagedProfileFailsAndWritesNothing) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(profile.c_str(), &db), SQLITE_OK);
        // Makes a file that opens normally but contradicts itself. The index is built on type, so
        // its 84 entries hold 'int'; rewriting its definition in sqlite_master then claims that it
        // covers value, which holds 1 to 84. The rows themselves stay readable, so the listing
        // could begin if nothing checked the file first.
        sqlite3_exec(db,
                     ("PRAGMA application_id=" + std::to_string(eng::Settings::APPLICATION_ID) + ";"
                     "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 84) "
                     "INSERT INTO settings SELECT 'k' || i, 'int', i FROM n;"
                     "CREATE INDEX by_type ON settings(type);"
                     "PRAGMA writable_schema=ON;"
                     "UPDATE sqlite_master SET sql = 'CREATE INDEX by_type ON settings(value)' WHERE name = 'by_type';")
                         .c_str(),
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // Taken after the connection above is closed, so SQLite has finished with the file and later
    // differences come from the program.
    const std::string before = read(profile);
    ProgramResult r = ProgramRun::game({"--print-profile", "--profile", profile});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "") << "no partial listing";
    EXPECT_NE(r.err.find("integrity"), std::string::npos) << r.err;
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both binary files on a failure.
    EXPECT_TRUE(read(profile) == before);
    EXPECT_FALSE(fs::exists(profile + ".corrupt-1"));
}

TEST_F(ProfileSafetyTest, PrintingAMissingProfileCreatesNothing) {
    // The parent folder is missing as well, so the last check covers both the folder and the
    // database in it.
    ProgramResult r = ProgramRun::game({"--print-profile", "--profile", dir / "new/profile.db"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(dir / "new"));
}

// Another program holds the write lock for the whole run: the game plays on, tells the
// player once, and the profile on disk is as it was.
TEST_F(ProfileSafetyTest, AProfileLockedDuringPlayIsReportedToThePlayerOnce) {
    ASSERT_EQ(ProgramRun::game({"--print-profile", "--profile", profile, "--set", "gold_score=int:777"}).status, 0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(profile.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write. Other
    // connections can still read, so the program can load the profile but cannot save to it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::string log = dir / "run.log";
    ProgramResult r = ProgramRun::game({"--headless", "--profile", profile, "--seed", "3", "--clock", "1700000000",
                                        "--max-seconds", "20", "--log", log});
    // Nothing was written in this transaction, so the rollback only gives up the lock, and the 777
    // read back below is what was stored before the run.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string lines = read(log);
    EXPECT_EQ(count(lines, "Progress is not being saved"), 1u) << lines;
    ProgramResult printed = ProgramRun::game({"--print-profile", "--profile", profile});
    EXPECT_NE(printed.out.find("{\"key\": \"gold_score\", \"type\": \"int\", \"value\": 777}\n"), std::string::npos);
}

// Two copies on one profile would lose each other's gold and ammunition: while one plays, a
// second is refused with the reason and leaves the profile alone.
TEST_F(ProfileSafetyTest, ASecondCopyOnTheSameProfileIsRefused) {
    // The time limit is far longer than the test needs, so that the first copy is still playing
    // while the others are tried; stop() ends it.
    const int first = ProgramRun::start(ZD_PROGRAM, {"--headless", "--profile", profile, "--max-seconds", "100000"});
    ASSERT_GT(first, 0);
    // The first copy holds the lock file once it has the profile open.
    bool held = false;
    // Waits at most 400 times 25 ms, about ten seconds, and goes on as soon as the lock is seen.
    for (int i = 0; i < 400 && !held; ++i) {
        // Without O_CREAT the probe cannot create the lock file itself; a failed open just means
        // another try.
        int fd = ::open((profile + ".lock").c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            // LOCK_NB makes flock fail at once when another process has the lock, which is the
            // sign waited for. If the probe gets the lock instead, closing the descriptor gives it
            // up again.
            held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
            ::close(fd);
        }
        if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ProgramResult second = ProgramRun::game({"--headless", "--profile", profile, "--max-seconds", "1"});
    ProgramResult setting = ProgramRun::game({"--print-profile", "--profile", profile, "--set", "gold_score=int:1"});
    ProgramResult printing = ProgramRun::game({"--print-profile", "--profile", profile});
    // Stopped before the first assertion on the results, since a failing ASSERT returns from the
    // test and would leave the process running.
    ProgramRun::stop(first);
    ASSERT_TRUE(held) << "the first copy never took the profile";
    for (const ProgramResult& r : {second, setting}) {
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("another copy of the game"), std::string::npos) << r.err;
    }
    EXPECT_EQ(printing.status, 0) << "printing only reads: " << printing.err;
    // 3000 is the gold the first copy's new profile holds; a 1 here would mean that the refused
    // --set had been stored.
    EXPECT_NE(printing.out.find("\"gold_score\", \"type\": \"int\", \"value\": 3000}"), std::string::npos)
        << printing.out;
}

// The store keeps any bytes: a value that is not UTF-8 (written by another tool) prints with
// U+FFFD in its place, and every other line still prints. --set refuses to make one.
TEST_F(ProfileSafetyTest, TextThatIsNotUtf8PrintsReplacedAndSetRefusesIt) {
    ASSERT_EQ(ProgramRun::game({"--print-profile", "--profile", profile, "--set", "name=string:Kitty"}).status, 0);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(profile.c_str(), &db), SQLITE_OK);
        // The blobs are "bad_" and "bad", each followed by the byte FF, which cannot occur in
        // UTF-8. CAST to TEXT keeps the bytes as they are, so both the key and the value are
        // malformed.
        ASSERT_EQ(sqlite3_exec(db, "INSERT INTO settings VALUES(CAST(X'6261645FFF' AS TEXT), 'string', CAST(X'626164FF' AS TEXT))",
                               nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    ProgramResult r = ProgramRun::game({"--print-profile", "--profile", profile});
    EXPECT_EQ(r.status, 0) << r.err;
    // EF BF BD is U+FFFD in UTF-8: one replacement for each FF byte, in the key as well as in the
    // value.
    EXPECT_NE(r.out.find("{\"key\": \"bad_\xEF\xBF\xBD\", \"type\": \"string\", \"value\": \"bad\xEF\xBF\xBD\"}\n"),
              std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"name\", \"type\": \"string\", \"value\": \"Kitty\"}"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"gold_score\""), std::string::npos) << "the lines after it print too";

    ProgramResult set = ProgramRun::game({"--print-profile", "--profile", profile, "--set", "s=string:bad\xff"});
    EXPECT_EQ(set.status, 2);
    EXPECT_NE(set.err.find("UTF-8"), std::string::npos) << set.err;
}

TEST_F(ProfileSafetyTest, SetOnAProfileThatCannotBeWrittenFails) {
    // The same command succeeds while nobody holds the lock, so the later failure comes from the
    // lock and not from the arguments or the file.
    ASSERT_EQ(ProgramRun::game({"--print-profile", "--profile", profile, "--set", "gold_score=int:1"}).status, 0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(profile.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ProgramResult r = ProgramRun::game({"--print-profile", "--profile", profile, "--set", "gold_score=int:2"});
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("not saved"), std::string::npos) << r.err;
}

}  // namespace
