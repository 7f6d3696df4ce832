/*
 * Shows the quit question over the battle and carries out the answer. While on screen it claims
 * each touch, so that only its own two buttons react. Either answer sets the same closing flag,
 * plays the closing animation and waits a short delay before acting: one path resumes the parent
 * node and removes the popup, the other replaces the scene. A file-level pointer tells others
 * which popup is open; it is cleared when the popup resumes the battle or leaves the tree.
 */
#include "battle/popups/GamePauseLayer.h"

#include "battle/popups/BattlePopupHost.h"
#include "common/Common.h"
#include "common/CustomMenuItemImage.h"
#include "eng/Engine.h"

eng::RefPtr<GamePauseLayer> GamePauseLayer::create() { return eng::makeInit<GamePauseLayer>(); }

bool GamePauseLayer::init() {
    if (!initWithColor(eng::Color4B(0, 0, 0, 200))) return false;
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();

    auto board = eng::Sprite::create("popup_bg.png");
    // The board takes three quarters of the visible width: a 600-point picture on a 1000-point
    // screen is scaled by 1.25. The floor of 1 avoids dividing by zero for a picture without
    // width.
    const float scale = 0.75f * visible.width / std::max(1.f, board->getContentSize().width);
    board->setScale(scale);
    board->setPosition(visible.width / 2.f, visible.height / 2.f);
    addChild(board);
    const float bw = board->getBoundingBox().size.width, bh = board->getBoundingBox().size.height;

    // An unscaled layer laid exactly over the scaled board. Texts and buttons are placed on it in
    // fractions of the board's on-screen size and do not inherit its scale, which is why the
    // buttons are given that scale themselves.
    auto content = eng::Layer::create();
    content->setContentSize(eng::Size(bw, bh));
    content->ignoreAnchorPointForPosition(false);
    content->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    content->setPosition(board->getPosition());
    addChild(content);

    auto title = eng::Label::createWithTTF("QUIT ?", Common::FONT_NAME, 0.14f * bh, eng::Size(0.8f * bw, 0.25f * bh),
                                           eng::TextHAlignment::Center, eng::TextVAlignment::Center);
    title->setColor(eng::Color3B{255, 255, 188});
    title->enableStroke(eng::Color3B{36, 16, 0}, 0.015f * bh);
    title->setPosition(0.5f * bw, 0.83f * bh);
    content->addChild(title);

    auto message = eng::Label::createWithTTF(
        "Are you sure you want to exit the level?\nDoing so will lose your current progress in\nthis level",
        Common::FONT_NAME, 0.04f * bw);
    message->setColor(eng::Color3B::WHITE);
    message->enableStroke(eng::Color3B{57, 1, 1}, 2.f);
    message->setPosition(0.5f * bw, 0.48f * bh);
    content->addChild(message);

    auto exit = CustomMenuItemImage::create("okay_red.png", "okay_red_gray.png", true, this,
                                            [this](eng::Ref*) { clickOnExit(); });
    auto resume = CustomMenuItemImage::create("cancel_green.png", "cancel_green_gray.png", true, this,
                                              [this](eng::Ref*) { pausePopupEndAnimation(); });
    if (!exit || !resume) return false;
    exit->setScale(scale);
    resume->setScale(scale);
    // On the board, clear of its frame: at its very foot the buttons would hang below it.
    exit->setPosition(0.75f * bw, 0.16f * bh);
    resume->setPosition(0.25f * bw, 0.16f * bh);
    auto menu = eng::Menu::create({exit.get(), resume.get()});
    menu->setPosition(0.f, 0.f);
    // Matches the priority of the layer's own swallowing handler; a lower one would leave the
    // buttons without touches.
    menu->setTouchPriority(eng::TouchDispatcher::HIGHEST_PRIORITY);
    content->addChild(menu);
    exitButton = exit.get();
    resumeButton = resume.get();

    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    Common::openPopupAnimation(this);
    return true;
}

namespace {
// Not owning: it must be cleared before the popup dies, which onExit sees to.
GamePauseLayer* openPauseLayer = nullptr;
}  // namespace

GamePauseLayer* GamePauseLayer::openPopup() { return openPauseLayer; }
void GamePauseLayer::setOpenPopup(GamePauseLayer* popup) { openPauseLayer = popup; }
void GamePauseLayer::forgetOpenPopup(GamePauseLayer* popup) {
    if (openPauseLayer == popup) openPauseLayer = nullptr;
}

void GamePauseLayer::registerWithTouchDispatcher() {
    eng::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, eng::TouchDispatcher::HIGHEST_PRIORITY,
                                                                         true);
}

bool GamePauseLayer::onTouchBegan(eng::Touch*) { return true; }

// The open state is the whole game's: it holds exactly while the popup is on screen.
void GamePauseLayer::onEnter() {
    eng::ColorLayer::onEnter();
    Common::isSceneQuitpopUpShow = true;
}

void GamePauseLayer::onExit() {
    Common::isSceneQuitpopUpShow = false;
    forgetOpenPopup(this);
    eng::ColorLayer::onExit();
}

// The delay runs as an action on the popup itself, so the popup has to stay in the tree until
// resumeGamePlay removes it.
void GamePauseLayer::pausePopupEndAnimation() {
    if (closing) return;
    closing = true;
    Common::closePopupAnimation(this);
    runAction(eng::Sequence::create({eng::DelayTime::create(RESUME_DELAY).get(),
                                     eng::CallFunc::create([this] { resumeGamePlay(); }).get()}).get());
}

void GamePauseLayer::resumeGamePlay() {
    // Removal may drop the last other reference while this method is still running. The parent is
    // also read before removal, since afterwards there is none to resume.
    eng::RefPtr<GamePauseLayer> keep(this);
    Common::isSceneQuitpopUpShow = false;
    Common::playEffectSound(Common::BUTTON_SOUND);
    Common::resumeActionAndSchedulerForNode(getParent());
    setTouchEnabled(false);
    forgetOpenPopup(this);
    removeFromParentAndCleanup(true);
    Common::resumeBackGroundMusic();
}

void GamePauseLayer::clickOnExit() {
    if (closing) return;
    closing = true;
    Common::playEffectSound(Common::BUTTON_SOUND);
    Common::closePopupAnimation(this);
    runAction(eng::Sequence::create({eng::DelayTime::create(EXIT_DELAY).get(),
                                     eng::CallFunc::create([this] { loadingLevelScene(); }).get()}).get());
}

void GamePauseLayer::loadingLevelScene() {
    if (!BattlePopupHost::leaveBattleFor("map")) {
        // Nowhere to go: rather than leave a paused battle behind a faded popup, play on.
        resumeGamePlay();
        return;
    }
    // The flag and the projectile list are shared by the whole game and are cleared here only once
    // the change of scene is accepted; after a failure the battle goes on with its projectiles.
    Common::isSceneQuitpopUpShow = false;
    Common::arrayOfWeapon.reset();
}
