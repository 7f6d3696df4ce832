/*
 * Shows the level map of one theme beside a scrolling list of theme cards, and leads on to the
 * fight preparation or back home. currentThemeId drives the drawing: choosing a card changes it,
 * stores it, then redraws the level buttons and the name banner from it. Buttons carry their level
 * or theme number as their tag, which is how the shared handlers tell them apart. A timer looks
 * once a second for a due daily reward and for a waiting goodie, and opens their popups. Panels
 * and popups are plain pointers into the node tree, cleared when their node is removed.
 */
#include "screens/_LevelLayer.h"

#include <climits>
#include <cmath>

#include "common/Common.h"
#include "common/CustomMenuItemImage.h"
#include "common/LayerScene.h"
#include "common/MarginFill.h"
#include "common/ProfileKeys.h"
#include "common/ScrollItemMenu.h"
#include "common/TouchDisableLayer.h"
#include "eng/Director.h"
#include "eng/Label.h"
#include "eng/Log.h"
#include "eng/Menu.h"
#include "eng/MessageBox.h"
#include "eng/Scene.h"
#include "eng/SceneRegistry.h"
#include "eng/Settings.h"
#include "eng/Sprite.h"
#include "eng/Touch.h"
#include "screens/LevelTempleCustomMenuItemImage.h"
#include "screens/MessagePopUpLayer.h"
#include "screens/_RewardLayer.h"

// Level n is found at index n - 1 in both arrays, in the coordinates of the map picture. Level 3,
// for example, stands at about (155, 417). The point is the middle of the button's lower edge,
// because of the anchor set in drawLeftSideMapPanel.
const std::array<float, _LevelLayer::LEVEL_COUNT> _LevelLayer::arrayOfLevelPosX = {190.04308f, 310.969f, 155.44461f,
                                                                                    341.65045f, 524.0323f};
const std::array<float, _LevelLayer::LEVEL_COUNT> _LevelLayer::arrayOfLevelPosY = {130.84421f, 275.1843f, 416.5301f,
                                                                                    605.07855f, 524.10583f};

namespace {

const bool registered = eng::SceneRegistry::add("map", [] { return _LevelLayer::scene(); });

// Indexed by theme number minus one; the words become parts of picture file names ("map_" + word +
// ".jpg", word + "_name.png"), so changing one means renaming its pictures. The last two themes
// share one card picture.
constexpr const char* THEME_WORDS[_LevelLayer::THEME_COUNT] = {"city_crossers", "desert_nomads", "ice_walkers",
                                                               "coming_soon", "coming_soon"};
constexpr int MESSAGE_POPUP_Z = 5;
constexpr int OUR_AD_POPUP_Z = 10;
constexpr float SELECTED_LEVEL_SCALE = 1.2f;
// Compared with "greater than" against whole minutes, so the reward falls due at 1440 minutes,
// exactly 24 hours. At 1439 minutes and 59 seconds the count is still 1439 and nothing opens.
constexpr double REWARD_PERIOD_MINUTES = 1439;
const eng::Color3B LATER_COLOUR{184, 103, 32};
const eng::Color3B AD_BUTTON_STROKE{77, 24, 0};

eng::Settings& profile() { return eng::Settings::getInstance(); }

// A goodie may only add to what a player owns and spends: the two currencies and the
// power-up counts. Progress, choices and flags are not a notification's to rewrite.
bool isCreditableByGoodie(const std::string& key) {
    if (key == ProfileKeys::GOLD_SCORE || key == ProfileKeys::GEMS_SCORE) return true;
    // Both ends belong to the range. Whole keys are compared, so a key that merely starts like a
    // power-up's is refused.
    for (int item = ProfileKeys::FIRST_DEFENCE; item <= ProfileKeys::LAST_DEFENCE; ++item) {
        if (key == ProfileKeys::defenceCount(item)) return true;
    }
    return false;
}

int tagOf(eng::Ref* sender) {
    // A sender that is null or no node yields the invalid tag rather than a crash.
    auto* node = dynamic_cast<eng::Node*>(sender);
    return node ? node->getTag() : eng::Node::INVALID_TAG;
}

}  // namespace

