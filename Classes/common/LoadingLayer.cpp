/*
 * Builds the loading screen and runs it on timers. init() lays out the fixed parts and schedules
 * three jobs: reading pictures frame by frame, one delayed registration call, and the removal,
 * which comes at its set time whether or not the reading is done. Alongside, a chain of callbacks
 * runs: the hero slides in, then the strip with an empty label rises, then the presenter types the
 * tip into it. The reading jobs share pictures_, loaded_ and listed_; bar_ and textStrip_ are
 * plain pointers to children, so removal clears them before the children go.
 */
#include "common/LoadingLayer.h"

#include <array>
#include <set>

#include "common/Common.h"
#include "common/CustomProgressTimer.h"
#include "common/ProfileKeys.h"
#include "eng/Engine.h"

namespace {

struct Tip {
    int product;  // selectedLevel x currentSelectedTheme
    const char* text;
};

// Searched from the top, first match wins. The key is a product, so different pairs can share a
// tip: 2 x 3 and 3 x 2 both give 6. Zero comes up whenever either factor is 0. The rows cover 0 to
// 10 without a gap; raise the array size when adding one.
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

// Multiplied by the visible height and by the hero's own factor to give the figure's scale.
constexpr float PERSON_SCALE_FACTOR = 0.1f;
// The title above "Loading...", the bar below it, both clear of the tip's strip underneath.
constexpr float TITLE_Y = 0.82f;
constexpr float TITLE_HEIGHT = 0.26f;
constexpr float BAR_Y = 0.51f;
constexpr float BAR_WIDTH = 0.5f;
constexpr float BAR_HEIGHT = 0.045f;

// Every picture under the node, once each: its sprites' and its figures' atlas pages.
void collectPictures(eng::Node* node, std::set<eng::Texture*>& seen, std::vector<eng::RefPtr<eng::Texture>>& out) {
    if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) {
        eng::Texture* texture = sprite->getTexture();
        // The set holds bare pointers and only answers "met before?"; the references in out are
        // what keep the textures alive.
        if (texture && seen.insert(texture).second) out.emplace_back(texture);
    } else if (auto* figure = dynamic_cast<eng::SkeletonAnimation*>(node)) {
        for (eng::Texture* page : figure->getPages())
            if (seen.insert(page).second) out.emplace_back(page);
    }
    // Children are visited whatever the node itself is, so pictures below a plain layer are found
    // too.
    for (const eng::RefPtr<eng::Node>& child : node->getChildren()) collectPictures(child.get(), seen, out);
}

}  // namespace

eng::RefPtr<LoadingLayer> LoadingLayer::create() { return eng::makeInit<LoadingLayer>(); }

const std::vector<std::string>& LoadingLayer::battlePictures() {
    static const std::vector<std::string> names = {
        "game_play_top_bg.png", "game_play_weapon_bg.png", "game_play_weapon_default_icon.png",
        "progress_bar_empty.png", "progress_bar_filled.png", "progress_pointer.png", "healthbar_bg.png",
        "hero_healthbar.png", "zombie_healthbar.png", "clip_enable.png", "clip_disable.png", "bomb_button.png",
        "nitro_button.png", "air_strike.png", "health_button.png", "power_ups_select.png", "muzzle_flash.png",
        "hit_spark.png", "ice_crust.png", "ice_ball.png", "game_play_missile.png", "missile_fire.png",
        "missile_smoke.png", "bone.png", "bone_half.png", "mass.png", "mass_bone.png", "ear.png",
        "eye_ball_01.png", "eye_ball_02.png", "hand.png", "potli.png", "gems.png", "red_score.png"};
    return names;
}

// Stays 0 until the list exists, so the bar does not start full. An empty list counts as 1, which
// avoids dividing by zero and also keeps the share at 1 after loadSomePictures() has emptied the
// list.
float LoadingLayer::getLoadedShare() const {
    if (!listed_) return 0.f;
    return pictures_.empty() ? 1.f : static_cast<float>(loaded_) / static_cast<float>(pictures_.size());
}

