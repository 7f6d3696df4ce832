/*
 * Builds the title screen and runs its buttons, registered under the name "home" so that other
 * screens can open it without knowing the class. Building and showing are kept apart: init lays
 * out the pictures and a menu that is still disabled, while onEnter starts the music and hands out
 * the one-time gift. The popups and the menu are held as plain pointers to nodes owned by the
 * tree, so whoever removes such a node also clears its pointer. The back key uses those pointers
 * and two open flags to decide what it closes. The play button leaves for the scene registered as
 * "map".
 */
#include "screens/_HomeLayer.h"

#include <algorithm>

#include "common/Common.h"
#include "common/CustomMenuItemImage.h"
#include "common/LayerScene.h"
#include "common/MarginFill.h"
#include "common/ProfileKeys.h"
#include "common/TouchDisableLayer.h"
#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Label.h"
#include "eng/Menu.h"
#include "eng/Scene.h"
#include "eng/SceneRegistry.h"
#include "eng/Settings.h"
#include "eng/Sprite.h"
#include "eng/Touch.h"
#include "screens/MessagePopUpLayer.h"

namespace {
// The constant is there for its initialiser's side effect: it hands the registry a factory, and
// the scene itself is built only when somebody asks for it by this name.
const bool registered = eng::SceneRegistry::add("home", [] { return _HomeLayer::scene(); });

// Draw order among the layer's children: the quit popup lies just over the buttons, and the gift
// popup lies over both, so neither is hidden by what it interrupts.
constexpr int MAIN_MENU_Z = 4;
constexpr int QUIT_POPUP_Z = 5;
constexpr int UPDATE_POPUP_Z = 125;
constexpr float QUIT_POPUP_REMOVAL_DELAY = 0.2f;

eng::RefPtr<eng::Sprite> sprite(const char* image) { return eng::Sprite::create(image); }
}  // namespace

eng::RefPtr<eng::Scene> _HomeLayer::scene() { return makeLayerScene<_HomeLayer>(); }

eng::RefPtr<_HomeLayer> _HomeLayer::create() { return eng::makeInit<_HomeLayer>(); }

bool _HomeLayer::init() {
    if (!eng::ColorLayer::initWithColor(eng::Color4B(255, 255, 255, 255))) return false;
    setKeypadEnabled(true);
    // Must be set before createComponents, which reads the sound setting through this pointer to
    // choose the speaker's picture.
    profile = &eng::Settings::getInstance();
    initializeComponents();
    createComponents();
    return true;
}

void _HomeLayer::initializeComponents() {
    setTouchEnabled(true);
    isUpdatePopUpOpen = false;
}

// The music, the flag the map left and the one-time gift are the whole game's: a home that is
// built and never shown touches none of them.
void _HomeLayer::onEnter() {
    eng::ColorLayer::onEnter();
    Common::playBackGroundSound("gamelaunch.mp3", true);
    // The flag is lowered as soon as it is read, so one return from the map shows the ads once and
    // a later entry by another way doesn't.
    if (Common::hasComeFromLevelToHome) {
        Common::hasComeFromLevelToHome = false;
        Common::showBrightwallAds();
    }
    // showUpdatePopUp raises the stored version to the current one, so this test fails on the next
    // entry. The open flag is set here because the back key looks at it first.
    if (profile->getIntegerForKey(ProfileKeys::KORRATHANE_VERSION) < CURRENT_PROFILE_VERSION) {
        isUpdatePopUpOpen = true;
        showUpdatePopUp();
    }
}

// The quit popup goes with the screen; its flag must not outlive it.
void _HomeLayer::onExit() {
    Common::isQuitPopupOpen = false;
    eng::ColorLayer::onExit();
}