const char* _LevelLayer::themeWord(int theme) {
    // Themes count from 1, and a number outside the table falls back to the first word, so the
    // result is never null: 0 gives "city_crossers", 3 gives "ice_walkers".
    if (theme < 1 || theme > THEME_COUNT) return THEME_WORDS[0];
    return THEME_WORDS[theme - 1];
}

eng::RefPtr<eng::Scene> _LevelLayer::scene() { return makeLayerScene<_LevelLayer>(); }

eng::RefPtr<_LevelLayer> _LevelLayer::create() { return eng::makeInit<_LevelLayer>(); }

bool _LevelLayer::init() {
    if (!eng::ColorLayer::initWithColor(eng::Color4B(255, 255, 255, 255))) return false;
    setKeypadEnabled(true);
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    // The theme has to be known before the components are made, since the buttons, the banner and
    // the highlighted card all depend on it.
    initializeComponents();
    createComponents();
    schedule([this](float) { checkNotification(); }, 1.f, "checkNotification");
    return true;
}

void _LevelLayer::registerWithTouchDispatcher() {
    // Last of all: it only keeps touches that nothing else wanted from falling through.
    eng::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, INT_MAX, true);
}

bool _LevelLayer::onTouchBegan(eng::Touch*) { return true; }

void _LevelLayer::initializeComponents() {
    currentThemeId = profile().getIntegerForKey(ProfileKeys::CURRENT_SELECTED_THEME);
}

// The profile's selected level and the platform's panel are the whole game's: a map that is
// built and never shown changes neither.
void _LevelLayer::onEnter() {
    eng::ColorLayer::onEnter();
    // Each entry selects the theme's highest open level again, replacing whatever level was played
    // last; pressing a level button then overrides it.
    const int unlocked = profile().getIntegerForKey(ProfileKeys::themeUnlockedLevel(currentThemeId));
    profile().setIntegerForKey(ProfileKeys::SELECTED_LEVEL, unlocked);
    profile().flush();
    Common::showBrightwallAds();
}

// --- layout ---------------------------------------------------------------------------------------

void _LevelLayer::createComponents() {
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    eng::RefPtr<eng::Sprite> bg = eng::Sprite::create("items_selection_screen_bg.jpg");
    bg->setPosition(eng::Vec2(0.5f * visible.width, 0.5f * visible.height));
    bg->setScale(visible.height / bg->getContentSize().height);
    addChild(bg);
    background = bg.get();
    // The wall reaches the window's edges; the map hung on it stays where it was laid out.
    MarginFill::mirrorAround(bg.get());
    // Everything below hangs on the background and is laid out in its unscaled size, so the
    // background's single scale fits the whole screen to the window's height.
    const eng::Size bs = bg->getContentSize();

    eng::RefPtr<eng::Sprite> map = eng::Sprite::create("map_levels_bg.jpg");
    const eng::Size ms = map->getContentSize();
    // The fractions name edges, and the half sizes turn them into the centre. With a background
    // 640 high and a map of 400x600, the left edge is at 147.2 and the top at 627.2, so the centre
    // is (347.2, 327.2).
    map->setPosition(eng::Vec2(0.23f * bs.height + 0.5f * ms.width, 0.98f * bs.height - 0.5f * ms.height));
    background->addChild(map);
    mapPanel = map.get();

    // Fully transparent, so its red is never seen: it is a container of the map's size, which lets
    // the level positions be map coordinates and lets all buttons be cleared at once.
    eng::RefPtr<eng::ColorLayer> levels = eng::ColorLayer::create(eng::Color4B(255, 0, 0, 0), ms.width, ms.height);
    levels->setPosition(eng::Vec2(0.f, 0.f));
    mapPanel->addChild(levels);
    levelPanel = levels.get();
    showThemeNameBanner();

    const eng::Size themeSize(0.92f * ms.width, 0.94f * bs.height);
    eng::RefPtr<eng::ColorLayer> themes =
        eng::ColorLayer::create(eng::Color4B(0, 255, 0, 0), themeSize.width, themeSize.height);
    // getPositionX gives the map's centre. Going on with a map 400 wide centred at 347.2, the list
    // is 368 wide and starts at 400 + 347.2 - 239.2 = 508, a little before the map's right edge at
    // 547.2. The cards' own indent of 13% brings them to about 556, clear of the map.
    themes->setPosition(
        eng::Vec2(ms.width + mapPanel->getPositionX() - 0.65f * themeSize.width, 0.03f * bs.height));
    background->addChild(themes);
    themePanel = themes.get();

    // These three fill mapPanel, levelPanel and themePanel, so they can run only after all three
    // panels exist.
    addBackAndEarnGoldButtons();
    drawLeftSideMapPanel();
    drawThemeScrollViewPanel();
}