// Runs on the first reading tick, not in init(), since the layer has no parent yet while it is
// being created. Names given to readAhead() after that tick are not picked up.
void LoadingLayer::listPictures() {
    listed_ = true;
    std::set<eng::Texture*> seen;
    // What the battle has built by now (its field, its night) is drawn the moment this goes.
    if (getParent()) collectPictures(getParent(), seen, pictures_);
    eng::Files& files = eng::Files::getInstance();
    std::vector<std::string> names = battlePictures();
    names.insert(names.end(), extraPictures_.begin(), extraPictures_.end());
    for (const std::string& name : names) {
        if (!files.isFileExist(name)) continue;
        eng::RefPtr<eng::Texture> texture = eng::TextureCache::getInstance().addImage(name);
        // Names that lead to a texture already listed are not added again, so the share counts
        // each texture once.
        if (seen.insert(texture.get()).second) pictures_.push_back(texture);
    }
}

void LoadingLayer::loadSomePictures() {
    if (!listed_) listPictures();
    // With 40 pictures this takes 14 frames: thirteen of three and one of a single picture.
    for (int i = 0; i < PICTURES_PER_FRAME && loaded_ < pictures_.size(); ++i) pictures_[loaded_++]->getImage();
    if (bar_) bar_->setPercentage(100.f * getLoadedShare());
    if (loaded_ < pictures_.size()) return;
    // The bar has had its final value by now. listed_ stays true, so the emptied list is not built
    // again, and loaded_ goes back to 0 together with the list it indexes.
    unschedule("loadPictures");
    pictures_.clear();
    pictures_.shrink_to_fit();
    loaded_ = 0;
}

std::string LoadingLayer::tipForProduct(int product) {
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
    addTitle();
    // The font size follows the screen height: 40 at a height of 700, 80 at 1400.
    addChild(Common::makeLabel("Loading...", Common::FONT_NAME, visible.height / 700.f * 40.f,
                               eng::Vec2(0.5f * visible.width, 0.6f * visible.height), eng::Color3B::WHITE, false));
    auto bar = CustomProgressTimer::create("progress_bar_empty.png", "progress_bar_filled.png", 0.f, 100.f);
    if (bar) {
        bar->setType(eng::ProgressTimer::Type::Bar);
        // Midpoint at the left edge and change along x only: the bar grows from left to right.
        bar->setMidpoint(eng::Vec2(0.f, 0.5f));
        bar->setBarChangeRate(eng::Vec2(1.f, 0.f));
        bar->setPercentage(0.f);
        const eng::Size art = bar->getContentSize();
        // Stretches the art to its share of the screen: art 250 wide on a screen 1000 wide gets
        // 0.5 x 1000 / 250 = 2. The floor of 1 guards against dividing by a zero size.
        bar->setScaleX(BAR_WIDTH * visible.width / std::max(1.f, art.width));
        bar->setScaleY(BAR_HEIGHT * visible.height / std::max(1.f, art.height));
        bar->setPosition(0.5f * visible.width, BAR_Y * visible.height);
        addChild(bar);
        bar_ = bar.get();
    }
    schedule([this](float) { loadSomePictures(); }, "loadPictures");
    scheduleOnce([this](float) { removeLoadingLayer(); }, SHOW_SECONDS, "removeLoadingLayer");
    scheduleOnce([this](float) { sendRequestForBrightwallRegistration(); }, BRIGHTWALL_DELAY,
                 "sendRequestForBrightwallRegistration");
}

void LoadingLayer::addTitle() {
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    auto title = eng::Sprite::create("loading_logo.png");
    const eng::Size art = title->getContentSize();
    title->setScale(TITLE_HEIGHT * visible.height / std::max(1.f, art.height));
    title->setPosition(0.5f * visible.width, TITLE_Y * visible.height);
    addChild(title);
}

void LoadingLayer::bringTalkingPersonIn() {
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    const eng::Size own = getContentSize();
    const int hero = eng::Settings::getInstance().getIntegerForKey(ProfileKeys::SELECTED_HERO, 101);
    const float scale = visible.height * PERSON_SCALE_FACTOR * TalkingPersonPresenter::scaleFactor(hero);
    // Slides straight up from below the bottom edge; the strip is not made until the presenter
    // calls back.
    presenter_.bringTalkingPersonIn(this, 2, hero, scale, eng::Vec2(0.15f * own.width, -0.5f * own.height),
                                    eng::Vec2(0.15f * own.width, 0.02f * own.height),
                                    [this] { bringTypeWriterTextPaper(); });
}

