#pragma once
// A short line of text shown over the game for a few seconds (the desktop's stand-in for
// what the phone's platform side would show: an ad, a store page, a notification).
#include <functional>
#include <string>
#include <vector>

#include "eng/History.h"

namespace eng {

class Notice {
public:
    static Notice& getInstance();
    // The window backend installs a presenter; without one the notice is only recorded.
    void setPresenter(std::function<void(const std::string& text)> presenter) {
        presenter_ = std::move(presenter);
    }
    void show(const std::string& text);
    const std::vector<std::string>& history() const { return history_.entries(); }
    void clearHistory() { history_.clear(); }

private:
    std::function<void(const std::string&)> presenter_;
    History<std::string> history_;
};

}  // namespace eng
