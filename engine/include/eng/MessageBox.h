#pragma once
// The platform's message box: a title, a text and an OK button, shown above everything
// without blocking the game. Headless runs and tests record it.
#include <functional>
#include <string>
#include <vector>

#include "eng/History.h"

namespace eng {

class MessageBox {
public:
    struct Shown { std::string title, text; };

    static MessageBox& getInstance();
    // The window backend installs a presenter; without one the box is only recorded.
    void setPresenter(std::function<void(const std::string& title, const std::string& text)> p) {
        presenter_ = std::move(p);
    }
    void show(const std::string& text, const std::string& title);
    const std::vector<Shown>& history() const { return history_.entries(); }
    void clearHistory() { history_.clear(); }

private:
    std::function<void(const std::string&, const std::string&)> presenter_;
    History<Shown> history_;
};

// Shorthand in the argument order the game uses: text first, then title.
inline void messageBox(const std::string& text, const std::string& title) {
    MessageBox::getInstance().show(text, title);
}

}  // namespace eng
