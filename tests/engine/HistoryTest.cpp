// The records kept for tests stay bounded over a long run and always hold the newest entries.
#include "eng/History.h"

#include <gtest/gtest.h>

#include "eng/Audio.h"
#include "eng/Notice.h"

namespace {

TEST(HistoryTest, KeepsTheNewestEntriesWithinTwiceItsBound) {
    eng::History<int> history(100);
    for (int i = 0; i < 1000; ++i) {
        history.push(i);
        ASSERT_LE(history.entries().size(), 200u);
        // Until 100 entries have been pushed nothing may be missing; after that at least the
        // newest 100 remain.
        ASSERT_GE(history.entries().size(), std::min<size_t>(static_cast<size_t>(i) + 1, 100));
    }
    EXPECT_EQ(history.entries().back(), 999);
    // The newest hundred values run from 900 to 999, so the entry 100 places from the end is 900.
    EXPECT_EQ(history.entries()[history.entries().size() - 100], 900);
}

TEST(HistoryTest, AudioCallsAndNoticesStayBoundedOverALongRun) {
    eng::RecordingAudioBackend audio;
    eng::Notice& notice = eng::Notice::getInstance();
    // The notice history is shared, so it is emptied here and again at the end.
    notice.clearHistory();
    const size_t pushes = 10 * eng::History<int>::DEFAULT_KEEP;
    for (size_t i = 0; i < pushes; ++i) {
        audio.playEffect(static_cast<unsigned>(i), "shot.wav", "shot.wav", false);
        // A quarter of the pushes is still two and a half times the bound, so the notices must be
        // trimmed too.
        if (i % 4 == 0) notice.show("notice " + std::to_string(i));
    }
    EXPECT_LE(audio.calls().size(), 2 * eng::History<int>::DEFAULT_KEEP);
    EXPECT_EQ(audio.calls().back().id, pushes - 1);
    EXPECT_LE(notice.history().size(), 2 * eng::History<int>::DEFAULT_KEEP);
    EXPECT_EQ(notice.history().back(), "notice " + std::to_string(pushes - 4));
    notice.clearHistory();
}

}  // namespace