void _LevelLayer::addBackAndEarnGoldButtons() {
    const eng::Size ms = mapPanel->getContentSize();
    auto back = CustomMenuItemImage::create("map_back_button.png", "map_back_button.png", true, this,
                                            [this](eng::Ref* s) { backToHomeScene(s); });
    const eng::Size backSize = back->getContentSize();
    // As with the map, the fractions are for the left and top edges, so a picture of another size
    // keeps its distance from the map's corner.
    back->setPosition(eng::Vec2(0.07f * ms.width + backSize.width / 2.f, 0.96f * ms.height - backSize.height / 2.f));
    auto earn = CustomMenuItemImage::create("video_gold_coin_icon.png", "video_gold_coin_icon.png", true, this,
                                            [this](eng::Ref* s) { clickOnEarnGoldButton(s); });
    const eng::Size earnSize = earn->getContentSize();
    earn->setPosition(eng::Vec2(0.7f * ms.width + earnSize.width / 2.f, 0.26f * ms.height - earnSize.height / 2.f));
    eng::RefPtr<eng::Menu> menu = eng::Menu::create({back.get(), earn.get()});
    menu->setPosition(eng::Vec2(0.f, 0.f));
    mapPanel->addChild(menu);
}

void _LevelLayer::showThemeNameBanner() {
    // The old banner goes before the range is tested, so a theme without a name picture ends up
    // with no banner rather than with its predecessor's.
    if (themeNameBanner) {
        themeNameBanner->removeFromParent();
        themeNameBanner = nullptr;
    }
    if (currentThemeId < 1 || currentThemeId > SELECTABLE_THEMES) return;
    const eng::Size ms = mapPanel->getContentSize();
    eng::RefPtr<eng::Sprite> banner = eng::Sprite::create(std::string(themeWord(currentThemeId)) + "_name.png");
    banner->setPosition(eng::Vec2(0.5f * ms.width, 0.07f * ms.height));
    mapPanel->addChild(banner);
    themeNameBanner = banner.get();
}

void _LevelLayer::drawLeftSideMapPanel() {
    // Called again at every change of theme, so it starts from nothing. This destroys the old
    // menu, and the pointer is cleared with it. The theme card whose press led here lies in
    // another panel and survives.
    levelPanel->removeAllChildren();
    levelMenu = nullptr;
    const int unlocked = profile().getIntegerForKey(ProfileKeys::themeUnlockedLevel(currentThemeId));
    eng::RefPtr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition(eng::Vec2(0.f, 0.f));
    levelPanel->addChild(menu, 1);
    levelMenu = menu.get();
    for (int n = 1; n <= LEVEL_COUNT; ++n) {
        // With level 3 as the highest open one, 1 and 2 are normal, 3 is highlighted and enlarged,
        // 4 and 5 are locked and disabled. A stored number above LEVEL_COUNT makes all of them
        // normal with none enlarged.
        const char* image = n < unlocked ? "level_normal.png" : (n == unlocked ? "level_selected.png" : "level_locked.png");
        auto button = LevelTempleCustomMenuItemImage::create(n, image, image, this,
                                                             [this](eng::Ref* s) { levelBtnClicked(s); });
        if (!button) continue;
        if (n == unlocked) button->setScale(SELECTED_LEVEL_SCALE);
        if (n > unlocked) button->setEnabled(false);
        // Anchored at the middle of its foot, the enlarged button grows upwards and stays on its
        // spot on the map.
        button->setAnchorPoint(eng::Vec2(0.5f, 0.f));
        button->setPosition(eng::Vec2(arrayOfLevelPosX[static_cast<size_t>(n - 1)],
                                      arrayOfLevelPosY[static_cast<size_t>(n - 1)]));
        // levelBtnClicked reads the level back from this tag.
        button->setTag(n);
        levelMenu->addChild(button);
    }
}