eng::RefPtr<CustomMenuItemImage> _HomeLayer::makeSmallButton(const char* icon, float x, float y, float height,
                                                             eng::MenuCallback callback) {
    auto button = CustomMenuItemImage::create("home_button_bg.png", "home_button_bg.png", true, this,
                                              std::move(callback));
    // The icon is centred in the button's unscaled size and added as its child, so the one scale
    // set below shrinks both together. A button picture 100 high that should be 72 high gets the
    // scale 0.72, and its icon shrinks by the same factor.
    const eng::Size bs = button->getContentSize();
    eng::RefPtr<eng::Sprite> picture = sprite(icon);
    picture->setPosition(eng::Vec2(bs.width / 2.f, bs.height / 2.f));
    button->addChild(picture, 1);
    button->setScale(height / bs.height);
    button->setPosition(eng::Vec2(x, y));
    return button;
}

void _HomeLayer::createComponents() {
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;
    eng::RefPtr<eng::Sprite> background = sprite("home_bg.jpg");
    background->setPosition(eng::Vec2(0.5f * W, 0.5f * H));
    // Cover the screen: a phone wider than the picture crops its sky and grass rather than
    // showing bars beside it.
    const eng::Size picture = background->getContentSize();
    // The larger ratio wins. A 960x640 picture in a 1280x640 window has the ratios 1 for height
    // and 1.33 for width; at 1.33 it is about 853 high, so roughly 107 is cropped at the top and
    // again at the bottom. The smaller ratio would leave bars at the sides.
    background->setScale(std::max(H / picture.height, W / picture.width));
    addChild(background, 0);
    // Mirrored, the picture itself would put a second commando and zombie beside it: the
    // margins show its scenery alone, the same sky and hill without the title and the cast.
    // That picture lies under the home one at the same place, drawn only in its copies.
    eng::RefPtr<eng::Sprite> scenery = sprite("title_backdrop.jpg");
    // Copied from the background after that has been placed and scaled, so that the mirrored
    // copies meet the edges of the picture really shown. Keep this below the background's setup.
    scenery->setPosition(background->getPosition());
    scenery->setScale(background->getScale());
    scenery->setOpacity(0);
    MarginFill::mirrorAround(scenery.get());
    addChild(scenery, 0);

    // The three small buttons stand side by side, one scaled button width apart.
    const float smallHeight = 0.12f * H;
    // This sprite is made only to be measured. A picture of 200x100 shown 72 high is 144 wide, so
    // centres 144 apart make the three buttons touch without overlapping.
    const eng::Size probe = sprite("home_button_bg.png")->getContentSize();
    const float b = probe.width * smallHeight / probe.height;
    auto facebook = makeSmallButton("fb_btn_home.png", 0.73f * W - b, 0.1f * H, smallHeight,
                                    [this](eng::Ref* s) { fbButtonClicked(s); });
    auto googlePlus = makeSmallButton("gplus_btn_home.png", 0.73f * W, 0.1f * H, smallHeight,
                                      [this](eng::Ref* s) { googlePlusButtonClicked(s); });
    auto rate = makeSmallButton("rate_us.png", 0.73f * W + b, 0.1f * H, smallHeight,
                                [this](eng::Ref* s) { rateUsButtonClicked(s); });

    auto play = CustomMenuItemImage::create("play_btn_home.png", "play_btn_home.png", true, this,
                                            [this](eng::Ref* s) { openLevelScene(s); });
    play->setScale(0.15f * H / play->getContentSize().height);
    play->setPosition(eng::Vec2(0.42f * background->getContentSize().width, 0.36f * H));
    runBezierAnimation(play.get());

    // Only the value 1 means sound on; whatever else is stored shows the muted speaker.
    // clickOnSound tests the same way, so picture and behaviour agree.
    const char* soundImage = profile->getIntegerForKey(ProfileKeys::SOUND_KEY) == 1 ? "sound_unmute.png" : "sound_mute.png";
    auto sound = CustomMenuItemImage::create(soundImage, soundImage, true, this, [this](eng::Ref* s) { clickOnSound(s); });
    sound->setScale(0.12f * H / sound->getContentSize().height);
    sound->setPosition(eng::Vec2(W - 0.1f * H, 0.1f * H));
    soundButton = sound.get();

    eng::RefPtr<eng::Menu> menu =
        eng::Menu::create({facebook.get(), googlePlus.get(), rate.get(), play.get(), sound.get()});
    menu->setPosition(eng::Vec2(0.f, 0.f));
    // Presses are refused while the play button is still moving in; the timer below opens the menu
    // after TOUCH_ENABLE_DELAY.
    menu->setEnabled(false);
    addChild(menu, MAIN_MENU_Z, MAIN_MENU_TAG);
    mainMenu = menu.get();
    scheduleOnce([this](float) { enableTouchOnMenuAfterInitialAnimations(); }, TOUCH_ENABLE_DELAY, "enableMenu");
}

