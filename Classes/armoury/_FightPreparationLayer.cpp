/*
 * Runs the screen where the player picks weapons, a commando and power-ups before a battle. init()
 * builds the fixed parts first, then openTabList() fills one scrolling list at a time, and a tab
 * change throws the old list away and builds the next. Taps on entries write to the profile, and
 * the strip, icons and marks are then redrawn from it, so the profile is the shared state and the
 * nodes only mirror it. Entries and buttons carry their item's id as tag, which is how handlers
 * find what was tapped. The tutorial object is asked before most actions and can block them.
 */
#include "armoury/_FightPreparationLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "actors/WeaponTable.h"
#include "armoury/BuyAmmoLayer.h"
#include "armoury/DayNightClock.h"
#include "armoury/DefenceScrollItem.h"
#include "armoury/HeroesScrollItem.h"
#include "armoury/PowerUpCatalogue.h"
#include "armoury/UnlockTimer.h"
#include "armoury/WeaponScrollItem.h"
#include "common/Common.h"
#include "common/CustomMenuItemImage.h"
#include "common/HeroTable.h"
#include "common/LayerScene.h"
#include "common/MarginFill.h"
#include "common/ProfileKeys.h"
#include "eng/Actions.h"
#include "eng/Clock.h"
#include "eng/Director.h"
#include "eng/Label.h"
#include "eng/Log.h"
#include "eng/Menu.h"
#include "eng/MessageBox.h"
#include "eng/Scene.h"
#include "eng/SceneRegistry.h"
#include "eng/Settings.h"
#include "eng/Sprite.h"

namespace {

// The variable exists for its initialiser: it runs at static initialisation and puts this screen
// in the registry under "prep", so other code can open it by name.
const bool registered = eng::SceneRegistry::add("prep", [] { return _FightPreparationLayer::scene(); });

constexpr int SELECTED_HERO_ICON_Z = 5;
constexpr int ARROW_INDICATOR_Z = 20000;
// Seconds between two refreshes of the balances and ammunition counts.
constexpr float BALANCE_REFRESH_INTERVAL = 0.5f;
constexpr float HINT_DURATION = 10.f;
constexpr int HINT_REMOVAL_ACTION_TAG = 6100;
constexpr float ARROW_ENLARGEMENT = 1.8f;
// The board's height share is widened on long screens.
constexpr float LONG_SCREEN_BOARD_FACTOR = 1.1654135f;

eng::Settings& profile() { return eng::Settings::getInstance(); }

template <typename T>
void removeAndClear(T*& node) {
    if (node) node->removeFromParent();
    node = nullptr;
}

// Reads a stored id list. Empty pieces are skipped, so "1,,3" gives 1 and 3 and an empty text
// gives no ids; a piece that does not start with a number becomes 0, as atoi does.
std::vector<int> parseList(const std::string& text) {
    std::vector<int> ids;
    for (const std::string& piece : Common::splitString(text, ',')) {
        if (piece.empty()) continue;
        ids.push_back(std::atoi(piece.c_str()));
    }
    return ids;
}

// The reverse of parseList(): 1 and 3 become "1,3", and no ids become an empty text without a
// stray comma.
std::string joinList(const std::vector<int>& ids) {
    std::string text;
    for (int id : ids) {
        if (!text.empty()) text += ",";
        text += std::to_string(id);
    }
    return text;
}

// A null sender, or one that is not a node, yields INVALID_TAG, so callers need no check of their
// own.
int tagOf(eng::Ref* sender) {
    auto* node = dynamic_cast<eng::Node*>(sender);
    return node ? node->getTag() : eng::Node::INVALID_TAG;
}

// Enlarges a button's touch area and keeps its pictures centred in it.
void enlargeButton(CustomMenuItemImage* button, float factor) {
    // A button 50 wide with a factor of 1.8 becomes 90 wide, and its pictures move to x = 45 at
    // their old size. Without the move they would stay where the smaller area had its middle.
    const eng::Size old = button->getContentSize();
    const eng::Size bigger(old.width * factor, old.height * factor);
    button->setContentSize(bigger);
    for (eng::Sprite* image : {button->getNormalImage(), button->getSelectedImage(), button->getDisabledImage()}) {
        if (!image) continue;
        image->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        image->setPosition(eng::Vec2(bigger.width / 2.f, bigger.height / 2.f));
    }
}

}  // namespace

eng::RefPtr<eng::Scene> _FightPreparationLayer::scene() { return makeLayerScene<_FightPreparationLayer>(); }

eng::RefPtr<_FightPreparationLayer> _FightPreparationLayer::create() { return eng::makeInit<_FightPreparationLayer>(); }

// The order matters: createComponents() sets the board and its measurements, createItemsBoard()
// hangs everything on them, and the timer may start only when the balance labels it writes to
// exist.
bool _FightPreparationLayer::init() {
    if (!eng::ColorLayer::initWithColor(eng::Color4B(255, 255, 255, 255))) return false;
    visible = eng::Director::getInstance().getVisibleSize();
    // During the first visit the back key is not handled: the tutorial must be finished.
    if (profile().getBoolForKey(ProfileKeys::IS_WEAPON_UNLOCK_SHOWN)) setKeypadEnabled(true);
    createComponents();
    createItemsBoard();
    // Polling picks up changes of gold, gems and ammunition whoever made them, so nothing has to
    // notify this screen.
    schedule([this](float) { updateGoldGemsAndOtherItemsCount(); }, BALANCE_REFRESH_INTERVAL, "balances");
    return true;
}

// A visit counts when the screen is shown, not when it is built, and the hints follow the count.
void _FightPreparationLayer::onEnter() {
    eng::ColorLayer::onEnter();
    // Only an arrival with the flag set adds to the count; startButtonClicked() and
    // backButtonClicked() clear it on the way out.
    if (Common::hasComeFromLevelToPreparation) {
        Common::addToIntegerKeySaturating(ProfileKeys::PREPARATION_SCREEN_VISIT_COUNT, 1);
    }
    addVisitHints();
}