void _LevelLayer::drawThemeScrollViewPanel() {
    const eng::Size size = themePanel->getContentSize();
    eng::RefPtr<eng::ScrollView> list = eng::ScrollView::create(size);
    list->setDirection(eng::ScrollView::Direction::Vertical);
    list->setDelegate(this);
    list->setPosition(eng::Vec2(0.f, 0.f));
    // Asked before the cards, but it lets the touch through so a card can still be pressed.
    list->setTouchPriority(eng::TouchDispatcher::HIGHEST_PRIORITY);
    list->setSwallowsTouches(false);
    themePanel->addChild(list);
    themeList = list.get();

    // The indent leaves room for the highlight, which sticks out over a card's left edge.
    const float x0 = 0.13f * size.width;
    // Cards scrolled out of the list's view take no touches.
    eng::RefPtr<ScrollItemMenu> menu = ScrollItemMenu::create({});
    menu->setPosition(eng::Vec2(0.f, 0.f));
    float listHeight = 0.f;
    float y = 0.f;
    for (int i = 1; i <= THEME_COUNT; ++i) {
        const std::string image = std::string("map_") + themeWord(i) + ".jpg";
        auto card = CustomMenuItemImage::create(image, image, true, this,
                                                [this](eng::Ref* s) { clickOnChangeThemeBtn(s); });
        const float cardHeight = card->getContentSize().height;
        // The list's height is worked out from the first card alone, so all card pictures must be
        // equally high. Five cards of height 200 need 5 * 206 = 1030, and their lower edges come
        // to lie at 824, 618, 412, 206 and 0.
        if (i == 1) {
            listHeight = THEME_COUNT * 1.03f * cardHeight;
            y = listHeight;
        }
        y -= 1.03f * cardHeight;
        card->setAnchorPoint(eng::Vec2(0.f, 0.f));
        card->setPosition(eng::Vec2(x0, y));
        card->setTag(i);
        menu->addChild(card);
        if (i == currentThemeId) highlightCard(card.get());
    }
    list->getContainer()->addChild(menu);
    themeMenu = menu.get();
    list->setContentSize(eng::Size(levelPanel->getContentSize().width, listHeight));
    // Opens the list at its top. The content is anchored at its foot, so a list 1030 high in a
    // view of 600 is shifted by -430, which brings its upper edge level with the view's.
    list->setContentOffset(eng::Vec2(0.f, size.height - listHeight), false);
}

void _LevelLayer::highlightCard(eng::Node* card) {
    // One highlight exists at a time; it is taken off the former card before the new one is hung
    // on.
    if (themeHighlight) {
        themeHighlight->removeFromParent();
        themeHighlight = nullptr;
    }
    eng::RefPtr<eng::Sprite> highlight = eng::Sprite::create("theme_selected.png");
    const eng::Size hs = highlight->getContentSize();
    // The centre lies less than half a width from the card's left edge, so the frame overhangs it:
    // one 200 wide is centred at 83 and starts at -17.
    highlight->setPosition(eng::Vec2(0.415f * hs.width, 0.5f * hs.height));
    card->addChild(highlight, 1);
    themeHighlight = highlight.get();
}

