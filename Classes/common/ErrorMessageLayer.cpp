#include "common/ErrorMessageLayer.h"

#include "common/Common.h"
#include "eng/Actions.h"
#include "eng/Director.h"

namespace {
constexpr const char* FADE_TIMER_KEY = "fadeOldestMessage";

// Offsets of the outline copies from the label's centre, in units of the font size; the
// last copy is the coloured face.
struct OutlineCopy {
    float dx, dy;
    bool face;
};
constexpr OutlineCopy OUTLINE_COPIES[] = {
    {0.f, -0.125f, false},
    {0.085f, -0.065f, false},
    {0.045f, -0.045f, false},
    {0.025f, -0.025f, true},
};
}  // namespace

eng::RefPtr<ErrorMessageLayer> ErrorMessageLayer::create() {
    return eng::makeInit<ErrorMessageLayer>();
}

bool ErrorMessageLayer::init() {
    return initWithColor(eng::Color4B(255, 255, 255, 0));
}

eng::RefPtr<eng::Label> ErrorMessageLayer::makeOutlinedLabel(const std::string& text,
                                                             const std::string& font, float size,
                                                             const eng::Color3B& colour) {
    auto label = Common::makeLabel(text, font, size, eng::Vec2(-0.025f * size, 0.025f * size),
                                   eng::Color3B::BLACK, false);
    if (!label) return nullptr;
    const eng::Size box = label->getContentSize();
    for (const OutlineCopy& copy : OUTLINE_COPIES) {
        const eng::Vec2 at(box.width / 2.f + copy.dx * size, box.height / 2.f + copy.dy * size);
        auto part = Common::makeLabel(text, font, size, at,
                                      copy.face ? colour : eng::Color3B::BLACK, false);
        if (part) label->addChild(part.get());
    }
    return label;
}

void ErrorMessageLayer::makeErrorMessageLabel(const std::string& text, float y,
                                              const std::string& font, float size,
                                              const eng::Color3B& colour) {
    auto label = makeOutlinedLabel(text, font, size, colour);
    if (!label) return;
    dropSameText(text);
    addChild(label.get(), MESSAGE_Z_ORDER);
    messages.push_back(label);
    dropOldestIfFull();
    layoutMessages(y);
    if (messages.size() == 1) startFadeTimer();
}

// A message already on screen is said again by the new one, not stacked under it: a run of
// taps while the gun reloads shows one "Reloading gun".
void ErrorMessageLayer::dropSameText(const std::string& text) {
    for (auto it = messages.begin(); it != messages.end();) {
        if ((*it)->getString() != text) {
            ++it;
            continue;
        }
        (*it)->pause();
        (*it)->removeFromParent();
        it = messages.erase(it);
    }
}

void ErrorMessageLayer::dropOldestIfFull() {
    if (messages.size() <= MAX_MESSAGES) return;
    eng::RefPtr<eng::Label> oldest = messages.front();
    messages.erase(messages.begin());
    oldest->pause();
    oldest->removeFromParent();
}

void ErrorMessageLayer::layoutMessages(float y) {
    const float centreX = eng::Director::getInstance().getVisibleSize().width / 2.f;
    float nextY = y;
    float previousHeight = 0.f;
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
        eng::Label* label = it->get();
        nextY += 1.1f * previousHeight;
        label->setPosition(centreX, nextY);
        previousHeight = label->getContentSize().height * label->getScaleY();
        // Re-adding keeps the newest drawn last; a fade that is running goes on.
        label->removeFromParentAndCleanup(false);
        addChild(label, MESSAGE_Z_ORDER);
    }
}

void ErrorMessageLayer::startFadeTimer() {
    unschedule(FADE_TIMER_KEY);
    schedule([this](float) { fadeOldest(); }, FADE_INTERVAL, FADE_TIMER_KEY);
}

void ErrorMessageLayer::fadeOldest() {
    if (messages.empty()) {
        unschedule(FADE_TIMER_KEY);
        return;
    }
    eng::RefPtr<eng::Label> oldest = messages.front();
    messages.erase(messages.begin());
    for (const auto& child : oldest->getChildren())
        child->runAction(eng::FadeOut::create(FADE_DURATION).get());
    // Gone once faded: a long battle shows many messages, and faded ones must not pile up.
    oldest->runAction(eng::Sequence::create({eng::FadeOut::create(FADE_DURATION).get(),
                                             eng::RemoveSelf::create().get()})
                          .get());
}