// The second visit points at the power-ups tab and the third at the commandos tab, as long as that
// tab has never been opened. The count can match only one of them, so two hints never show
// together. If the screen is entered again with the same count, the hint comes back.
void _FightPreparationLayer::addVisitHints() {
    const int visits = profile().getIntegerForKey(ProfileKeys::PREPARATION_SCREEN_VISIT_COUNT);
    bool hinted = false;
    if (visits == 3 && !profile().getBoolForKey(ProfileKeys::IS_HERO_ROOM_VISIT)) {
        tutorial.showHint(commandosTab, eng::Vec2(0.6f * visible.width, 0.6f * visible.height),
                          "You can choose form different commandos", eng::Vec2(0.3f * visible.width, 0.6f * visible.height));
        hinted = true;
    }
    if (visits == 2 && !profile().getBoolForKey(ProfileKeys::IS_POWER_UP_SCREEN_VISIT)) {
        tutorial.showHint(powerUpsTab, eng::Vec2(0.4f * visible.width, 0.6f * visible.height),
                          "Power ups can help a lot in winning levels", eng::Vec2(0.7f * visible.width, 0.6f * visible.height));
        hinted = true;
    }
    // Without a hint no removal may be timed: ten seconds later it would clear whatever sprites
    // the tutorial had put up for another reason.
    if (!hinted) return;
    auto removal = eng::Sequence::create(
        {eng::DelayTime::create(HINT_DURATION).get(), eng::CallFunc::create([this] { tutorial.removeSprites(); }).get()});
    removal->setTag(HINT_REMOVAL_ACTION_TAG);
    runAction(removal);
}

// --- layout ----------------------------------------------------------------------------------

void _FightPreparationLayer::createComponents() {
    eng::RefPtr<eng::Sprite> background = eng::Sprite::create("items_selection_screen_bg.jpg");
    background->setPosition(eng::Vec2(0.5f * visible.width, 0.5f * visible.height));
    // Scaled by height alone, so how much of the width is covered depends on the picture's
    // proportions.
    background->setScale(visible.height / background->getContentSize().height);
    addChild(background);
    MarginFill::mirrorAround(background.get());

    eng::RefPtr<eng::Sprite> board = eng::Sprite::create("items_selection_bg.png");
    const float ratio = Common::applicationViewAspectRatio;
    // A 1.33 screen gives a factor of 1, and 1.5 gives about 1.13; from 1.6 on the factor is
    // fixed. With a visible height of 640 the board is about 314 high at 1.33 and about 365 on
    // long screens.
    const float k = ratio >= 1.6f ? LONG_SCREEN_BOARD_FACTOR : ratio / 1.33f;
    board->setPosition(eng::Vec2(0.5f * visible.width, 0.43f * visible.height));
    board->setScale(k * 0.49f * visible.height / board->getContentSize().height);
    addChild(board);
    itemsBoard = board.get();
    // These are the unscaled sizes. Children of the board are placed in its own coordinates, and
    // the board's scale then applies to them as well.
    boardWidth = board->getContentSize().width;
    boardHeight = board->getContentSize().height;
}

// The list is opened after the panel, tabs, buttons and dots because opening it marks a tab, fills
// the weapons strip, sets a dot and may start the tutorial, which needs the entries in place.
void _FightPreparationLayer::createItemsBoard() {
    addUpperPanel();
    addArrows();
    addTabs();
    addStartAndBack();
    addDots();
    showWeaponListInScroll(nullptr);
    showSelectedHeroIcon();
}

void _FightPreparationLayer::addUpperPanel() {
    eng::RefPtr<eng::Sprite> panel = eng::Sprite::create("upper_panel_bag_bg.png");
    // The centre lies above the board's top edge, at 1.375 of its height, yet the panel is still
    // the board's child and scales with it.
    panel->setPosition(eng::Vec2(0.5f * boardWidth, 1.375f * boardHeight));
    panel->setScale(boardWidth / panel->getContentSize().width);
    itemsBoard->addChild(panel);
    upperPanel = panel.get();
    const eng::Size ps = panel->getContentSize();

    // Takes the horizontal place as a share of the panel's width. The pointer it returns does not
    // own the label; the panel the label was added to keeps it.
    auto makeBalance = [&](float x, int value) {
        eng::RefPtr<eng::Label> label =
            eng::Label::createWithTTF(Common::getTripleDigitStringForValue(value), Common::FONT_NAME, 0.3f * ps.height,
                                      eng::Size(0.13f * ps.width, 0.5f * ps.height), eng::TextHAlignment::Center,
                                      eng::TextVAlignment::Center);
        label->setColor(eng::Color3B::WHITE);
        label->setPosition(eng::Vec2(x * ps.width, 0.27f * ps.height));
        upperPanel->addChild(label);
        return label.get();
    };
    goldLabel = makeBalance(0.10f, profile().getIntegerForKey(ProfileKeys::GOLD_SCORE));
    gemsLabel = makeBalance(0.23f, profile().getIntegerForKey(ProfileKeys::GEMS_SCORE));
    // showArrowIndicatorOn() copies the name into the arrow's note, to record which balance it
    // points at.
    goldLabel->setName("goldLabel");
    gemsLabel->setName("gemsLabel");

    // Fully transparent: the strip serves as a box with its own size and coordinates for the
    // weapon icons. showSelectedWeapons() empties it completely, so nothing else should be put in
    // it.
    eng::RefPtr<eng::ColorLayer> strip =
        eng::ColorLayer::create(eng::Color4B(255, 255, 255, 0), 0.38f * ps.width, ps.height);
    // The anchor set on the next line counts only with this switched off; the position then means
    // the strip's centre.
    strip->ignoreAnchorPointForPosition(false);
    strip->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    strip->setPosition(eng::Vec2(0.485f * ps.width, 0.5f * ps.height));
    upperPanel->addChild(strip);
    selectedWeaponsStrip = strip.get();
}

