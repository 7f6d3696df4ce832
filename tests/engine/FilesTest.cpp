/*
 * Checks how a file name becomes a full path: search folders in order, other formats of the same
 * kind, refusal of names that climb out of the root, and folders that change between look-ups.
 * Each test builds a small tree in a temporary folder and uses its own Files object, so no
 * settings pass from one test to another. A table covers the plain rules, and separate tests cover
 * logging, absolute and relative paths, reading and changes on disk.
 */
#include "eng/Files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "TempFolder.h"
#include "eng/Log.h"

namespace {

using eng::Files;

// The game's own search folders, as it sets them at launch.
const std::vector<std::string> GAME_FOLDERS = {"fonts", "audios", "skeleton", "commando_images",
                                               "levels_bg"};

// One row of the look-up table. what becomes part of the test name, so it must be unique and hold
// only letters and digits or underscores.
struct Lookup {
    const char* what;
    std::vector<std::string> files;  // relative to the asset root
    std::string name;
    std::string expected;  // relative to the asset root; empty = not found
};

// GoogleTest finds this by argument type, so it must stay in the namespace of Lookup; without it a
// failure would print the row as raw bytes.
void PrintTo(const Lookup& lookup, std::ostream* out) { *out << lookup.what; }

// The order of files in a row does not matter, only that of GAME_FOLDERS: a.png in both skeleton
// and audios resolves to audios, which comes earlier there. The root is tried last. For b.mp3,
// audios/b.wav wins over skeleton/b.mp3 because a folder's other formats are tried before the next
// folder.
const Lookup LOOKUPS[] = {
    {"InTheRoot", {"logo.png"}, "logo.png", "logo.png"},
    {"InASearchFolder", {"audios/button.mp3"}, "button.mp3", "audios/button.mp3"},
    {"SearchFoldersInTheOrderSet", {"skeleton/a.png", "audios/a.png"}, "a.png", "audios/a.png"},
    {"SearchFoldersBeforeTheRoot", {"a.png", "levels_bg/a.png"}, "a.png", "levels_bg/a.png"},
    {"ImageStemFallback", {"levels_bg/bg_1.png"}, "bg_1.jpg", "levels_bg/bg_1.png"},
    {"ImageFallbackOrderPngFirst", {"x.jpeg", "x.png"}, "x.jpg", "x.png"},
    {"JpegToo", {"x.jpeg"}, "x.png", "x.jpeg"},
    {"SoundStemFallback", {"audios/shot.wav"}, "shot.mp3", "audios/shot.wav"},
    {"SoundFallbackOrderWavBeforeOgg", {"audios/s.ogg", "audios/s.wav"}, "s.mp3", "audios/s.wav"},
    {"ExactNameBeatsFallbackInTheSameFolder", {"audios/s.wav", "audios/s.mp3"}, "s.mp3", "audios/s.mp3"},
    // Each folder is searched through (name, then its other formats) before the next one.
    {"FallbackInEarlierFolderBeatsExactInLater", {"fonts/f.png", "a.jpg"}, "a.jpg", "a.jpg"},
    {"FallbackInEarlierFolderBeatsExactInLater2", {"audios/b.wav", "skeleton/b.mp3"}, "b.mp3", "audios/b.wav"},
    {"NoFallbackAcrossKinds", {"audios/c.wav"}, "c.png", ""},
    {"NoFallbackForOtherKinds", {"skeleton/z.atlas"}, "z.json", ""},
    {"ExtensionCaseIgnoredForTheKind", {"audios/d.wav"}, "d.MP3", "audios/d.wav"},
    {"NameWithAFolder", {"levels/theme_1/level_1.txt"}, "levels/theme_1/level_1.txt", "levels/theme_1/level_1.txt"},
    {"NameWithAFolderUnderASearchFolder", {"skeleton/zombies/z.json"}, "zombies/z.json", "skeleton/zombies/z.json"},
    {"Missing", {"logo.png"}, "nothing.png", ""},
    {"AFolderIsNoFile", {"audios/dir/x"}, "dir", ""},
    {"DotDotInsideTheTreeIsFine", {"levels/a.txt"}, "levels/theme_1/../a.txt", "levels/a.txt"},
    {"DotDotEscapingIsRefused", {"secret.txt"}, "../secret.txt", ""},
    {"DotDotEscapingLaterIsRefused", {"levels/secret.txt"}, "levels/../../secret.txt", ""},
    {"EmptyName", {"x.png"}, "", ""},
};

class FilesLookupTest : public ::testing::TestWithParam<Lookup> {};

TEST_P(FilesLookupTest, ResolvesToTheFirstMatch) {
    // Root is a folder inside the temp folder so that an escape has somewhere to land.
    TempFolder folder;
    std::string root = folder / "assets";
    std::filesystem::create_directories(root);
    // With this file in place, levels/../../secret.txt would really reach something, so an empty
    // result means refusal and not mere absence. The row for ../secret.txt also puts one inside
    // the root, where audios/../secret.txt would land, and it must be refused all the same.
    folder.write("secret.txt", "outside");
    // Each file contains its own path relative to the root, so reading it later tells which file
    // was picked.
    for (const std::string& file : GetParam().files) folder.write("assets/" + file, file);

    Files files;
    // The slash at the end is deliberate: a root given with one must work too.
    files.setAssetRoot(root + "/");
    files.setSearchPaths(GAME_FOLDERS);
    // Swallows the log lines that refused names produce.
    eng::setLogSink([](const std::string&) {});
    std::string found = files.fullPathForFilename(GetParam().name);
    eng::resetLogSink();

    if (GetParam().expected.empty()) {
        EXPECT_EQ(found, "");
        EXPECT_FALSE(files.isFileExist(GetParam().name));
    } else {
        // Compared in normal form, because the found path may be spelled differently, for instance
        // with a doubled slash or a .. in it.
        EXPECT_EQ(std::filesystem::weakly_canonical(found),
                  std::filesystem::weakly_canonical(root + "/" + GetParam().expected));
        // The result is an optional, so a failed read compares unequal here instead of throwing.
        EXPECT_EQ(files.getStringFromFile(GetParam().name), GetParam().expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FilesLookupTest, ::testing::ValuesIn(LOOKUPS),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(FilesTest, RefusedNamesAreLogged) {
    TempFolder folder;
    Files files;
    files.setAssetRoot(folder / "assets");
    std::vector<std::string> lines;
    eng::setLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(files.fullPathForFilename("../../etc/passwd"), "");
    eng::resetLogSink();
    // A refusal gives exactly one line, and that line must contain the name as it was asked for.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("../../etc/passwd"), std::string::npos);
}

TEST(FilesTest, AbsoluteNamesAndAbsoluteSearchPathsAreUsedAsTheyAre) {
    TempFolder folder;
    std::string elsewhere = folder.write("elsewhere/music.wav", "abs");
    Files files;
    files.setAssetRoot(folder / "assets");
    EXPECT_EQ(files.fullPathForFilename(elsewhere), elsewhere);
    // An absolute name gets the same fallback between sound formats: music.mp3 is asked for and
    // music.wav is found, although it lies outside the asset root.
    EXPECT_EQ(files.fullPathForFilename(folder / "elsewhere/music.mp3"), elsewhere);
    // An absolute search path is not joined to the root.
    files.setSearchPaths({folder / "elsewhere"});
    EXPECT_EQ(files.fullPathForFilename("music.ogg"), elsewhere);
}

// The program may be given --assets as a path relative to where it starts; what the look-up
// finds must still be found when it is read.
TEST(FilesTest, AFoundPathIsFoundAgainUnderARelativeRoot) {
    TempFolder folder;
    folder.write("game/assets/skeleton/hero.json", "{}");
    folder.write("game/assets/skeleton/hero.atlas", "page");
    // The working directory belongs to the whole process, so it is remembered here and put back at
    // the end.
    const std::filesystem::path started = std::filesystem::current_path();
    // Seen from this folder, all three roots below lead to the same game/assets.
    std::filesystem::current_path(folder / "game/assets/skeleton");
    for (const char* root : {"../../assets", "../../assets/", "../"}) {
        SCOPED_TRACE(root);
        Files files;
        files.setAssetRoot(root);
        files.setSearchPaths({"skeleton"});
        for (const char* name : {"hero.json", "hero.atlas"}) {
            std::string found = files.fullPathForFilename(name);
            ASSERT_FALSE(found.empty());
            // Looking up a result must give it back unchanged. A path that still began with ../
            // would be open to being joined to the root again or refused as an escape.
            EXPECT_EQ(files.fullPathForFilename(found), found);
            EXPECT_TRUE(files.getStringFromFile(found).has_value());
        }
    }
    std::filesystem::current_path(started);
}

TEST(FilesTest, WholeFileReadIsBinarySafe) {
    TempFolder folder;
    // The length is given because the data has zero bytes in it; without it the string would end
    // after 8 of the 11 bytes.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\xff", 11);
    folder.write("a.png", bytes);
    folder.write("empty.txt", "");
    Files files;
    files.setAssetRoot(folder.path().string());
    EXPECT_EQ(files.getStringFromFile("a.png"), bytes);
    // An empty file reads as an empty string, while a missing one gives nullopt, so callers can
    // tell the two apart.
    EXPECT_EQ(files.getStringFromFile("empty.txt"), "");
    EXPECT_EQ(files.getStringFromFile("missing.txt"), std::nullopt);
}

}  // namespace

namespace {

// Files added, removed and renamed between look-ups are seen at once, both in a folder that
// has not changed for a long time (its listing is kept) and in one changed this very moment.
void expectChangesSeen(bool settledFirst) {
    TempFolder folder;
    folder.write("assets/audios/keep.wav", "x");
    Files files;
    files.setAssetRoot(folder / "assets");
    files.setSearchPaths({"audios"});
    const std::filesystem::path audios = folder / "assets/audios";
    auto settle = [&] {
        // Sets the folder's time back by an hour, so it looks long unchanged. Without settledFirst
        // the changes follow closely on one another and may share one file time, so the time alone
        // need not reveal them.
        if (settledFirst) std::filesystem::last_write_time(audios, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    };
    settle();
    EXPECT_EQ(files.fullPathForFilename("shot.mp3"), "");
    std::string added = folder.write("assets/audios/shot.mp3", "x");
    // The look-up just before found nothing, and that answer must not be kept once the file is
    // there.
    EXPECT_EQ(files.fullPathForFilename("shot.mp3"), added);
    settle();
    // Asked again after the folder was made to look old, so a listing that may be kept is in place
    // when the rename comes.
    EXPECT_EQ(files.fullPathForFilename("shot.mp3"), added);
    std::filesystem::rename(added, audios / "shot.wav");
    // The same name now resolves through the .wav fallback; the old .mp3 path must be gone.
    EXPECT_EQ(files.fullPathForFilename("shot.mp3"), (audios / "shot.wav").string());
    settle();
    std::filesystem::remove(audios / "shot.wav");
    EXPECT_EQ(files.fullPathForFilename("shot.mp3"), "");
    std::filesystem::remove_all(audios);
    // The file was there from the start, so a listing that outlived its folder would still report
    // it.
    EXPECT_EQ(files.fullPathForFilename("keep.wav"), "");
}

}  // namespace

TEST(FilesTest, ChangesInAFolderListedLongAgoAreSeen) { expectChangesSeen(true); }
TEST(FilesTest, ChangesInAFolderChangedJustNowAreSeen) { expectChangesSeen(false); }

// A search path the assets lack is looked in again once it appears, before the root.
TEST(FilesTest, ASearchPathCreatedAfterALookUpIsSearchedFirst) {
    TempFolder folder;
    std::string inRoot = folder.write("assets/hero.png", "x");
    Files files;
    files.setAssetRoot(folder / "assets");
    files.setSearchPaths({"later"});
    EXPECT_EQ(files.fullPathForFilename("hero.png"), inRoot);
    // The repeat gives any remembered answer a chance to settle before the missing folder appears.
    EXPECT_EQ(files.fullPathForFilename("hero.png"), inRoot);
    std::string inLater = folder.write("assets/later/hero.png", "x");
    EXPECT_EQ(files.fullPathForFilename("hero.png"), inLater);
    std::filesystem::remove(inLater);
    // The folder later still exists but is empty, so the look-up falls through to the root again.
    EXPECT_EQ(files.fullPathForFilename("hero.png"), inRoot);
}
