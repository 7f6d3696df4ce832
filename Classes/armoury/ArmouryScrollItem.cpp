/*
 * Lays out the parts an armoury entry is made of, as fractions of the entry picture's size, and
 * runs the countdown of a timed unlock. initItem has to succeed first, because the layout helpers
 * read the size it stores and the countdown reads the timer it fills. initiateUnlockProgress then
 * puts up the bar and schedules a tick, and updateUnlockProgress asks the timer on each tick how
 * far it is. When no time remains, the tick stops itself, takes the bar away and hands over to the
 * derived kind through completeUnlock.
 */
#include "armoury/ArmouryScrollItem.h"

#include "armoury/ArmouryScreenHost.h"
#include "common/Common.h"
#include "common/CustomMenuItemImage.h"
#include "common/CustomProgressTimer.h"
#include "common/ScrollItemMenu.h"
#include "eng/Director.h"
#include "eng/Menu.h"

namespace {
// Labels from addLabel get no z of their own, so menus and the progress bar at 20 draw above them.
constexpr int BUTTON_MENU_Z = 20;
constexpr const char* TICK_KEY = "unlockTick";
// Light on a dark outline, so the time reads over both the filled and the empty bar.
const eng::Color3B TIMER_COLOUR{255, 255, 255};
const eng::Color3B TIMER_OUTLINE{20, 20, 20};
}  // namespace

// On a picture that fails to load, nothing is stored and the timer stays empty; the code that
// dereferences the timer relies on a successful call.
bool ArmouryScrollItem::initItem(const std::string& picture, ArmouryScreenHost* target, UnlockTimer unlockTimer) {
    if (!initWithFile(picture)) return false;
    screen = target;
    timer.emplace(unlockTimer);
    iw = getContentSize().width;
    ih = getContentSize().height;
    return true;
}

// With a visible height of 1400, n = 30 gives 60 points; at 700 it gives 30.
float ArmouryScrollItem::fontSize(float n) {
    return eng::Director::getInstance().getVisibleSize().height / 700.f * n;
}

eng::Vec2 ArmouryScrollItem::progressBarPosition() const { return at(0.3f, 0.15f); }

// The entry holds the label as its child, so the returned pointer is good while the label stays
// attached. A failed creation gives null, which fitToWidth and fitToBox accept.
eng::Label* ArmouryScrollItem::addLabel(const std::string& text, float size, const eng::Color3B& colour,
                                        const eng::Vec2& position, const eng::Size& box, eng::TextHAlignment hAlign,
                                        eng::TextVAlignment vAlign) {
    eng::RefPtr<eng::Label> label = eng::Label::createWithTTF(text, Common::FONT_NAME, size, box, hAlign, vAlign);
    if (!label) return nullptr;
    label->setColor(colour);
    label->setPosition(position);
    addChild(label);
    return label.get();
}

CustomMenuItemImage* ArmouryScrollItem::addButtonInMenu(const std::string& normal, const std::string& selected,
                                                        bool autoSelection, eng::MenuCallback callback,
                                                        const eng::Vec2& position) {
    auto button = CustomMenuItemImage::create(normal, selected, autoSelection, screen ? screen->screenNode() : nullptr,
                                              std::move(callback));
    if (!button) return nullptr;
    button->setPosition(position);
    eng::RefPtr<ScrollItemMenu> menu = ScrollItemMenu::create({button.get()});
    // With the menu at the origin, the button's position reads directly in the entry's
    // coordinates.
    menu->setPosition(eng::Vec2(0.f, 0.f));
    addChild(menu, BUTTON_MENU_Z);
    return button.get();
}

void ArmouryScrollItem::fitToWidth(eng::Label* label, float width) {
    if (!label) return;
    const float natural = label->getContentSize().width;
    // A label 250 wide with room for 200 gets scale 0.8; one that already fits is left alone.
    if (natural > width && natural > 0.f) label->setScale(width / natural);
}

void ArmouryScrollItem::fitToBox(eng::Label* label) {
    if (!label) return;
    // Taken once, before the loop: each step divides this original box, not the one already
    // widened.
    const eng::Size box = label->getDimensions();
    if (box.width <= 0.f || box.height <= 0.f) return;
    float scale = 1.f;
    // Smaller steps than the words' own size changes, so the text fills as much of its box as
    // it can; a few dozen at most, as the lines shrink quicker than the box.
    for (int step = 0; step < 40 && label->textLayout().ink.size.height > box.height / scale; ++step) {
        scale *= 0.97f;
        // Dividing the box by the scale and then scaling by it keeps the frame on the entry
        // unchanged, while the text wraps in more room. After one step a 100 x 50 box is laid out
        // as about 103 x 51.5 at 0.97; forty steps would end near 0.3.
        label->setDimensions(eng::Size(box.width / scale, box.height / scale));
        label->setScale(scale);
    }
}