void LoadingLayer::bringTypeWriterTextPaper() {
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    const eng::Size own = getContentSize();
    auto strip = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 100), visible.width, 0.25f * visible.height);
    // Positions below refer to the strip's centre. On a screen 800 high the strip is 200 tall and
    // starts centred at -100, its top edge just touching the screen's bottom.
    strip->ignoreAnchorPointForPosition(false);
    strip->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const eng::Size ss = strip->getContentSize();
    strip->setPosition(0.5f * visible.width, -0.5f * ss.height);
    addChild(strip);
    textStrip_ = strip.get();

    auto label = eng::Label::createWithTTF("", Common::FONT_NAME, 0.18f * ss.height,
                                           eng::Size(0.55f * ss.width, 0.7f * ss.height), eng::TextHAlignment::Left,
                                           eng::TextVAlignment::Top);
    label->setColor(eng::Color3B::WHITE);
    label->setPosition(0.65f * ss.width, 0.5f * ss.height);
    // The speaker stands left of it: the tip keeps to its column.
    label->setNote("frame", "self");
    strip->addChild(label);
    // Must come before startTalkingAnimation(), which needs a label to type into.
    presenter_.setPaperLabel(label.get());

    auto& profile = eng::Settings::getInstance();
    const int product = profile.getIntegerForKey(ProfileKeys::SELECTED_LEVEL) *
                        profile.getIntegerForKey(ProfileKeys::CURRENT_SELECTED_THEME);
    const std::string tip = tipForProduct(product);
    // The tip is captured by value because the callback runs half a second later, when this
    // function's locals are gone.
    strip->runAction(eng::Sequence::create({eng::MoveTo::create(0.5f, eng::Vec2(0.5f * own.width, 0.32f * own.height)).get(),
                                            eng::CallFunc::create([this, tip] { startTalkingAnimation(tip); }).get()}).get());
}

void LoadingLayer::startTalkingAnimation(const std::string& text) { presenter_.startTalkingAnimation(text); }
void LoadingLayer::startListeningAnimation() { presenter_.startListeningAnimation(); }
void LoadingLayer::updatePaperText() { presenter_.updatePaperText(); }

void LoadingLayer::sendRequestForBrightwallRegistration() { Common::registerOnBrightwall(); }

void LoadingLayer::removeLoadingLayer() {
    if (Common::claimOneTimeFlag(ProfileKeys::IS_DEMO_START)) {
        Common::logFlurryEventWithParameters("DEMO_START", "demo_start", "DEMO_ANALYTICS");
        Common::logFlurryEventWithParameters("demo_start", "demo_start", "DEMO_START");
    }
    // The parent may hold the last reference. Without this one, removeFromParentAndCleanup() could
    // destroy the layer while the lines after it still use it.
    eng::RefPtr<LoadingLayer> keep(this);
    setTouchEnabled(false);
    presenter_.detach();
    textStrip_ = nullptr;
    bar_ = nullptr;
    // What only this screen drew (the talking person's page alone is 6.5 MB) does not stay
    // decoded for the rest of the battle; what the battle shows too stays, and so do the
    // battle's pictures read ahead, which nothing on the screen holds yet.
    std::set<eng::Texture*> seen;
    std::vector<eng::RefPtr<eng::Texture>> own;
    // Collected while the children still hang here. They are then let go before removeUnused(),
    // because a texture still held by one of this screen's sprites would count as in use.
    collectPictures(this, seen, own);
    removeFromParentAndCleanup(true);
    removeAllChildrenWithCleanup(true);
    eng::TextureCache::getInstance().removeUnused(std::move(own));
}

void LoadingLayer::registerWithTouchDispatcher() {
    // Ahead of other handlers and swallowing: together with onTouchBegan() returning true, this
    // keeps touches from reaching the battle underneath.
    eng::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, eng::TouchDispatcher::HIGHEST_PRIORITY,
                                                                         true);
}

bool LoadingLayer::onTouchBegan(eng::Touch*) { return true; }

// Covers leaving by another way than the timer, such as a scene change. It also runs during
// removeLoadingLayer(), so detach() has to bear a second call.
void LoadingLayer::onExit() {
    presenter_.detach();
    eng::ColorLayer::onExit();
}
