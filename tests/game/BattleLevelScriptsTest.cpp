// The shipped level scripts: every line is a complete entry of a known kind, walkers keep to
// rows that meet the hero, the two themes keep to their kinds, and together they use every kind
// a battle can be won against.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "actors/ZombieKindTable.h"
#include "common/Common.h"

namespace {

struct Entry {
    std::string kind;
    int row;
    int second;
};

std::string scriptPath(int theme, int level) {
    return std::string(ZD_SOURCE_DIR) + "/assets/levels/theme_" + std::to_string(theme) + "/level_" +
           std::to_string(level) + ".txt";
}

std::vector<Entry> entries(int theme, int level, std::string& text) {
    std::ifstream in(scriptPath(theme, level), std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    std::vector<Entry> out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const auto fields = Common::splitString(line, '_');
        if (fields.size() != 3) {
            ADD_FAILURE() << scriptPath(theme, level) << ": " << line;
            continue;
        }
        out.push_back({fields[0], std::stoi(fields[1]), std::stoi(fields[2])});
    }
    return out;
}

struct Shipped {
    int theme;
    int level;
};

std::vector<Shipped> shipped() {
    std::vector<Shipped> out{{1, 0}};
    for (int theme : {1, 2})
        for (int level = 1; level <= 5; ++level) out.push_back({theme, level});
    return out;
}

TEST(BattleLevelScriptsTest, EveryLineIsACompleteEntryOfAKnownKind) {
    for (const Shipped& s : shipped()) {
        SCOPED_TRACE(scriptPath(s.theme, s.level));
        std::string text;
        const auto list = entries(s.theme, s.level, text);
        ASSERT_FALSE(list.empty());
        // The last line ends with a line feed, or it would be lost.
        EXPECT_EQ(text.back(), '\n');
        for (const Entry& e : list) {
            const ZombieKindInfo& kind = ZombieKindTable::get(ZombieKindTable::kindForLevelName(e.kind));
            EXPECT_EQ(e.kind, kind.levelName) << "unknown kind";
            EXPECT_GE(e.second, 1);
            EXPECT_GE(e.row, 0);
            EXPECT_LE(e.row, 8);
            // A walker above row 3 would walk past the hero and never be reached.
            if (kind.category == ZombieKindTable::WALKER || kind.kind == 20) {
                EXPECT_LE(e.row, 3) << e.kind;
            }
        }
    }
}

TEST(BattleLevelScriptsTest, TogetherTheLevelsUseEveryKindAndEachThemeKeepsToItsOwn) {
    const std::set<std::string> desertOnly = {"camelRiderZombie", "cannonManZombie", "redIndianZombie",
                                              "golemZombie", "bulldozer", "fighterJetZombie"};
    std::set<std::string> used;
    for (const Shipped& s : shipped()) {
        std::string text;
        for (const Entry& e : entries(s.theme, s.level, text)) {
            used.insert(e.kind);
            if (s.theme == 1) {
                EXPECT_EQ(desertOnly.count(e.kind), 0u) << e.kind << " in the city";
            }
        }
    }
    // The daemon waits hidden, and holds its fire, until an innocent girl reaches her spot;
    // without her it is never shown and the battle never won. Shown, it stands at mid-field with
    // 3500 health (5250 by night) and fires 70 a second. Tried on the desert's last level with
    // the built-in players, released at 12 to 80 s, only the skilled player and the two quickest steps
    // beat it by day and only the skilled player by night; the median player lost every battle.
    // So no shipped level lists it.
    for (const auto& kind : ZombieKindTable::ROWS) {
        const bool unwinnable = std::string(kind.levelName) == "daemonZombie";
        EXPECT_EQ(used.count(kind.levelName), unwinnable ? 0u : 1u) << kind.levelName;
    }
}

// How hard a level plays is measured by tools/balance; what a script alone can promise is
// that each level of a theme asks for more kills than the one before it. (Summed health says
// little: an igloo's 5000 are never shot through, it opens by itself where it stops.)
TEST(BattleLevelScriptsTest, EachLevelAsksForMoreKillsThanTheOneBefore) {
    for (int theme : {1, 2}) {
        size_t previous = 0;
        for (int level = 1; level <= 5; ++level) {
            std::string text;
            const size_t kills = entries(theme, level, text).size();
            EXPECT_GT(kills, previous) << "theme " << theme << " level " << level;
            previous = kills;
        }
    }
}

TEST(BattleLevelScriptsTest, TheTrainingShowsAZombieForItsFirstStep) {
    std::string text;
    const auto list = entries(1, 0, text);
    ASSERT_FALSE(list.empty());
    // Step 1 shows at battle second 5; the first zombie must be in the field by then.
    EXPECT_LE(list.front().second, 3);
    EXPECT_EQ(list.front().kind, "banditZombie");
}

}  // namespace