// The list reports to this layer as its delegate, but nothing here follows its movement, so both
// callbacks stay empty.
void _LevelLayer::scrollViewDidScroll(eng::ScrollView*) {}
void _LevelLayer::scrollViewDidZoom(eng::ScrollView*) {}

// --- choosing --------------------------------------------------------------------------------------

void _LevelLayer::clickOnChangeThemeBtn(eng::Ref* sender) {
    // A drag of the list that ends on a card is not a press.
    if (themeList && themeList->isTouchMoved()) return;
    const int theme = tagOf(sender);
    // The cards from the third on can be seen but not chosen. Leaving here keeps the theme, its
    // stored value and the highlight as they were.
    if (theme >= 3) {
        eng::messageBox("Please wait We will release new theme as soon as possible", "Alert");
        return;
    }
    if (theme < 1) return;
    // Must precede the two redraws below, which take the theme from this member and not from an
    // argument.
    currentThemeId = theme;
    profile().setIntegerForKey(ProfileKeys::CURRENT_SELECTED_THEME, theme);
    if (auto* card = dynamic_cast<eng::Node*>(sender)) highlightCard(card);
    drawLeftSideMapPanel();
    showThemeNameBanner();
}

void _LevelLayer::levelBtnClicked(eng::Ref* sender) {
    const int level = tagOf(sender);
    Common::playEffectSound(Common::BUTTON_SOUND);
    // Replaces the level that onEnter had chosen. Locked buttons are disabled, so a press brings
    // only open levels here.
    profile().setIntegerForKey(ProfileKeys::SELECTED_LEVEL, level);
    profile().flush();
    openFightPreparationScene();
}

void _LevelLayer::openFightPreparationScene() {
    // Raised before the next scene is built, so it is already set when that scene starts up.
    Common::hasComeFromLevelToPreparation = true;
    replaceWith("prep");
}

void _LevelLayer::replaceWith(const char* sceneName) {
    // A name the registry can't serve gives an empty pointer, and the map stays on screen.
    if (eng::RefPtr<eng::Scene> next = eng::SceneRegistry::create(sceneName)) {
        eng::Director::getInstance().replaceScene(next);
    }
}

void _LevelLayer::backToHomeScene(eng::Ref*) {
    Common::playEffectSound(Common::BUTTON_SOUND);
    // The home screen's onEnter reads this flag, shows the ads for it and lowers it again.
    Common::hasComeFromLevelToHome = true;
    replaceWith("home");
}

void _LevelLayer::onKeyBackClicked() {
    // The back key over the daily reward closes only the popup, as its button does; leaving
    // for home from under it would leave the reward marked open and never collected.
    if (_RewardLayer* reward = getRewardLayer()) {
        reward->closeRewardLayer();
        // The reward is still due after being closed unclaimed, so without this the timer would
        // open it again within a second. Nothing here lowers it, so this map won't offer the
        // reward again.
        rewardDismissed = true;
        return;
    }
    Common::hasComeFromLevelToHome = true;
    replaceWith("home");
}

// --- once a second -----------------------------------------------------------------------------------

void _LevelLayer::checkNotification() {
    const double now = Common::getElapsedTime();
    const double last = profile().getDoubleForKey(ProfileKeys::LAST_REWARD_TIME);
    // Times are in seconds, and the fraction is cut towards zero. A claim 90000 s ago gives 1500
    // minutes and is due; one that lies 30 s in the future gives -0.5, cut to zero, so a clock set
    // back counts only from a full minute.
    const double minutes = std::trunc((now - last) / 60.0);
    const bool neverClaimed = std::trunc(last) == 0.0;
    // A claim in the future means the clock went back: the popup restarts the count from now.
    const bool clockWentBack = minutes < 0;
    const bool due = minutes > REWARD_PERIOD_MINUTES || neverClaimed || clockWentBack;
    // The reward stays due second after second while its popup is up; the open flag keeps each
    // tick from stacking another one.
    if (!Common::isRewardPopupOpen && !rewardDismissed && due) openRewardLayer();
    checkRemoteNotificationAvailable();
}