void _HomeLayer::runBezierAnimation(eng::Node* node) { Common::buttonBezierAnimation(1.f, node); }

void _HomeLayer::enableTouchOnMenuAfterInitialAnimations() {
    if (mainMenu) mainMenu->setEnabled(true);
}

// --- buttons -----------------------------------------------------------------------------------------

void _HomeLayer::openLevelScene(eng::Ref*) {
    Common::playEffectSound(Common::BUTTON_SOUND);
    // The registry may have no such scene to give; then the pointer is empty and the home screen
    // simply stays.
    if (eng::RefPtr<eng::Scene> map = eng::SceneRegistry::create("map")) eng::Director::getInstance().replaceScene(map);
}

void _HomeLayer::fbButtonClicked(eng::Ref*) { Common::openFacebookLink(); }
void _HomeLayer::googlePlusButtonClicked(eng::Ref*) { Common::openGooglePlayLink(); }
void _HomeLayer::rateUsButtonClicked(eng::Ref*) { Common::openGooglePlayLink(); }

void _HomeLayer::clickOnSound(eng::Ref*) {
    // Read once, before anything is written, because the last steps still need to know the old
    // state after the stored value has been turned over. The picture is that of the new state:
    // sound that was on gets the muted speaker.
    const bool wasOn = profile->getIntegerForKey(ProfileKeys::SOUND_KEY) == 1;
    const char* image = wasOn ? "sound_mute.png" : "sound_unmute.png";
    if (wasOn) {
        Common::stopBackGroundMusic();
        // The setting lives in two places, this flag for the running game and the profile for the
        // next start; both branches change the two together.
        Common::isSoundOn = 0;
        profile->setIntegerForKey(ProfileKeys::SOUND_KEY, 0);
    } else {
        profile->setIntegerForKey(ProfileKeys::SOUND_KEY, 1);
        Common::isSoundOn = 1;
    }
    // Each state gets a sprite of its own, since a node can have only one parent.
    soundButton->setNormalImage(eng::Sprite::create(image).get());
    soundButton->setSelectedImage(eng::Sprite::create(image).get());
    // Comes after both copies of the setting say that sound is on.
    if (!wasOn) Common::playBackGroundSound("game_loose.mp3", true);
    profile->flush();
}

// --- update gift ------------------------------------------------------------------------------------------

