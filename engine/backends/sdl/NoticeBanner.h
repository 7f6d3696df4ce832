#pragma once
// Notices in the window: one short line at a time in a strip near the top, each for a few
// seconds of real time.
#include <deque>
#include <string>

#include "eng/Label.h"

namespace eng {

class Renderer;

class NoticeBanner {
public:
    static constexpr double SHOW_SECONDS = 3.0;

    void push(const std::string& text);
    void update(double realSeconds);
    void draw(Renderer& renderer);

private:
    std::deque<std::string> pending_;
    RefPtr<Label> label_;
    double remaining_ = 0.0;
};

}  // namespace eng