void _LevelLayer::openRewardLayer() {
    eng::RefPtr<_RewardLayer> reward = _RewardLayer::create();
    // Checked before the flag is raised; otherwise a failed popup would count as open and block
    // every later attempt.
    if (!reward) return;
    Common::isRewardPopupOpen = true;
    Common::playEffectSound(Common::BUTTON_SOUND);
    reward->setContentSize(eng::Director::getInstance().getVisibleSize());
    addChild(reward, REWARD_LAYER_Z);
}

// Looked up among the children rather than kept: collecting removes the popup by itself.
_RewardLayer* _LevelLayer::getRewardLayer() const {
    for (const auto& child : getChildren()) {
        if (auto* reward = dynamic_cast<_RewardLayer*>(child.get())) return reward;
    }
    return nullptr;
}

void _LevelLayer::checkRemoteNotificationAvailable() {
    // Only the value 1 announces a goodie. This runs each second, so the usual case ends here
    // after one lookup.
    if (profile().getIntegerForKey(ProfileKeys::RN_IS_ENABLE) != 1) return;
    const std::string title = profile().getStringForKey(ProfileKeys::RN_IS_TITLE);
    const std::string message = profile().getStringForKey(ProfileKeys::RN_IS_MESSAGE);
    // Offered once, whether or not it is taken.
    profile().setIntegerForKey(ProfileKeys::RN_IS_ENABLE, 0);
    if (remoteNotificationPopUp) return;
    auto give = [this](eng::Ref* s) { giveRemoteNotificationValue(s); };
    eng::RefPtr<MessagePopUpLayer> popup = MessagePopUpLayer::create(
        title, message, {"cancel_red.png", "cancel_red_gray.png", give}, {"okay_green.png", "okay_green_gray.png", give});
    if (!popup) return;
    addChild(popup, MESSAGE_POPUP_Z);
    remoteNotificationPopUp = popup.get();
}

void _LevelLayer::giveRemoteNotificationValue(eng::Ref*) {
    // Both buttons pay; whichever is pressed first closes the popup and pays once.
    if (!remoteNotificationPopUp) return;
    // The popup closes before the goodie is examined, so one that is refused below leaves the
    // screen as well.
    remoteNotificationPopUp->removeFromParent();
    remoteNotificationPopUp = nullptr;
    // Amount and key are read at the press; the popup itself carries only the title and the
    // message.
    const int value = profile().getIntegerForKey(ProfileKeys::RN_VALUE);
    const std::string key = profile().getStringForKey(ProfileKeys::RN_KEY);
    // Only a gift counts: a negative or zero value would take from the player. The key must
    // already be held as an integer, so no key is created and no type changed.
    if (!isCreditableByGoodie(key) || profile().typeOfKey(key) != eng::Settings::Type::Int) {
        eng::logWarning("Goodie ignored: \"%s\" is not a currency or power-up count of the profile", key.c_str());
        return;
    }
    if (value <= 0) {
        eng::logWarning("Goodie ignored: %d for \"%s\" is not a gift", value, key.c_str());
        return;
    }
    Common::addToIntegerKeySaturating(key, value);
    profile().flush();
}

// --- earn gold -----------------------------------------------------------------------------------------

void _LevelLayer::clickOnEarnGoldButton(eng::Ref*) {
    // With the defaults true and false, the first press asks for a video and marks it as failed.
    // If that mark still stands at the next press, the game's own ad is shown and the mark
    // removed, so the press after that tries a video again. While our ad is not marked as
    // rewarded, each press asks for a video.
    const bool ourAdRewarded = profile().getBoolForKey(ProfileKeys::IS_OUR_AD_REWARDED, true);
    const bool videoFailed = profile().getBoolForKey(ProfileKeys::IS_VIDEO_FAILED, false);
    if (ourAdRewarded && videoFailed) {
        profile().setBoolForKey(ProfileKeys::IS_VIDEO_FAILED, false);
        showOurAdPopUp();
        return;
    }
    Common::showVideoAdOnDemand();
    // Failure is assumed in advance: the mark stands unless something clears it before the next
    // press.
    profile().setBoolForKey(ProfileKeys::IS_VIDEO_FAILED, true);
}

