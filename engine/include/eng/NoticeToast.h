#pragma once
// Notices over the game in the browser's canvas (the desktop window shows none: there they go
// to the log and --platform-log only): a small toast in the bottom-right corner,
// away from the balances and titles at the top, shown for a short while of real time.
// Notices that arrive while it shows are merged into it: a new text adds a line, a repeated
// one counts up ("Ad shown (x3)"), and each arrival keeps the toast up a little longer.
#include <string>
#include <vector>

#include "eng/Geometry.h"
#include "eng/Label.h"

namespace eng {

class Renderer;

class NoticeToast {
public:
    // How long the toast stays after the latest notice, and how long it takes to fade.
    static constexpr double SHOW_SECONDS = 2.0;
    static constexpr double FADE_SECONDS = 0.4;
    // Lines it holds at most; beyond them the oldest goes.
    static constexpr size_t MAX_LINES = 3;

    void push(const std::string& text);
    void update(double realSeconds);
    void draw(Renderer& renderer);

    bool isShowing() const { return !entries_.empty(); }
    // The lines as shown, oldest first.
    std::vector<std::string> lines() const;
    // Where the toast stands, in design units of the running screen (empty when hidden).
    Rect area() const;

private:
    struct Entry {
        std::string text;
        int count = 1;
    };
    void rebuildLabel();
    uint8_t opacity() const;

    std::vector<Entry> entries_;
    RefPtr<Label> label_;
    double remaining_ = 0.0;
};

}  // namespace eng