void _FightPreparationLayer::addArrows() {
    eng::RefPtr<eng::Sprite> holder = eng::Sprite::create("scroll_arrow_bg.png");
    // The holder stands with its lower edge at 0.96 of the board's height and is drawn behind the
    // board, which hides that edge. With a board 500 high and a holder 60 high, the centre is at
    // 510 and the lowest 20 are covered.
    holder->setPosition(eng::Vec2(0.16f * boardWidth, 0.96f * boardHeight + holder->getContentSize().height / 2.f));
    itemsBoard->addChild(holder, -1);

    eng::RefPtr<eng::Sprite> plate = eng::Sprite::create("arrow_button_bg.png");
    const eng::Size hs = holder->getContentSize();
    plate->setPosition(eng::Vec2(hs.width / 2.f, hs.height / 2.f));
    holder->addChild(plate);
    const eng::Size plateSize = plate->getContentSize();

    auto left = CustomMenuItemImage::create("arrow_left.png", "arrow_left_pressed.png", true, this,
                                            [this](eng::Ref* s) { leftArrowClicked(s); });
    auto right = CustomMenuItemImage::create("arrow_right.png", "arrow_right_pressed.png", true, this,
                                             [this](eng::Ref* s) { rightArrowClicked(s); });
    for (CustomMenuItemImage* arrow : {left.get(), right.get()}) {
        enlargeButton(arrow, ARROW_ENLARGEMENT);
        arrow->setPressAnimationEnabled(false);
    }
    left->setPosition(eng::Vec2(0.2f * plateSize.width, 0.5f * plateSize.height));
    right->setPosition(eng::Vec2(0.8f * plateSize.width, 0.5f * plateSize.height));
    eng::RefPtr<eng::Menu> menu = eng::Menu::create({left.get(), right.get()});
    menu->setPosition(eng::Vec2(0.f, 0.f));
    plate->addChild(menu);
}

void _FightPreparationLayer::addTabs() {
    eng::RefPtr<eng::Sprite> bar = eng::Sprite::create("popUp_upper_bar.png");
    bar->setPosition(eng::Vec2(0.64f * boardWidth, 0.96f * boardHeight + bar->getContentSize().height / 2.f));
    itemsBoard->addChild(bar, -1);
    const eng::Size bs = bar->getContentSize();

    auto makeTab = [&](const char* normal, const char* focus, float x, eng::MenuCallback callback) {
        // Tabs, dots and the select button pass false here because code sets their selected state;
        // buttons that merely act on a tap pass true.
        auto tab = CustomMenuItemImage::create(normal, focus, false, this, std::move(callback));
        tab->setPressAnimationEnabled(false);
        tab->setPosition(eng::Vec2(x * bs.width, 0.5f * bs.height));
        return tab;
    };
    auto commandos = makeTab("commandos_tab.png", "commandos_tab_focus.png", 0.14f,
                             [this](eng::Ref* s) { showClubListInScroll(s); });
    auto weapons = makeTab("weapon_btn.png", "weapon_btn_focus.png", 0.38f,
                           [this](eng::Ref* s) { showWeaponListInScroll(s); });
    auto powerUps = makeTab("power_ups.png", "power_ups_focus.png", 0.62f,
                            [this](eng::Ref* s) { showDefenceListInScroll(s); });
    commandosTab = commandos.get();
    weaponsTab = weapons.get();
    powerUpsTab = powerUps.get();
    // Named, as what the hints point at is named on the arrow.
    commandosTab->setName("commandosTab");
    weaponsTab->setName("weaponsTab");
    powerUpsTab->setName("powerUpsTab");
    eng::RefPtr<eng::Menu> menu = eng::Menu::create({commandos.get(), weapons.get(), powerUps.get()});
    menu->setPosition(eng::Vec2(0.f, 0.f));
    bar->addChild(menu);
}

void _FightPreparationLayer::addStartAndBack() {
    // A sprite made only to measure the picture: the plates' height is needed before their shared
    // position can be worked out.
    const eng::Size plateProbe = eng::Sprite::create("start_back_bg.png")->getContentSize();
    // Puts the plates' upper edge at 0.05 of the board's height, so the board, drawn in front,
    // covers the top of them.
    const float plateY = 0.05f * boardHeight - plateProbe.height / 2.f;
    const eng::Vec2 backPos(0.63f * boardWidth, plateY);
    const eng::Vec2 startPos(0.86f * boardWidth, plateY);
    // The same two positions serve plates and buttons, which works because the menu sits at the
    // board's origin.
    for (const eng::Vec2& pos : {backPos, startPos}) {
        eng::RefPtr<eng::Sprite> plate = eng::Sprite::create("start_back_bg.png");
        plate->setPosition(pos);
        itemsBoard->addChild(plate, -1);
    }
    auto back = CustomMenuItemImage::create("back_btn.png", "back_btn_pressed.png", true, this,
                                            [this](eng::Ref* s) { backButtonClicked(s); });
    back->setPressAnimationEnabled(false);
    back->setPosition(backPos);
    auto start = CustomMenuItemImage::create("start_btn.png", "start_btn.png", true, this,
                                             [this](eng::Ref* s) { startButtonClicked(s); });
    start->setPosition(startPos);
    start->setName("startButton");
    startButton = start.get();
    eng::RefPtr<eng::Menu> menu = eng::Menu::create({back.get(), start.get()});
    menu->setPosition(eng::Vec2(0.f, 0.f));
    itemsBoard->addChild(menu, -1);
    // Kept because onWeaponUnlocked() hands this menu and the start button to the tutorial.
    startBackMenu = menu.get();
}

