/*
 * Runs the loading screen as a chain of callbacks beside two timers. init() starts the timers and
 * the hero's slide; when the presenter reports back, the text strip is built and slid up, and only
 * then does the tip start typing. One timer sends the registration after a second, the other takes
 * the layer down after ten, wherever the chain has got to. The presenter holds the strip's label,
 * so it is detached before the layer goes.
 */
#include "common/LoadingLayer.h"

#include <array>

#include "common/Common.h"
#include "common/ProfileKeys.h"
#include "eng/Engine.h"

namespace {

// The key is a product, so different pairs can share a tip: level 2 of theme 1 and level 1 of
// theme 2 both give 2.
struct Tip {
    int product;  // selectedLevel x currentSelectedTheme
    const char* text;
};

constexpr std::array<Tip, 11> TIPS = {{
    {0, "Hold up soldier while we set up your training..."},
    {1, "Dont forget to switch weapons. You can choose different weapons from bottom left panel"},
    {7, "Dont forget to switch weapons. You can choose different weapons from bottom left panel"},
    {2, "If you have already not purcahsed power ups, then its a good time to do so"},
    {3, "Not all men are equal. Nor are guns. Spend gold on buying different ones to find out how."},
    {9, "Not all men are equal. Nor are guns. Spend gold on buying different ones to find out how."},
    {4, "When facing a tough level, always buy power ups before you play that level"},
    {5, "This is the final level of this theme. Have you purchased enough guns and power ups ?"},
    {10, "This is the final level of this theme. Have you purchased enough guns and power ups ?"},
    {6, "Its getting hot in here. Is it the desert or is it just me ?"},
    {8, "You can earn extra gold by clicking on button map screen"},
}};

constexpr float PERSON_SCALE_FACTOR = 0.1f;

}  // namespace

eng::RefPtr<LoadingLayer> LoadingLayer::create() { return eng::makeInit<LoadingLayer>(); }

std::string LoadingLayer::tipForProduct(int product) {
    // The first matching row wins. A product without a row, such as 12, gives an empty tip.
    for (const Tip& tip : TIPS)
        if (tip.product == product) return tip.text;
    return {};
}

bool LoadingLayer::init() {
    if (!initWithColor(eng::Color4B(0, 0, 0, 220))) return false;
    createAndAddComponent();
    bringTalkingPersonIn();
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    return true;
}

void LoadingLayer::createAndAddComponent() {
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    // The font size follows the screen height: 40 at a height of 700, 80 at 1400.
    addChild(Common::makeLabel("Loading...", Common::FONT_NAME, visible.height / 700.f * 40.f,
                               eng::Vec2(0.5f * visible.width, 0.6f * visible.height), eng::Color3B::WHITE, false));
    scheduleOnce([this](float) { removeLoadingLayer(); }, SHOW_SECONDS, "removeLoadingLayer");
    scheduleOnce([this](float) { sendRequestForBrightwallRegistration(); }, BRIGHTWALL_DELAY,
                 "sendRequestForBrightwallRegistration");
}

void LoadingLayer::bringTalkingPersonIn() {
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    const eng::Size own = getContentSize();
    // Hero 101 stands in when no choice has been saved.
    const int hero = eng::Settings::getInstance().getIntegerForKey(ProfileKeys::SELECTED_HERO, 101);
    const float scale = visible.height * PERSON_SCALE_FACTOR * TalkingPersonPresenter::scaleFactor(hero);
    // The hero starts half a layer height below the bottom edge and rises to just above it,
    // keeping the same x. The strip is made in the callback, so it cannot appear before the
    // presenter calls back.
    presenter_.bringTalkingPersonIn(this, 2, hero, scale, eng::Vec2(0.15f * own.width, -0.5f * own.height),
                                    eng::Vec2(0.15f * own.width, 0.02f * own.height),
                                    [this] { bringTypeWriterTextPaper(); });
}

void LoadingLayer::bringTypeWriterTextPaper() {
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    const eng::Size own = getContentSize();
    auto strip = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 100), visible.width, 0.25f * visible.height);
    // The position must mean the strip's centre, as the placing below and the later move both
    // count from it.
    strip->ignoreAnchorPointForPosition(false);
    strip->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const eng::Size ss = strip->getContentSize();
    // The strip starts just out of sight: on a screen 640 high it is 160 high, and a centre at -80
    // puts its top edge at 0.
    strip->setPosition(0.5f * visible.width, -0.5f * ss.height);
    addChild(strip);
    textStrip_ = strip.get();

    auto label = eng::Label::createWithTTF("", Common::FONT_NAME, 0.18f * ss.height,
                                           eng::Size(0.55f * ss.width, 0.7f * ss.height), eng::TextHAlignment::Left,
                                           eng::TextVAlignment::Top);
    label->setColor(eng::Color3B::WHITE);
    // For a strip 1000 wide the text column is 550 wide around x = 650, so it runs from 375 to 925
    // and leaves the left part free.
    label->setPosition(0.65f * ss.width, 0.5f * ss.height);
    // The speaker stands left of it: the tip keeps to its column.
    label->setNote("frame", "self");
    strip->addChild(label);
    presenter_.setPaperLabel(label.get());

    auto& profile = eng::Settings::getInstance();
    const int product = profile.getIntegerForKey(ProfileKeys::SELECTED_LEVEL) *
                        profile.getIntegerForKey(ProfileKeys::CURRENT_SELECTED_THEME);
    const std::string tip = tipForProduct(product);
    // The tip is copied into the callback because the sequence outlives this method. Typing starts
    // after the half-second move.
    strip->runAction(eng::Sequence::create({eng::MoveTo::create(0.5f, eng::Vec2(0.5f * own.width, 0.32f * own.height)).get(),
                                            eng::CallFunc::create([this, tip] { startTalkingAnimation(tip); }).get()}).get());
}

void LoadingLayer::startTalkingAnimation(const std::string& text) { presenter_.startTalkingAnimation(text); }
void LoadingLayer::startListeningAnimation() { presenter_.startListeningAnimation(); }
void LoadingLayer::updatePaperText() { presenter_.updatePaperText(); }

void LoadingLayer::sendRequestForBrightwallRegistration() { Common::registerOnBrightwall(); }

void LoadingLayer::removeLoadingLayer() {
    // The flag is claimed once per profile, so these events are logged for the first loading
    // screen only.
    if (Common::claimOneTimeFlag(ProfileKeys::IS_DEMO_START)) {
        Common::logFlurryEventWithParameters("DEMO_START", "demo_start", "DEMO_ANALYTICS");
        Common::logFlurryEventWithParameters("demo_start", "demo_start", "DEMO_START");
    }
    // Removal drops the parent's reference, so this one keeps the object alive until the method
    // returns.
    eng::RefPtr<LoadingLayer> keep(this);
    setTouchEnabled(false);
    presenter_.detach();
    textStrip_ = nullptr;
    removeFromParentAndCleanup(true);
}

void LoadingLayer::registerWithTouchDispatcher() {
    eng::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, eng::TouchDispatcher::HIGHEST_PRIORITY,
                                                                         true);
}

// Claiming each touch keeps it with this layer instead of the battle underneath.
bool LoadingLayer::onTouchBegan(eng::Touch*) { return true; }

void LoadingLayer::onExit() {
    // This also covers leaving by another way than the timer, such as a scene change. On the
    // timer's path detach() has already run, so it must bear a second call.
    presenter_.detach();
    eng::ColorLayer::onExit();
}
