#include "battle/HeadUpDisplay.h"

#include "battle/BattleHelpers.h"
#include "common/CustomProgressTimer.h"
#include "common/ErrorMessageLayer.h"

using namespace BattleHelpers;

void HeadUpDisplay::build(eng::Sprite* background, int gold, int gems, bool night) {
    auto bar = eng::Sprite::create("game_play_top_bg.png");
    const eng::Size barSize = bar->getContentSize();
    const eng::Size bgSize = background->getContentSize();
    bar->setPosition(0.01f * W() + barSize.width / 2.f, bgSize.height - barSize.height / 2.f);
    background->addChild(bar);
    topBar_ = bar.get();

    auto strip = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 0), 0.5f * W(),
                                         0.12f * eng::Director::getInstance().getWinSize().height);
    strip->setPosition(0.3f * barSize.width, 0.1f * barSize.height);
    topBar_->addChild(strip);
    clipStrip_ = strip.get();
    addCounters(gold, gems);
    addProgressBar();
    addDayAndPortrait(night);
}

eng::Label* HeadUpDisplay::addTopBarLabel(const std::string& text, float fx, float fy) {
    const eng::Size bar = topBar_->getContentSize();
    auto label = Common::makeLabel(text, Common::FONT_NAME, 0.03f * W(), eng::Vec2(fx * bar.width, fy * bar.height),
                                   eng::Color3B::WHITE, false);
    topBar_->addChild(label);
    return label.get();
}

void HeadUpDisplay::addCounters(int gold, int gems) {
    goldLabel_ = addTopBarLabel(std::to_string(gold), 0.38f, 0.78f);
    gemsLabel_ = addTopBarLabel(std::to_string(gems), 0.38f, 0.62f);
    // The balances grow to the right of their icons, and are small enough that the two
    // lines, a sixth of the bar apart, keep clear of each other.
    for (eng::Label* balance : {goldLabel_, gemsLabel_}) {
        balance->setAnchorPoint(eng::Vec2(0.f, 0.5f));
        balance->setScale(BALANCE_SCALE);
    }
    // No third copy of the start's gems beside the portrait: it never changed from 0 and
    // read as a stray number by the hero's face.
}

void HeadUpDisplay::addProgressBar() {
    const eng::Size bar = topBar_->getContentSize();
    auto progress = CustomProgressTimer::create("progress_bar_empty.png", "progress_bar_filled.png", 0.f, 100.f);
    progress->setType(eng::ProgressTimer::Type::Bar);
    // It fills from its right end leftwards.
    progress->setMidpoint(eng::Vec2(1.f, 0.f));
    progress->setBarChangeRate(eng::Vec2(1.f, 0.f));
    progress->setPercentage(0.f);
    const eng::Size ps = progress->getContentSize();
    progress->setPosition(0.98f * bar.width - ps.width / 2.f, 0.87f * bar.height - ps.height / 2.f);
    progress->setVisible(false);
    topBar_->addChild(progress);
    progressBar_ = progress.get();

    auto pointer = eng::Sprite::create("progress_pointer.png");
    pointer->setPosition(progress->getPositionX() + progress->getScale() * ps.width * 0.5f, progress->getPositionY());
    pointer->setVisible(false);
    topBar_->addChild(pointer);
    progressPointer_ = pointer.get();
}

void HeadUpDisplay::addDayAndPortrait(bool night) {
    const eng::Size bar = topBar_->getContentSize();
    auto sky = eng::Sprite::create(night ? "moon.png" : "sun.png");
    sky->setAnchorPoint(eng::Vec2(0.f, 0.f));
    sky->setPosition(0.03f * bar.width, 0.07f * bar.height);
    // Over the portrait, whose corner its picture leaves it on, so the time of day shows.
    topBar_->addChild(sky, 1);
    eng::Label* word = addTopBarLabel(night ? "Night" : "Day", 0.18f, 0.12f);
    // "Night" is wider than "Day": centred where "Day" fits it would run over the moon, so the
    // word starts just right of the sky picture.
    const float skyRight = sky->getPositionX() + sky->getScale() * sky->getContentSize().width;
    word->setAnchorPoint(eng::Vec2(0.f, 0.5f));
    word->setPositionX(skyRight + 0.01f * bar.width);

    const int heroId = profile().getIntegerForKey(ProfileKeys::SELECTED_HERO, 101);
    auto portrait = eng::Sprite::create(formatText("hero_%d.png", heroId));
    portrait->setAnchorPoint(eng::Vec2(0.f, 0.f));
    portrait->setPosition(0.f, 0.f);
    topBar_->addChild(portrait);
    heroPortrait_ = portrait.get();
}

void HeadUpDisplay::startProgress(int secondsLeft) {
    progressStarted_ = true;
    const float seconds = static_cast<float>(secondsLeft);
    if (!progressBar_ || !progressPointer_) return;
    progressBar_->setVisible(true);
    progressPointer_->setVisible(true);
    progressBar_->runProgressFromTo(seconds, 0.f, 100.f);
    const float endX = progressBar_->getPositionX() -
                       progressBar_->getScale() * progressBar_->getContentSize().width * 0.45f;
    progressPointer_->runAction(eng::MoveTo::create(seconds, eng::Vec2(endX, progressBar_->getPositionY())));
}

void HeadUpDisplay::showError(const std::string& text) {
    if (!errors_) return;
    // In the band under the field, where no zombie walks, right of the weapon slots (the
    // messages centre on the layer's middle, moved right by the shift): the warning is read
    // without hiding what the player is shooting at.
    errors_->setPositionX(ERROR_SHIFT * W());
    errors_->makeErrorMessageLabel(text, 0.09f * H(), Common::FONT_NAME, H() / 700.f * 32.f, eng::Color3B{255, 0, 0});
}

bool HeadUpDisplay::stepGoldCounter(int gold) {
    if (!goldLabel_) return true;
    const int shown = textToInt(goldLabel_->getString());
    if (shown == gold) return true;
    const int step = std::min(2, std::abs(gold - shown));
    goldLabel_->setString(std::to_string(shown < gold ? shown + step : shown - step));
    return false;
}

bool HeadUpDisplay::stepGemsCounter(int gems) {
    if (!gemsLabel_) return true;
    int shown = textToInt(gemsLabel_->getString());
    if (gems - shown > 50) shown = gems - 50;
    if (shown < gems) {
        gemsLabel_->setString(std::to_string(std::min(shown + 3, gems)));
        return false;
    }
    gemsLabel_->setString(std::to_string(shown));
    return true;
}

void HeadUpDisplay::forget() {
    errors_ = nullptr;
    topBar_ = nullptr;
    goldLabel_ = gemsLabel_ = nullptr;
    heroPortrait_ = progressPointer_ = nullptr;
    progressBar_ = nullptr;
    clipStrip_ = nullptr;
}