void _FightPreparationLayer::addDots() {
    eng::RefPtr<eng::Sprite> holder = eng::Sprite::create("items_dot_bg.png");
    holder->setPosition(eng::Vec2(0.26f * boardWidth, 0.05f * boardHeight - holder->getContentSize().height / 2.f));
    itemsBoard->addChild(holder, -1);
    const eng::Size hs = holder->getContentSize();
    eng::RefPtr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition(eng::Vec2(0.f, 0.f));
    dotItems.clear();
    for (int i = 0; i < DOT_COUNT; ++i) {
        auto dot = CustomMenuItemImage::create("gray_dot.png", "green_dot.png", false, nullptr, nullptr);
        // The dots only show the page: a tap on one must not take its mark away.
        dot->setEnabled(false);
        // The places are shares of the holder's width: the first dot is at 0.08, the second at
        // 0.124, the third at 0.168.
        dot->setPosition(eng::Vec2((0.08f + 0.044f * static_cast<float>(i)) * hs.width, hs.height / 2.f));
        menu->addChild(dot);
        // Stored from left to right, since changeDotPointer() uses the position in this list as
        // the dot's number.
        dotItems.push_back(dot);
    }
    holder->addChild(menu);
}

// --- lists -----------------------------------------------------------------------------------------

CustomMenuItemImage* _FightPreparationLayer::tabButton(Tab tab) const {
    // Tab::None has no button and gives null. openTabList() uses the result without a check, so it
    // must be called with a real tab, as its three callers do.
    switch (tab) {
        case Tab::Commandos: return commandosTab;
        case Tab::Weapons: return weaponsTab;
        case Tab::PowerUps: return powerUpsTab;
        case Tab::None: break;
    }
    return nullptr;
}

void _FightPreparationLayer::showClubListInScroll(eng::Ref*) { openTabList(Tab::Commandos); }
void _FightPreparationLayer::showWeaponListInScroll(eng::Ref*) { openTabList(Tab::Weapons); }
void _FightPreparationLayer::showDefenceListInScroll(eng::Ref*) { openTabList(Tab::PowerUps); }

// Replaces the list on show with that of the given tab. The entries are measured as they are
// placed, the view's content and page size follow from them, and the tab's own follow-up runs
// last. Since the old entries are dropped, no pointer to one may be kept across a tab change; look
// them up with findEntry().
void _FightPreparationLayer::openTabList(Tab tab) {
    // Under the tutorial's lock the list must stay, as its covers are laid over these very
    // entries. Opening the tab already shown would only lose the scroll position.
    if (tutorial.isLocked() || openTab == tab) return;
    for (CustomMenuItemImage* button : {commandosTab, weaponsTab, powerUpsTab}) button->setSelected(false);
    if (scrollView) {
        scrollView->removeFromParent();
        scrollView = nullptr;
    }
    tabButton(tab)->setSelected(true);
    openTab = tab;

    eng::RefPtr<eng::ScrollView> view = eng::ScrollView::create(eng::Size(0.96f * boardWidth, 0.9f * boardHeight));
    view->setDirection(eng::ScrollView::Direction::Horizontal);
    view->setDelegate(this);
    eng::Node* container = view->getContainer();
    const eng::Size vs = view->getViewSize();
    const float gap = 0.02f * vs.width;
    // The running left edge for the next entry, and at the end the width of the content. With a
    // gap of 10 and three entries 300 wide it goes 10, 320, 630, 940.
    float x = gap;
    if (tab == Tab::Weapons) fillWeaponEntries(container, x, gap, vs.height);
    if (tab == Tab::PowerUps) fillDefenceEntries(container, x, gap, vs.height);
    if (tab == Tab::Commandos) fillHeroEntries(container, x, gap, vs.height);
    view->setContentSize(eng::Size(x, vs.height));
    const auto& entries = container->getChildren();
    const float lastWidth = entries.empty() ? vs.width : entries.back()->getBoundingBox().size.width;
    view->setPagingEnabled(true);
    // One page is one entry plus its gap, measured on the last entry, so paging lines up only when
    // the entries of a list are equally wide. In the example above a page is 310.
    page = gap + lastWidth;
    view->setPageSize(eng::Size(page, vs.height));
    view->setPosition(eng::Vec2(0.02f * boardWidth, 0.05f * boardHeight));
    // Must be set before the follow-ups below, because findEntry(), maxScroll() and scrollTo() all
    // work on this pointer.
    scrollView = view.get();
    if (tab == Tab::Weapons) {
        itemsBoard->addChild(view, WEAPON_LIST_Z);
        afterWeaponListBuilt();
    } else if (tab == Tab::Commandos) {
        itemsBoard->addChild(view);
        afterHeroListBuilt();
    } else {
        itemsBoard->addChild(view);
        afterDefenceListBuilt();
    }
}

void _FightPreparationLayer::placeEntry(eng::Node* container, eng::Node* entry, int identifier, float& x,
                                        float gap, float vh) {
    // Scaling comes before the width is read at the end, since the bounding box gives the scaled
    // width. In a view 400 high the entry becomes 392 high and sits 4 above the bottom, leaving 4
    // on top.
    entry->setScale(0.98f * vh / entry->getContentSize().height);
    entry->setAnchorPoint(eng::Vec2(0.f, 0.f));
    entry->setPosition(eng::Vec2(x, (vh - 0.98f * vh) / 2.f));
    // findEntry() and clickOnScrollItem() find the entry by this tag, so it must be unique within
    // the list.
    entry->setTag(identifier);
    container->addChild(entry);
    x += gap + entry->getBoundingBox().size.width;
}

void _FightPreparationLayer::fillWeaponEntries(eng::Node* container, float& x, float gap, float vh) {
    for (const WeaponInfo& weapon : WeaponTable::ROWS) {
        auto entry = WeaponScrollItem::create(
            weapon.id, std::string(weapon.name) + ".png", this, [this](eng::Ref* s) { selectWeaponBtnClicked(s); },
            [this](eng::Ref* s) { buyWeaponAmmoBtnClicked(s); });
        // An entry that could not be made is left out without leaving a hole, since only
        // placeEntry() moves x on.
        if (entry) placeEntry(container, entry.get(), weapon.id, x, gap, vh);
    }
}