void _HomeLayer::showUpdatePopUp() {
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    eng::RefPtr<TouchDisableLayer> popup = TouchDisableLayer::create();
    // Returning here leaves gold and version untouched, so the gift is not lost: the next entry
    // tries again.
    if (!popup) return;
    popup->setColor(eng::Color3B::BLACK);
    popup->setOpacity(180);
    popup->setTouchEnabled(true);
    addChild(popup, UPDATE_POPUP_Z);
    updatePopUp = popup.get();

    eng::RefPtr<eng::Sprite> image = sprite("update_pop_up.jpg");
    image->setPosition(eng::Vec2(0.5f * visible.width, 0.5f * visible.height));
    // The popup picture takes 70% of the visible height. Its text and button are its children and
    // are placed in its unscaled size, so they follow this scale.
    image->setScale(0.7f * visible.height / image->getContentSize().height);
    popup->addChild(image);
    const eng::Size is = image->getContentSize();
    auto gift = eng::Label::createWithTTF("Thank you for updating!\nHere are " + std::to_string(UPDATE_GIFT_GOLD) +
                                              " gold coins for you.",
                                          Common::FONT_NAME, 0.06f * is.height, eng::Size(0.9f * is.width, 0.4f * is.height),
                                          eng::TextHAlignment::Center, eng::TextVAlignment::Center);
    gift->setColor(eng::Color3B::WHITE);
    gift->enableStroke(eng::Color3B{40, 20, 0}, 2.f);
    gift->setPosition(eng::Vec2(0.5f * is.width, 0.5f * is.height));
    image->addChild(gift);
    auto thanks = CustomMenuItemImage::create("thanks_button.png", "thanks_button.png", true, this,
                                              [this](eng::Ref* s) { clickonUpdatePopUpButton(s); });
    thanks->setPosition(eng::Vec2(0.4f * is.width, 0.14f * is.height));
    eng::RefPtr<eng::Menu> menu = eng::Menu::create({thanks.get()});
    menu->setPosition(eng::Vec2(0.f, 0.f));
    // The dimming layer swallows touches at this same priority. Among equals the handler
    // registered later is asked first, so the menu has to be attached after the layer or its
    // button could not be pressed.
    menu->setTouchPriority(eng::TouchDispatcher::HIGHEST_PRIORITY);
    image->addChild(menu);

    // Given at once, so that it is given exactly once even if the popup is never closed.
    Common::addToIntegerKeySaturating(ProfileKeys::GOLD_SCORE, UPDATE_GIFT_GOLD);
    profile->setIntegerForKey(ProfileKeys::KORRATHANE_VERSION, CURRENT_PROFILE_VERSION);
    profile->flush();
}

void _HomeLayer::clickonUpdatePopUpButton(eng::Ref*) {
    // Also called by the back key with a null sender, so the argument must stay unread. It only
    // closes: the gold was paid when the popup opened.
    if (updatePopUp) updatePopUp->removeFromParent();
    updatePopUp = nullptr;
    isUpdatePopUpOpen = false;
}

// --- quitting --------------------------------------------------------------------------------------------

void _HomeLayer::makeAndShowQuitPopup() {
    Common::isQuitPopupOpen = true;
    eng::RefPtr<MessagePopUpLayer> popup =
        MessagePopUpLayer::create("REALLY QUIT ?", "Do come back later to collect your daily\nfree reward !",
                                  {"cancel_green.png", "cancel_green_gray.png", [this](eng::Ref* s) { closeQuitPopup(s); }},
                                  {"okay_red.png", "okay_red_gray.png", [this](eng::Ref* s) { closeApplication(s); }});
    // The flag is already up at this point without a popup. onKeyBackClicked therefore asks for
    // the pointer as well, and the next press tries again rather than closing nothing.
    if (!popup) return;
    addChild(popup, QUIT_POPUP_Z);
    quitPopup = popup.get();
}

void _HomeLayer::closeQuitPopup(eng::Ref*) {
    // The pointer is dropped on the first call, so a second press during the fade ends here and
    // doesn't queue another removal.
    if (!quitPopup) return;
    Common::closePopupAnimation(quitPopup);
    Common::playEffectSound(Common::BUTTON_SOUND);
    Common::isQuitPopupOpen = false;
    // It fades for a moment; a new popup may be opened meanwhile, so let go of it now.
    quitPopup->runAction(eng::Sequence::create(
        {eng::DelayTime::create(QUIT_POPUP_REMOVAL_DELAY).get(), eng::RemoveSelf::create().get()}));
    quitPopup = nullptr;
}

void _HomeLayer::closeApplication(eng::Ref*) {
    Common::playEffectSound(Common::BUTTON_SOUND);
    Common::isQuitPopupOpen = false;
    eng::Director::getInstance().end();
}

void _HomeLayer::onKeyBackClicked() {
    // One press closes one thing, the topmost first: the gift popup, then the quit popup. Only
    // with neither open does the key ask about quitting.
    if (isUpdatePopUpOpen) {
        clickonUpdatePopUpButton(nullptr);
    } else if (Common::isQuitPopupOpen && quitPopup) {
        closeQuitPopup(nullptr);
    } else {
        makeAndShowQuitPopup();
    }
}
