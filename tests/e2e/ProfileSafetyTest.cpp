// What the program does with the profile path it is given when that path holds something
// other than a sound profile: it never destroys a user's file, says what is wrong, and a
// player whose profile stops saving is told once.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../engine/TempFolder.h"
#include "ProgramRun.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps every byte, so two reads can be compared to show a file unchanged. A file that
// cannot be opened reads as an empty string.
std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class ProfileSafetyTest : public ::testing::Test {
protected:
    TempFolder dir;
    // Built from dir, so it must stay declared after it: members are initialised in the order of
    // declaration. This only forms the path; each test decides what, if anything, lies there.
    std::string profile = dir / "profile.db";
};

TEST_F(ProfileSafetyTest, ATextFileGivenAsTheProfileIsRefusedAndKept) {
    const std::string notes = "shopping: milk, eggs\n";
    dir.write("profile.db", notes);
    // Printing, setting a value and playing are tried in turn on the same file, so the check after
    // the loop covers all three ways in.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--print-profile", "--profile", profile},
          std::vector<std::string>{"--print-profile", "--profile", profile, "--set", "gold_score=int:5"},
          std::vector<std::string>{"--headless", "--profile", profile, "--max-seconds", "1"}}) {
        ProgramResult r = ProgramRun::game(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_NE(r.err.find("not a profile"), std::string::npos) << r.err;
    }
    EXPECT_EQ(read(profile), notes);
    // The notes are the only entry in the folder, so no journal, lock file or renamed copy was
    // left beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(ProfileSafetyTest, PrintingADamagedProfileFailsAndWritesNothing) {
    {
        // Builds a database that opens and has readable rows but fails an integrity check. The
        // index is filled from the type column, then its stored definition is rewritten to name
        // the value column, so its 84 entries, all 'int', no longer agree with the values 1 to 84
        // in the table.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(profile.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db,
                     "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 84) "
                     "INSERT INTO settings SELECT 'k' || i, 'int', i FROM n;"
                     "CREATE INDEX by_type ON settings(type);"
                     "PRAGMA writable_schema=ON;"
                     "UPDATE sqlite_master SET sql = 'CREATE INDEX by_type ON settings(value)' WHERE name = 'by_type';",
                     nullptr, nullptr, nullptr);
        // Closed before the file is read and the program started, so neither meets a database this
        // test still has open.
        sqlite3_close(db);
    }
    const std::string before = read(profile);
    ProgramResult r = ProgramRun::game({"--print-profile", "--profile", profile});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "") << "no partial listing";
    EXPECT_NE(r.err.find("integrity"), std::string::npos) << r.err;
    // Compared inside EXPECT_TRUE so that a failure does not print the bytes of two databases.
    EXPECT_TRUE(read(profile) == before);
    // Printing must not set a damaged profile aside under a new name either.
    EXPECT_FALSE(fs::exists(profile + ".corrupt-1"));
}

TEST_F(ProfileSafetyTest, PrintingAMissingProfileCreatesNothing) {
    // The parent folder is missing too. Printing takes this as an empty profile, not an error, and
    // must not create the folder on the way.
    ProgramResult r = ProgramRun::game({"--print-profile", "--profile", dir / "new/profile.db"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(dir / "new"));
}

// Another program holds the write lock for the whole run: the game plays on, tells the
// player once, and the profile on disk is as it was.
TEST_F(ProfileSafetyTest, AProfileLockedDuringPlayIsReportedToThePlayerOnce) {
    // Creates the profile with a known value before the lock is taken; the same value is looked
    // for at the end.
    ASSERT_EQ(ProgramRun::game({"--print-profile", "--profile", profile, "--set", "gold_score=int:777"}).status, 0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(profile.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write. Other
    // connections can still read but cannot write until the rollback.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::string log = dir / "run.log";
    ProgramResult r = ProgramRun::game({"--headless", "--profile", profile, "--seed", "3", "--clock", "1700000000",
                                        "--max-seconds", "20", "--log", log});
    // The lock is held until the game has exited, and released before the profile is printed.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string lines = read(log);
    EXPECT_EQ(count(lines, "Progress is not being saved"), 1u) << lines;
    ProgramResult printed = ProgramRun::game({"--print-profile", "--profile", profile});
    // 777 is still there, so the failed saves changed nothing of the stored value.
    EXPECT_NE(printed.out.find("{\"key\": \"gold_score\", \"type\": \"int\", \"value\": 777}\n"), std::string::npos);
}

TEST_F(ProfileSafetyTest, SetOnAProfileThatCannotBeWrittenFails) {
    ASSERT_EQ(ProgramRun::game({"--print-profile", "--profile", profile, "--set", "gold_score=int:1"}).status, 0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(profile.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The profile is sound and readable, and only the write is blocked, so status 2 here comes
    // from the value that could not be stored.
    ProgramResult r = ProgramRun::game({"--print-profile", "--profile", profile, "--set", "gold_score=int:2"});
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("not saved"), std::string::npos) << r.err;
}

}  // namespace