eng::Label* ArmouryScrollItem::addDescription(const std::string& text) {
    eng::Label* description =
        addLabel(text, fontSize(30.f), eng::Color3B::BLACK, at(DESCRIPTION_LEFT, DESCRIPTION_TOP),
                 eng::Size(DESCRIPTION_WIDTH * iw, DESCRIPTION_HEIGHT * ih), eng::TextHAlignment::Left,
                 eng::TextVAlignment::Center);
    if (!description) return nullptr;
    // Anchored at its top left corner, so the column's constants give that corner directly.
    description->setAnchorPoint(eng::Vec2(0.f, 1.f));
    // A 4:3 screen sets the words larger beside the entry: the longer descriptions shrink to
    // stay on their panel.
    fitToBox(description);
    // A column of its own beside the entry's figures: its box is its frame.
    description->setNote("frame", "self");
    return description;
}

void ArmouryScrollItem::addPriceLabel(CustomMenuItemImage* button, const std::string& text) {
    if (!button) return;
    eng::RefPtr<eng::Label> label = eng::Label::createWithTTF(text, Common::FONT_NAME, fontSize(35.f));
    label->setColor(eng::Color3B::WHITE);
    label->setAnchorPoint(eng::Vec2(0.f, 0.5f));
    const eng::Size bs = button->getContentSize();
    label->setPosition(eng::Vec2(0.6f * bs.width, 0.5f * bs.height));
    // From 0.6 of the button to just inside its right end, whatever the screen's size.
    fitToWidth(label.get(), 0.36f * bs.width);
    button->addChild(label);
}

void ArmouryScrollItem::initiateUnlockProgress() {
    // A repeated call replaces the bar instead of laying a second one over it.
    removeProgressBar();
    const int duration = timer->getDuration();
    const int startPercent = timer->startPercent(UnlockTimer::now());
    eng::RefPtr<CustomProgressTimer> bar =
        CustomProgressTimer::create("progress_bar_empty.png", "progress_bar_filled.png", 0.f, 100.f);
    if (!bar) return;
    bar->setType(eng::ProgressTimer::Type::Bar);
    // Midpoint at the left and change along x alone make the bar fill from left to right at full
    // height.
    bar->setMidpoint(eng::Vec2(0.f, 0.f));
    bar->setBarChangeRate(eng::Vec2(1.f, 0.f));
    bar->setPosition(progressBarPosition());
    bar->setPercentage(static_cast<float>(startPercent));
    addChild(bar, BUTTON_MENU_Z);
    progressBar = bar.get();

    const eng::Size bs = bar->getContentSize();
    eng::RefPtr<eng::Label> label =
        eng::Label::createWithTTF(Common::getTimeInStringFormat(duration, "D", "H", "M", "S"), Common::FONT_NAME,
                                  0.7f * bs.height, bs, eng::TextHAlignment::Center, eng::TextVAlignment::Center);
    label->setColor(TIMER_COLOUR);
    label->enableStroke(TIMER_OUTLINE, 2.f);
    label->setPosition(eng::Vec2(bs.width / 2.f, bs.height / 2.f));
    bar->addChild(label, 1);
    timerLabel = label.get();
    schedule([this](float) { updateUnlockProgress(); }, TICK_INTERVAL, TICK_KEY);
}

void ArmouryScrollItem::updateUnlockProgress() {
    if (!progressBar) return;
    const UnlockTimer::Tick tick = timer->tick(UnlockTimer::now());
    // The move takes one second, the same as the tick interval, so the bar glides on from where it
    // stands without pausing between ticks.
    progressBar->runProgressFromTo(1.f, progressBar->getRangePercentage(), static_cast<float>(tick.targetPercent));
    timerLabel->setString(Common::getTimeInStringFormat(tick.remaining, "D", "H", "M", "S"));
    if (tick.remaining > 0) return;
    // The tick is stopped before the completion runs, so the unlock cannot be completed a second
    // time by the next tick.
    unschedule(TICK_KEY);
    timer->complete();
    removeProgressBar();
    completeUnlock();
}

void ArmouryScrollItem::removeProgressBar() {
    // The time label is the bar's child and goes with it, so both pointers are cleared together.
    if (progressBar) progressBar->removeFromParent();
    progressBar = nullptr;
    timerLabel = nullptr;
}