void _LevelLayer::showOurAdPopUp() {
    if (ourAdPopUp) return;
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    eng::RefPtr<TouchDisableLayer> popup = TouchDisableLayer::create();
    if (!popup) return;
    popup->setColor(eng::Color3B::BLACK);
    popup->setOpacity(160);
    popup->setTouchEnabled(true);
    addChild(popup, OUR_AD_POPUP_Z);
    ourAdPopUp = popup.get();

    eng::RefPtr<eng::Sprite> image = eng::Sprite::create("our_game_ad_image.jpg");
    image->setPosition(eng::Vec2(0.5f * visible.width, 0.5f * visible.height));
    popup->addChild(image, 10);
    const eng::Size is = image->getContentSize();
    // Font sizes are given for a screen 700 high. At 1050 the unit is 1.5, so 36 becomes 54 and 46
    // becomes 69.
    const float fontUnit = visible.height / 700.f;

    // This helper may capture the locals by reference because it is used only within this
    // function. The press handler inside it runs later, so it captures nothing but the layer.
    auto makeButton = [&](int tag, float fx, const char* text, float fontSize, const eng::Color3B& colour) {
        auto button = CustomMenuItemImage::create("arrow_button_bg.png", "arrow_button_bg.png", true, this,
                                                  [this](eng::Ref* s) { ourAdPopUpbuttonclicked(s); });
        button->setTag(tag);
        button->setPosition(eng::Vec2(fx * is.width, 0.05f * is.height));
        const eng::Size bs = button->getContentSize();
        eng::RefPtr<eng::Label> label = eng::Label::createWithTTF(text, Common::FONT_NAME, fontSize, bs,
                                                                  eng::TextHAlignment::Center,
                                                                  eng::TextVAlignment::Center);
        label->setColor(colour);
        label->enableStroke(AD_BUTTON_STROKE, 5.f);
        // The label's box is as large as the button and its text is centred in it; 0.57 sets the
        // text slightly above the button's middle.
        label->setPosition(eng::Vec2(0.5f * bs.width, 0.57f * bs.height));
        button->addChild(label);
        return button;
    };
    auto download = makeButton(DOWNLOAD_BUTTON_TAG, 0.3f, "Download Now", fontUnit * 36.f, eng::Color3B::WHITE);
    auto later = makeButton(LATER_BUTTON_TAG, 0.7f, "Later", fontUnit * 46.f, LATER_COLOUR);
    eng::RefPtr<eng::Menu> menu = eng::Menu::create({download.get(), later.get()});
    menu->setPosition(eng::Vec2(0.f, 0.f));
    // Equal to the dimming layer's priority and attached after it, so the two buttons are asked
    // before that layer swallows the touch.
    menu->setTouchPriority(eng::TouchDispatcher::HIGHEST_PRIORITY);
    image->addChild(menu);
}

void _LevelLayer::ourAdPopUpbuttonclicked(eng::Ref* sender) {
    if (!ourAdPopUp) return;
    ourAdPopUp->removeFromParent();
    ourAdPopUp = nullptr;
    if (tagOf(sender) == DOWNLOAD_BUTTON_TAG) {
        Common::openOtherApplicationLinkToDownload();
        // Only notes that the player went to download; no gold is paid at this point.
        profile().setBoolForKey(ProfileKeys::AD_REWARD_BTN_CLICKED, true);
        eng::messageBox(
            "Thank you for choosing to download our new game.You will receive gold once you have installed the game.",
            "Thanks !");
    }
    // Runs for both buttons, so "Later" also saves the video mark that clickOnEarnGoldButton
    // removed when it opened this popup.
    profile().flush();
}
