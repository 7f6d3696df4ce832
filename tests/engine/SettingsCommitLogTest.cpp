// The profile's commit log, as the crash test reads it: every write told before it is made,
// and a commit told once per write outside a transaction and once per whole transaction, so
// that what the log calls committed is exactly what a crash must leave on the file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "eng/Settings.h"

namespace {

class SettingsCommitLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.open(folder / "profile.db"));
        store.setCommitLog([this](const std::string& line) { lines.push_back(nlohmann::json::parse(line)); });
    }
    // The log in short: "set KEY", "remove KEY" or "commit".
    std::vector<std::string> told() const {
        std::vector<std::string> out;
        for (const auto& line : lines) {
            if (line.contains("commit")) out.push_back("commit");
            else if (line.contains("set")) out.push_back("set " + line["set"].get<std::string>());
            else out.push_back("remove " + line["remove"].get<std::string>());
        }
        return out;
    }
    TempFolder folder;
    eng::Settings store;
    std::vector<nlohmann::json> lines;
};

TEST_F(SettingsCommitLogTest, AWriteOnItsOwnIsToldThenCommitted) {
    store.setIntegerForKey("gold", 5);
    store.removeKey("gold");
    EXPECT_EQ(told(), (std::vector<std::string>{"set gold", "commit", "remove gold", "commit"}));
    EXPECT_EQ(lines[0]["type"], "int");
    EXPECT_EQ(lines[0]["value"], 5);
}

TEST_F(SettingsCommitLogTest, ATransactionCommitsOnceAfterAllItsWrites) {
    store.transaction([&] {
        store.setIntegerForKey("gold", 500);
        store.setBoolForKey("claimed", true);
        store.removeKey("old");
    });
    EXPECT_EQ(told(), (std::vector<std::string>{"set gold", "set claimed", "remove old", "commit"}));
}

TEST_F(SettingsCommitLogTest, ATransactionInsideAnotherIsPartOfIt) {
    store.transaction([&] {
        store.setIntegerForKey("a", 1);
        store.transaction([&] { store.setIntegerForKey("b", 2); });
        store.setIntegerForKey("c", 3);
    });
    EXPECT_EQ(told(), (std::vector<std::string>{"set a", "set b", "set c", "commit"}));
}

TEST_F(SettingsCommitLogTest, AProfileInMemoryTellsNothing) {
    ASSERT_TRUE(store.open(":memory:"));
    store.setIntegerForKey("gold", 5);
    store.transaction([&] { store.setIntegerForKey("gems", 1); });
    EXPECT_TRUE(told().empty());
}

}  // namespace
