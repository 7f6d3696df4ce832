#pragma once
// What the three kinds of armoury entries share: the entry picture, the owning preparation
// screen, and the unlock timer's bar and one-second countdown.
#include <optional>
#include <string>

#include "armoury/UnlockTimer.h"
#include "eng/Label.h"
#include "eng/MenuItem.h"
#include "eng/Sprite.h"

class CustomMenuItemImage;
class CustomProgressTimer;
class ArmouryScreenHost;

class ArmouryScrollItem : public eng::Sprite {
public:
    static constexpr float TICK_INTERVAL = 1.f;
    // The description's column on a power-up or commando entry, from (0.6, 0.78) of it down
    // to 0.31: inside the light panel that the entry's picture paints for it, clear of the
    // name above and of the foot beside the buttons, where the not-enough marker shows.
    static constexpr float DESCRIPTION_LEFT = 0.6f;
    static constexpr float DESCRIPTION_TOP = 0.78f;
    static constexpr float DESCRIPTION_WIDTH = 0.36f;
    static constexpr float DESCRIPTION_HEIGHT = 0.47f;

    CustomProgressTimer* getProgressBar() const { return progressBar; }
    eng::Label* getTimerLabel() const { return timerLabel; }
    const UnlockTimer& getUnlockTimer() const { return *timer; }

    // Builds the bar at the share already elapsed and starts the one-second tick.
    void initiateUnlockProgress();
    // The one-second tick: moves the bar, counts down, completes the unlock when time is up.
    void updateUnlockProgress();

protected:
    bool initItem(const std::string& picture, ArmouryScreenHost* target, UnlockTimer unlockTimer);
    // The kind's own completion (list, flag, buttons); the bar is already gone.
    virtual void completeUnlock() = 0;
    virtual eng::Vec2 progressBarPosition() const;
    void removeProgressBar();

    // Layout helpers in units of the entry picture.
    eng::Label* addLabel(const std::string& text, float fontSize, const eng::Color3B& colour,
                         const eng::Vec2& position, const eng::Size& box = eng::Size(),
                         eng::TextHAlignment hAlign = eng::TextHAlignment::Center,
                         eng::TextVAlignment vAlign = eng::TextVAlignment::Center);
    // A button alone in its own menu at z 20 on the entry.
    CustomMenuItemImage* addButtonInMenu(const std::string& normal, const std::string& selected, bool autoSelection,
                                         eng::MenuCallback callback, const eng::Vec2& position);
    // Shrinks a one-line label that would run past the width (a long name near the edge).
    static void fitToWidth(eng::Label* label, float width);
    // Shrinks a wrapped label whose lines would run past the foot of its box, keeping the box
    // where it is on the entry.
    static void fitToBox(eng::Label* label);
    // The black description in its column, shrunk to fit it when the screen sets it large.
    eng::Label* addDescription(const std::string& text);
    // The white price text on an unlock or buy button.
    void addPriceLabel(CustomMenuItemImage* button, const std::string& text);
    eng::Vec2 at(float fx, float fy) const { return eng::Vec2(fx * iw, fy * ih); }
    // Point sizes written as visible height / 700 x n.
    static float fontSize(float n);

    ArmouryScreenHost* screen = nullptr;  // the owning screen, which outlives its entries
    CustomProgressTimer* progressBar = nullptr;
    eng::Label* timerLabel = nullptr;
    std::optional<UnlockTimer> timer;
    float iw = 0.f;
    float ih = 0.f;
};
