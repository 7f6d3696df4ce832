#pragma once
// The platform's message box in the window: a panel with the title, the text and an OK
// button over everything. While one is open it takes every click and the back key; the game
// goes on behind it. Boxes shown while one is open wait their turn.
#include <deque>
#include <string>

#include "eng/Geometry.h"
#include "eng/Label.h"

namespace eng {

class Renderer;

class ModalMessageBox {
public:
    void push(const std::string& title, const std::string& text);
    bool isOpen() const { return !boxes_.empty(); }
    // A click at a world point: OK closes the box, anything else is swallowed.
    void click(Vec2 world);
    // Closes the box on top (OK and the back key).
    void close();
    void draw(Renderer& renderer);

private:
    struct Box {
        std::string title, text;
        RefPtr<Label> titleLabel, textLabel, okLabel;
    };
    Rect panelRect() const;
    Rect okRect() const;
    void build(Box& box) const;

    std::deque<Box> boxes_;
};

}  // namespace eng