void _FightPreparationLayer::fillDefenceEntries(eng::Node* container, float& x, float gap, float vh) {
    for (const PowerUpInfo& item : PowerUpCatalogue::ROWS) {
        auto entry = DefenceScrollItem::create(item.id, "defences_bg.jpg", this,
                                               [this](eng::Ref* s) { selectDefenceBtnClicked(s); });
        if (entry) placeEntry(container, entry.get(), item.id, x, gap, vh);
    }
}

void _FightPreparationLayer::fillHeroEntries(eng::Node* container, float& x, float gap, float vh) {
    for (int id = ProfileKeys::FIRST_HERO; id <= ProfileKeys::LAST_HERO; ++id) {
        auto entry =
            HeroesScrollItem::create(id, "heroes_bg.jpg", this, [this](eng::Ref* s) { selectHeroBtnClicked(s); });
        if (entry) placeEntry(container, entry.get(), id, x, gap, vh);
    }
}

// Brings the strip and the dots in line with the new list. The first-visit tutorial starts only if
// it has not been recorded as shown and weapon 2 is still locked; it comes last because it scrolls
// the finished list.
void _FightPreparationLayer::afterWeaponListBuilt() {
    showSelectedWeapons();
    changeDotPointer();
    const bool tutorialDone = profile().getBoolForKey(ProfileKeys::IS_WEAPON_UNLOCK_SHOWN);
    if (!tutorialDone && !UnlockTimer::isInUnlockedList(UnlockTimer::Kind::Weapon, 2)) runFirstVisitTutorial();
}

void _FightPreparationLayer::afterHeroListBuilt() {
    showSelectedHeroIcon();
    changeDotPointer();
    // Opening the tab once is what the visit hint asks for: the hint goes away at once and the
    // flag keeps addVisitHints() from showing it again.
    if (!profile().getBoolForKey(ProfileKeys::IS_HERO_ROOM_VISIT)) {
        tutorial.removeSprites();
        profile().setBoolForKey(ProfileKeys::IS_HERO_ROOM_VISIT, true);
    }
}

void _FightPreparationLayer::afterDefenceListBuilt() {
    changeDotPointer();
    // Works like the commandos tab: the first opening removes the hint and sets the flag that
    // addVisitHints() checks.
    if (!profile().getBoolForKey(ProfileKeys::IS_POWER_UP_SCREEN_VISIT)) {
        tutorial.removeSprites();
        profile().setBoolForKey(ProfileKeys::IS_POWER_UP_SCREEN_VISIT, true);
    }
}

void _FightPreparationLayer::runFirstVisitTutorial() {
    tutorial.beginUnlockStep();
    // Moves one page on. The step is negative because the content shifts left to reveal entries
    // further right.
    scrollTo(-pageWidth());
    auto* weaponTwo = dynamic_cast<WeaponScrollItem*>(findEntry(ArmouryTutorial::TUTORIAL_WEAPON));
    // The entry may be missing, and its unlock button is null once the timer runs, so the tutorial
    // can be handed null for either.
    tutorial.coverForUnlockStep(itemsBoard, scrollView, weaponTwo, weaponTwo ? weaponTwo->getUnlockButton() : nullptr);
}

// Entries call this for any weapon that finishes unlocking, not just the one in the tutorial.
void _FightPreparationLayer::onWeaponUnlocked() {
    tutorial.onWeaponUnlocked(itemsBoard, scrollView, startBackMenu, startButton);
}

// Only the open tab's entries exist, so this gives null for a missing id or when no list is there.
// A tag alone does not tell weapons from power-ups, which is why callers cast the result to the
// class they expect.
eng::Node* _FightPreparationLayer::findEntry(int identifier) const {
    if (!scrollView) return nullptr;
    return scrollView->getContainer()->getChildByTag(identifier);
}

// --- paging --------------------------------------------------------------------------------------

float _FightPreparationLayer::pageWidth() const { return scrollView ? page : 0.f; }

// How far the content can move. It is negative when the list is narrower than the view: 900 of
// content in a view of 960 gives -60, so callers have to handle that.
float _FightPreparationLayer::maxScroll() const {
    if (!scrollView) return 0.f;
    return scrollView->getContainer()->getContentSize().width - scrollView->getViewSize().width;
}

// Offsets are zero or negative: -310 brings the content's x = 310 to the view's left edge.
void _FightPreparationLayer::scrollTo(float offsetX) {
    if (scrollView) scrollView->setContentOffset(eng::Vec2(offsetX, 0.f), true);
}

int _FightPreparationLayer::getSelectedDot() const { return selectedDot; }

BuyAmmoLayer* _FightPreparationLayer::getBuyAmmoLayer() const {
    return dynamic_cast<BuyAmmoLayer*>(getChildByTag(BUY_AMMO_TAG));
}

void _FightPreparationLayer::changeDotPointer() {
    for (auto& dot : dotItems) dot->setSelected(false);
    const float limit = maxScroll();
    int index = 0;
    // A list no wider than its view has one position: the first dot.
    if (scrollView && limit > 0.f) {
        // Pulling past either end would give a position outside the list, so it is held between 0
        // and the limit. The clamp needs a limit that is not negative, which the check above
        // ensures.
        const float x = std::clamp(-scrollView->getContentOffset().x, 0.f, limit);
        // The added 1 keeps the far end inside the last dot's share. If there were 9 dots and a
        // limit of 899, a dot would cover 100: position 250 lights index 2 and 899 lights index 8,
        // where 899 / 9 would have given 9.
        const float perDot = (limit + 1.f) / static_cast<float>(DOT_COUNT);
        index = std::clamp(static_cast<int>(x / perDot), 0, DOT_COUNT - 1);
    }
    selectedDot = index;
    if (index < static_cast<int>(dotItems.size())) dotItems[static_cast<size_t>(index)]->setSelected(true);
}

void _FightPreparationLayer::leftArrowClicked(eng::Ref*) {
    if (tutorial.isLocked() || !scrollView) return;
    const float p = pageWidth();
    if (p <= 0.f) return;
    const float off = scrollView->getContentOffset().x;
    // Rounds up to the next page unless the list is less than a tenth of a page past one, then
    // goes one page back from there. With pages of 300, position 650 gives 3 and scrolls to 600,
    // while 620 gives 2 and scrolls to 300; at 0 the result is 0 and nothing moves.
    const int a = static_cast<int>((-off + 0.9f * p) / p);
    if (a >= 1) scrollTo(static_cast<float>(1 - a) * p);
}

void _FightPreparationLayer::rightArrowClicked(eng::Ref*) {
    if (tutorial.isLocked() || !scrollView) return;
    const float p = pageWidth();
    if (p <= 0.f) return;
    const float off = scrollView->getContentOffset().x;
    // The cast cuts towards zero, so a list pulled slightly past its start still counts as page 0.
    // With pages of 300, position 650 is page 2 and the next stop is 900.
    const int c = static_cast<int>(-off / p);
    // Taken as unsigned, a negative page index counts as past the end too.
    if (static_cast<unsigned>(c) >= static_cast<unsigned>(DOT_COUNT - 1)) return;
    const float next = static_cast<float>(c + 1) * p;
    const float limit = maxScroll();
    // The last step is shortened to the end of the list: with a limit of 800 a next stop of 900
    // becomes 800. A list narrower than its view goes to 0.
    scrollTo(next < limit ? -next : -std::max(limit, 0.f));
}

// Brings a partly hidden entry into view by one arrow step. The node may be the entry itself or a
// button on it, since both carry the id as tag. In a view 960 wide at position 0, an entry ending
// at 1250 steps right; at position 400, one starting at 320 steps left. While the tutorial is
// locked, the arrows ignore the call.
void _FightPreparationLayer::clickOnScrollItem(eng::Node* node) {
    if (!node || !scrollView) return;
    eng::Node* entry = scrollView->getContainer()->getChildByTag(node->getTag());
    if (!entry) return;
    const float off = std::fabs(scrollView->getContentOffset().x);
    const eng::Rect box = entry->getBoundingBox();
    if (off + scrollView->getViewSize().width < box.getMaxX()) {
        rightArrowClicked(nullptr);
    } else if (off > box.getMinX()) {
        leftArrowClicked(nullptr);
    }
}

void _FightPreparationLayer::scrollViewDidScroll(eng::ScrollView*) {
    // The dots stay as they are while the tutorial holds the screen, even if the list moves under
    // it.
    if (!tutorial.isLocked()) changeDotPointer();
}

void _FightPreparationLayer::scrollViewDidZoom(eng::ScrollView*) {}

// --- weapons ----------------------------------------------------------------------------------------

void _FightPreparationLayer::selectWeaponBtnClicked(eng::Ref* sender) {
    if (!tutorial.allowsWeaponSelection()) return;
    if (Common::claimOneTimeFlag(ProfileKeys::IS_WEAPON_SELECT)) {
        Common::logFlurryEventWithParameters("select_gun", "select_gun", "DEMO_SELECT_GUN");
    }
    auto* button = dynamic_cast<eng::Node*>(sender);
    clickOnScrollItem(button);
    const int id = tagOf(sender);
    const std::vector<int> selected = parseList(profile().getStringForKey(ProfileKeys::SELECTED_WEAPONS));
    // The button works as a switch. This is checked before the limit, so a full selection can
    // still give up a weapon.
    if (std::find(selected.begin(), selected.end(), id) != selected.end()) {
        deselectSelectedWeapon(id);
        return;
    }
    if (selected.size() >= MAX_SELECTED_WEAPONS) {
        eng::messageBox("You already own " + std::to_string(MAX_SELECTED_WEAPONS) + " weapons", "ALERT");
        return;
    }
    addWeaponToSelection(id);
}

// Appends the id to the stored list: "1" and 3 become "1,3". It checks neither for duplicates nor
// for the limit, so the caller must. The entry is missing while another tab is open, but the
// selection is saved all the same.
void _FightPreparationLayer::addWeaponToSelection(int identifier) {
    if (auto* entry = dynamic_cast<WeaponScrollItem*>(findEntry(identifier))) entry->setSelectedLook(true);
    const std::string list = profile().getStringForKey(ProfileKeys::SELECTED_WEAPONS);
    profile().setStringForKey(ProfileKeys::SELECTED_WEAPONS,
                              list.empty() ? std::to_string(identifier) : list + "," + std::to_string(identifier));
    profile().flush();
    showSelectedWeapons();
}

void _FightPreparationLayer::deselectSelectedWeapon(int identifier) {
    // The default weapon stays selected whatever is tapped, so the stored list does not lose it
    // through this method.
    if (identifier == WeaponTable::DEFAULT_WEAPON) return;
    std::vector<int> kept;
    for (int id : parseList(profile().getStringForKey(ProfileKeys::SELECTED_WEAPONS))) {
        // Every occurrence of the id is dropped, and the rest keep their order: "1,3,2" without 3
        // becomes "1,2".
        if (id != identifier) kept.push_back(id);
    }
    profile().setStringForKey(ProfileKeys::SELECTED_WEAPONS, joinList(kept));
    profile().flush();
    if (openTab == Tab::Weapons) {
        if (auto* entry = dynamic_cast<WeaponScrollItem*>(findEntry(identifier))) entry->setSelectedLook(false);
    }
    showSelectedWeapons();
}

void _FightPreparationLayer::showSelectedWeapons() {
    if (!selectedWeaponsStrip) return;
    // The icons are rebuilt from the stored list each time, which also destroys the icon whose tap
    // led here.
    selectedWeaponsStrip->removeAllChildren();
    const eng::Size ss = selectedWeaponsStrip->getContentSize();
    eng::RefPtr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition(eng::Vec2(0.f, 0.f));
    int i = 0;
    for (int id : parseList(profile().getStringForKey(ProfileKeys::SELECTED_WEAPONS))) {
        const std::string image = std::string(WeaponTable::name(id)) + "_bag_icon.png";
        auto icon = CustomMenuItemImage::create(image, image, true, this, [this](eng::Ref* s) { weaponIconClicked(s); });
        icon->setTag(id);
        // The place follows the order in the list and not the weapon's id: the first three icons
        // sit at 0.17, 0.495 and 0.82 of the strip's width.
        icon->setPosition(eng::Vec2((0.17f + 0.325f * static_cast<float>(i)) * ss.width, ss.height / 2.f));
        menu->addChild(icon);
        ++i;
    }
    selectedWeaponsStrip->addChild(menu);
}

void _FightPreparationLayer::weaponIconClicked(eng::Ref* sender) {
    if (!tutorial.allowsWeaponSelection()) return;
    // The tag is read before the call because the redraw inside it removes the tapped icon; the
    // sender must not be used after this line.
    deselectSelectedWeapon(tagOf(sender));
    if (Common::claimOneTimeFlag(ProfileKeys::IS_WEAPON_UNSELECT)) tutorial.onFirstWeaponUnselected();
}

void _FightPreparationLayer::buyWeaponAmmoBtnClicked(eng::Ref* sender) {
    if (!tutorial.allowsAmmo()) return;
    clickOnScrollItem(dynamic_cast<eng::Node*>(sender));
    if (Common::claimOneTimeFlag(ProfileKeys::IS_BUY_AMMO_POP_UP_SHOWN)) tutorial.removeSprites();
    // One shop at a time: a second press while one is open would stack them.
    if (getChildByTag(BUY_AMMO_TAG)) return;
    // The shop is opened for the weapon whose id the tapped button carries as its tag.
    eng::RefPtr<BuyAmmoLayer> popup = BuyAmmoLayer::createLayer(tagOf(sender));
    if (!popup) return;
    addChild(popup, BUY_AMMO_Z, BUY_AMMO_TAG);
}

// --- commandos ----------------------------------------------------------------------------------------

void _FightPreparationLayer::selectHeroBtnClicked(eng::Ref* sender) {
    clickOnScrollItem(dynamic_cast<eng::Node*>(sender));
    const int id = tagOf(sender);
    // 101 stands in when no commando has been stored yet. Choosing the current one again writes
    // and redraws nothing.
    if (profile().getIntegerForKey(ProfileKeys::SELECTED_HERO, 101) == id) return;
    profile().setIntegerForKey(ProfileKeys::SELECTED_HERO, id);
    profile().flush();
    showSelectedHeroIcon();
}

// Redraws the chosen commando from the profile, both as the icon on the upper panel and as the
// marks on the entries. The default of 101 must match the one in selectHeroBtnClicked(), or the
// screen would show one commando and compare against another.
void _FightPreparationLayer::showSelectedHeroIcon() {
    if (selectedHeroIcon) {
        selectedHeroIcon->removeFromParent();
        selectedHeroIcon = nullptr;
    }
    const int selected = profile().getIntegerForKey(ProfileKeys::SELECTED_HERO, 101);
    // The entries exist only while their tab is open; on other tabs just the icon is replaced.
    if (openTab == Tab::Commandos) {
        for (int id = ProfileKeys::FIRST_HERO; id <= ProfileKeys::LAST_HERO; ++id) {
            if (auto* entry = dynamic_cast<HeroesScrollItem*>(findEntry(id))) entry->showSelection(selected);
        }
    }
    eng::RefPtr<eng::Sprite> icon = eng::Sprite::create(std::string(HeroTable::bagName(selected)) + "_bag_icon.png");
    const float stripHeight = selectedWeaponsStrip ? selectedWeaponsStrip->getContentSize().height : 0.f;
    icon->setPosition(eng::Vec2(0.743f * upperPanel->getContentSize().width, stripHeight / 2.f));
    icon->setTag(selected);
    upperPanel->addChild(icon, SELECTED_HERO_ICON_Z);
    selectedHeroIcon = icon.get();
}

// --- power-ups ------------------------------------------------------------------------------------------

void _FightPreparationLayer::selectDefenceBtnClicked(eng::Ref* sender) {
    clickOnScrollItem(dynamic_cast<eng::Node*>(sender));
    const int id = tagOf(sender);
    const PowerUpInfo* item = PowerUpCatalogue::find(id);
    if (!item) return;
    const int gems = profile().getIntegerForKey(ProfileKeys::GEMS_SCORE);
    // Having exactly the price is enough: with a price of 10, a balance of 10 buys and 9 only gets
    // the arrow pointing at the gems.
    if (gems < item->priceGems) {
        showArrowIndicatorOnGems();
        return;
    }
    const std::string countKey = ProfileKeys::defenceCount(id);
    // A count at its limit cannot take another unit, so nothing is charged for one.
    if (profile().getIntegerForKey(countKey) == INT32_MAX) return;
    // Declared outside the transaction so that the new total can leave it and go straight to the
    // entry's label.
    int count = 0;
    // Gems and the unit in one write: a kill between them gives neither.
    profile().transaction([&] {
        Common::addToIntegerKeySaturating(ProfileKeys::GEMS_SCORE, -int64_t{item->priceGems});
        count = Common::addToIntegerKeySaturating(countKey, 1);
    });
    if (auto* entry = dynamic_cast<DefenceScrollItem*>(findEntry(id))) entry->setCount(count);
    Common::logFlurryEventWithParameters("PURCHASE_POWER_UPS", std::string("POWER_UP_") + item->name,
                                         "POWER_UPS_ANALYTICS");
}

// --- balances and feedback ----------------------------------------------------------------------------

void _FightPreparationLayer::updateGoldGemsAndOtherItemsCount() {
    goldLabel->setString(Common::getTripleDigitStringForValue(profile().getIntegerForKey(ProfileKeys::GOLD_SCORE)));
    gemsLabel->setString(Common::getTripleDigitStringForValue(profile().getIntegerForKey(ProfileKeys::GEMS_SCORE)));
    // Ammunition counts appear only on the weapons tab, so on the others the lookups would find no
    // weapon entry.
    if (openTab != Tab::Weapons) return;
    for (const WeaponInfo& weapon : WeaponTable::ROWS) {
        if (auto* entry = dynamic_cast<WeaponScrollItem*>(findEntry(weapon.id))) {
            entry->setAmmoCount(profile().getIntegerForKey(ProfileKeys::weaponAmmoCount(weapon.id)));
        }
    }
}

void _FightPreparationLayer::showInsufficientBalanceMessage(const eng::Vec2& point, eng::Node* node) {
    if (!node) return;
    eng::RefPtr<eng::Sprite> marker = eng::Sprite::create("insufficient_balance.png");
    marker->setScale(0.9f);
    marker->setAnchorPoint(eng::Vec2(0.f, 0.5f));
    // The point is in the node's own coordinates, as the marker becomes its child and scrolls
    // along with it.
    marker->setPosition(point);
    node->addChild(marker, ARROW_INDICATOR_Z);
    marker->runAction(eng::Sequence::create({eng::FadeOut::create(2.5f).get(), eng::RemoveSelf::create().get()}));
}

void _FightPreparationLayer::showArrowIndicatorOnGold() { showArrowIndicatorOn(goldLabel); }
void _FightPreparationLayer::showArrowIndicatorOnGems() { showArrowIndicatorOn(gemsLabel); }

void _FightPreparationLayer::showArrowIndicatorOn(eng::Label* label) {
    if (!label) return;
    eng::RefPtr<eng::Sprite> arrow = eng::Sprite::create("arrow_indicator.png");
    arrow->setScale(0.8f);
    // The anchor lies a fifth of the arrow's width beyond its right edge. The arrow turns and
    // shrinks about that point and keeps a gap to it: 16 for a picture 100 wide at a scale of 0.8.
    arrow->setAnchorPoint(eng::Vec2(1.2f, 0.5f));
    arrow->setRotation(-60.f);
    const eng::Rect box = label->getBoundingBox();
    arrow->setNote("aims", label->getName());
    // Aimed nearer the middle of the balance than its left third: the digits are centred in
    // a box wider than they are, so a third of the way in the arrow would graze the first one.
    arrow->setPosition(eng::Vec2(box.getMinX() + 0.4f * box.size.width, box.getMinY() + 0.5f * box.size.height));
    upperPanel->addChild(arrow, ARROW_INDICATOR_Z);
    // One beat shrinks the arrow to 0.5 and brings it back to the 0.8 it starts with, so repeats
    // join without a jump. Three beats of 1.2 seconds and the fade of 1 second make 4.6 seconds
    // before it removes itself.
    auto beat = eng::Sequence::create({eng::EaseOut::create(eng::ScaleTo::create(0.6f, 0.5f).get(), 0.7f).get(),
                                       eng::EaseIn::create(eng::ScaleTo::create(0.6f, 0.8f).get(), 0.7f).get()});
    arrow->runAction(eng::Sequence::create({eng::Repeat::create(beat.get(), 3).get(), eng::FadeOut::create(1.f).get(),
                                            eng::RemoveSelf::create().get()}));
}

// --- leaving ----------------------------------------------------------------------------------------------

void _FightPreparationLayer::startButtonClicked(eng::Ref*) {
    if (!tutorial.allowsStart()) return;
    Common::playEffectSound(Common::BUTTON_SOUND);
    const int64_t now = Common::getElapsedTime();
    const bool day = DayNightClock::decide(now, eng::Clock::getInstance().localTime());
    // Day or night is settled and written out before the battle scene is created, so that scene
    // can read it from the profile while it is being built.
    profile().setIntegerForKey(ProfileKeys::IS_DAY_OR_NIGHT, day ? 1 : 0);
    profile().flush();
    if (Common::claimOneTimeFlag(ProfileKeys::IS_FISRT_TIME_START_CLICK)) {
        Common::logFlurryEventWithParameters("first_time_start", "first_time_start", "DEMO_START_NEW_LEVEL");
    }
    Common::hasComeFromLevelToPreparation = false;
    // When no scene comes back for the name, the player stays on this screen.
    if (eng::RefPtr<eng::Scene> battle = eng::SceneRegistry::create("battle")) {
        eng::Director::getInstance().replaceScene(battle);
    }
}

void _FightPreparationLayer::backButtonClicked(eng::Ref*) {
    // Leaving is barred while the tutorial is locked, which covers the back key too, as
    // onKeyBackClicked() ends here.
    if (tutorial.isLocked()) return;
    Common::playEffectSound(Common::BUTTON_SOUND);
    Common::hasComeFromLevelToPreparation = false;
    if (eng::RefPtr<eng::Scene> map = eng::SceneRegistry::create("map")) eng::Director::getInstance().replaceScene(map);
}

// An open ammunition shop takes the back key first and is closed through its own back handler;
// only without one does the key leave the screen.
void _FightPreparationLayer::onKeyBackClicked() {
    auto* popup = dynamic_cast<BuyAmmoLayer*>(getChildByTag(BUY_AMMO_TAG));
    if (BuyAmmoLayer::IS_BUY_AMMO_LAYER_OPEN && popup) {
        popup->clickOnBackMenuItem(nullptr);
        return;
    }
    backButtonClicked(nullptr);
}
