/*
 * Sells rounds for one weapon in a popup over the armoury, taking gold from the profile and
 * showing the new count as it climbs. A first tap on a pack selects it and a second tap buys it;
 * buyPack checks gold and the count's limit before it writes both values together. The nodes of a
 * pack are found again by a tag made of a base plus the pack number, 1 to 3. The balances are
 * polled from the profile, while the ammunition label trails behind the stored count until its
 * tick catches up. Remarks of the talking person wait until the paper has slid into place.
 */
#include "armoury/BuyAmmoLayer.h"

#include <algorithm>
#include <cstdint>

#include "actors/WeaponTable.h"
#include "common/Common.h"
#include "common/CustomMenuItemImage.h"
#include "common/HeroTable.h"
#include "common/ProfileKeys.h"
#include "eng/Actions.h"
#include "eng/Log.h"
#include "eng/Director.h"
#include "eng/Label.h"
#include "eng/Menu.h"
#include "eng/Settings.h"
#include "eng/Skeleton.h"
#include "eng/Sprite.h"
#include "eng/Touch.h"

// Static, so it can be read without a pointer to the popup.
bool BuyAmmoLayer::IS_BUY_AMMO_LAYER_OPEN = false;

namespace {
constexpr const char* AMMO_TICK_KEY = "updateAmmoCount";
constexpr int PULSE_ACTION_TAG = 7100;
// Beyond this distance the shown count jumps to within it, then climbs two at a time.
constexpr int COUNT_UP_WINDOW = 30;
constexpr int COUNT_UP_STEP = 2;
const eng::Color3B GOLD_COLOUR{250, 180, 0};
// The gold counter's name, for the arrow that points at it when gold runs short.
constexpr const char* GOLD_LABEL_NAME = "ammoShopGold";

eng::Settings& profile() { return eng::Settings::getInstance(); }

// Shrinks a label, never grows it, until its text fits the room its picture leaves for it.
void fitInto(eng::Label& label, float width, float height) {
    const eng::Size size = label.getContentSize();
    // An empty text has no width, and the divisions below need one.
    if (size.width <= 0.f || size.height <= 0.f) return;
    // A 200 x 40 label with room for 100 x 30 takes the smallest of 1, 0.5 and 0.75, so it is
    // halved.
    label.setScale(std::min({1.f, width / size.width, height / size.height}));
}

int tagOf(eng::Ref* sender) {
    // The cast gives null for a null sender as well as for one that is not a node, and both end in
    // INVALID_TAG.
    auto* node = dynamic_cast<eng::Node*>(sender);
    return node ? node->getTag() : eng::Node::INVALID_TAG;
}
}  // namespace

eng::RefPtr<BuyAmmoLayer> BuyAmmoLayer::createLayer(int weaponId) { return eng::makeInit<BuyAmmoLayer>(weaponId); }

// The presenter holds a callback that captures this popup, so it is cut off here too, for a popup
// destroyed without its back button being used.
BuyAmmoLayer::~BuyAmmoLayer() { presenter.detach(); }

bool BuyAmmoLayer::init(int id) {
    // Fully transparent: the layer is there to hold the children and take the touches, and the
    // background picture does the covering.
    if (!eng::ColorLayer::initWithColor(eng::Color4B(0, 0, 0, 0))) return false;
    visible = eng::Director::getInstance().getVisibleSize();
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(eng::TouchDispatcher::MENU_PRIORITY);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // The layout reads weaponId and shownAmmoCount, so they are set before it runs.
    initializeComponents(id);
    createAndPlaceComponents();
    schedule([this](float) { updateGoldGems(); }, 0.5f, "updateGoldGems");
    return true;
}

// Claiming the touch, together with swallowing, keeps it from reaching listeners of lower priority
// behind the popup.
bool BuyAmmoLayer::onTouchBegan(eng::Touch*) { return true; }

// The armoury's back key reads the flag: it holds exactly while the popup is on screen.
void BuyAmmoLayer::onEnter() {
    eng::ColorLayer::onEnter();
    IS_BUY_AMMO_LAYER_OPEN = true;
}

void BuyAmmoLayer::onExit() {
    IS_BUY_AMMO_LAYER_OPEN = false;
    eng::ColorLayer::onExit();
}

void BuyAmmoLayer::initializeComponents(int id) {
    weaponId = id;
    // Starts at the stored count, so the label does not climb when the popup opens; it falls
    // behind after a purchase.
    shownAmmoCount = profile().getIntegerForKey(ProfileKeys::weaponAmmoCount(id));
}

// --- layout ---------------------------------------------------------------------------------

void BuyAmmoLayer::createAndPlaceComponents() {
    eng::RefPtr<eng::Sprite> bg = eng::Sprite::create("items_selection_screen_bg.jpg");
    bg->setPosition(eng::Vec2(0.5f * visible.width, 0.5f * visible.height));
    // Scaled by height alone, so the picture fills the screen from top to bottom and its width
    // follows its shape.
    bg->setScale(visible.height / bg->getContentSize().height);
    addChild(bg);
    background = bg.get();

    eng::RefPtr<eng::Sprite> panel = eng::Sprite::create("items_selection_bg.png");
    panel->setPosition(eng::Vec2(0.5f * visible.width, 0.5f * visible.height));
    // The panel takes 48% of the visible height. Its children are laid out in its own unscaled
    // units and shrink or grow with it.
    panel->setScale(0.48f * visible.height / panel->getContentSize().height);
    addChild(panel, 1);
    itemsPanel = panel.get();

    addAmmoFrame();
    eng::RefPtr<eng::Menu> packs = eng::Menu::create();
    packs->setPosition(eng::Vec2(0.f, 0.f));
    // The tag is how addPack and getBuyButton reach this menu, so it has to be in place before the
    // first pack is added.
    itemsPanel->addChild(packs, 1, PACKS_MENU_TAG);
    float x = 0.03f * itemsPanel->getContentSize().width;
    // addPack moves x on to the next pack's left edge, so the packs have to be added in order.
    for (int pack = 1; pack <= 3; ++pack) addPack(pack, x);
    bringTalkingPersonIn();
    addBackButton();
    addUpperPanel();
}

void BuyAmmoLayer::addAmmoFrame() {
    const eng::Size ps = itemsPanel->getContentSize();
    eng::RefPtr<eng::Sprite> frame = eng::Sprite::create("ammo_name_frame.png");
    const eng::Size fs = frame->getContentSize();
    // The frame's foot lies at 0.97 of the panel's height and its z is -1, so its lowest strip is
    // tucked behind the panel.
    frame->setPosition(eng::Vec2(0.02f * ps.width + fs.width / 2.f, 0.97f * ps.height + fs.height / 2.f));
    itemsPanel->addChild(frame, -1);
    eng::RefPtr<eng::Label> count =
        eng::Label::createWithTTF(std::to_string(shownAmmoCount), Common::FONT_NAME, 0.35f * fs.height,
                                  eng::Size(0.35f * fs.width, 0.8f * fs.height), eng::TextHAlignment::Center,
                                  eng::TextVAlignment::Center);
    count->setColor(GOLD_COLOUR);
    count->setPosition(eng::Vec2(0.74f * fs.width, 0.5f * fs.height));
    frame->addChild(count);
    ammoCountLabel = count.get();
    // The number alone does not say whose ammunition it is: the weapon's name stands before
    // it, in the frame's free left part.
    eng::RefPtr<eng::Label> name =
        eng::Label::createWithTTF(WeaponTable::get(weaponId).displayName, Common::FONT_NAME, 0.35f * fs.height);
    name->setPosition(eng::Vec2(0.3f * fs.width, 0.5f * fs.height));
    // Centred at 0.3 with a room of 0.48, the name ends at 0.54 of the frame at the latest, short
    // of the count's box, which begins at 0.565.
    fitInto(*name, 0.48f * fs.width, 0.8f * fs.height);
    frame->addChild(name);
}

void BuyAmmoLayer::addPack(int pack, float& x) {
    const WeaponInfo& weapon = WeaponTable::get(weaponId);
    // Packs are numbered from 1 in tags and picture names, but from 0 in the weapon's table.
    const AmmoPack& figures = weapon.packs[static_cast<size_t>(pack - 1)];
    const eng::Size ps = itemsPanel->getContentSize();
    const float fontUnit = visible.height / 700.f;

    eng::RefPtr<eng::Sprite> plate = eng::Sprite::create("ammo_gold_bg.png");
    const eng::Size plateSize = plate->getContentSize();
    plate->setPosition(eng::Vec2(x + 0.6f * plateSize.width, 0.87f * ps.height));
    itemsPanel->addChild(plate);
    eng::RefPtr<eng::Label> price =
        eng::Label::createWithTTF(std::to_string(figures.price) + " Gold", Common::FONT_NAME, fontUnit * 25.f);
    price->setColor(GOLD_COLOUR);
    price->setPosition(eng::Vec2(0.6f * plateSize.width, 0.5f * plateSize.height));
    // The plate's coin takes its left end: the price keeps to the rest, about its centre.
    const float priceRoom =
        2.f * std::min(0.6f * plateSize.width - 0.85f * plateSize.height, 0.4f * plateSize.width - 0.1f * plateSize.height);
    fitInto(*price, priceRoom, 0.9f * plateSize.height);
    plate->addChild(price);

    eng::RefPtr<eng::Sprite> frame = eng::Sprite::create("ammo_frame.png");
    const eng::Size fs = frame->getContentSize();
    frame->setPosition(eng::Vec2(x + fs.width / 2.f, 0.5f * ps.height));
    itemsPanel->addChild(frame, 0, PACK_FRAME_TAG + pack);
    eng::RefPtr<eng::Sprite> picture =
        eng::Sprite::create(std::string(weapon.name) + "_ammo_" + std::to_string(pack) + ".png");
    picture->setPosition(eng::Vec2(fs.width / 2.f, fs.height / 2.f));
    // Behind the frame, so the frame's border covers the picture's edges.
    frame->addChild(picture, -1);
    eng::RefPtr<eng::Label> quantity = eng::Label::createWithTTF(
        std::to_string(figures.quantity) + " " + weapon.displayName, Common::FONT_NAME, fontUnit * 30.f);
    quantity->setColor(GOLD_COLOUR);
    quantity->setPosition(eng::Vec2(0.6f * fs.width, 0.12f * fs.height));
    // The frame's band at its foot holds the text; the font grows with the screen faster
    // than the panel does, so a long name on a tall screen shrinks to the band.
    fitInto(*quantity, 0.7f * fs.width, 0.16f * fs.height);
    frame->addChild(quantity);

    eng::RefPtr<eng::Sprite> selection = eng::Sprite::create("ammo_selected_frame.png");
    selection->setPosition(frame->getPosition());
    // Switched by visibility in selectPack, unlike the red frame below, which starts at opacity 0
    // because a blink fades it in and out.
    selection->setVisible(false);
    itemsPanel->addChild(selection, 0, SELECTION_FRAME_TAG + pack);
    eng::RefPtr<eng::Sprite> red = eng::Sprite::create("ammo_selected_frame_red.png");
    red->setPosition(frame->getPosition());
    red->setOpacity(0);
    itemsPanel->addChild(red, 0, RED_FRAME_TAG + pack);

    auto buy = CustomMenuItemImage::create("ammo_buy_gray_button.png", "confirm_button.png", false, this,
                                           [this](eng::Ref* s) { clickOnBuyMenuItemImage(s); });
    buy->setPressAnimationEnabled(false);
    // buyPack works out the pack from this tag alone.
    buy->setTag(BUY_BUTTON_TAG + pack);
    // The whole pack answers the press, not just the button; the button's picture stays at
    // the foot of the enlarged area, where the red overlay below lies on it.
    buy->setContentSize(eng::Size(fs.width, fs.height + buy->getContentSize().height));
    buy->setPosition(eng::Vec2(x + fs.width / 2.f, 0.42f * ps.height));
    itemsPanel->getChildByTag(PACKS_MENU_TAG)->addChild(buy);

    eng::RefPtr<eng::Sprite> overlay = eng::Sprite::create("confirm_button_red.png");
    overlay->setAnchorPoint(eng::Vec2(0.f, 0.f));
    // Anchored at its lower left corner and placed at the foot of the enlarged area. It reads the
    // button's height after the resize above, so the two must keep this order.
    overlay->setPosition(eng::Vec2(x, 0.42f * ps.height - buy->getContentSize().height / 2.f));
    overlay->setOpacity(0);
    itemsPanel->addChild(overlay, 2, RED_OVERLAY_TAG + pack);

    // Advances by the picture's width, not the frame's, plus a gap of 1% of the panel.
    x += picture->getContentSize().width + 0.01f * ps.width;
}

void BuyAmmoLayer::addBackButton() {
    const eng::Size ps = itemsPanel->getContentSize();
    eng::RefPtr<eng::Sprite> plate = eng::Sprite::create("start_back_bg.png");
    // The plate's top edge lies at 0.05 of the panel's height and its z is -1, so it hangs out
    // from behind the panel's foot.
    plate->setPosition(eng::Vec2(0.86f * ps.width, 0.05f * ps.height - plate->getContentSize().height / 2.f));
    itemsPanel->addChild(plate, -1);
    backPlate = plate.get();
    auto back = CustomMenuItemImage::create("back_btn.png", "back_btn_pressed.png", true, this,
                                            [this](eng::Ref* s) { clickOnBackMenuItem(s); });
    back->setPressAnimationEnabled(false);
    const eng::Size bs = plate->getContentSize();
    back->setPosition(eng::Vec2(bs.width / 2.f, bs.height / 2.f));
    eng::RefPtr<eng::Menu> menu = eng::Menu::create({back.get()});
    menu->setPosition(eng::Vec2(0.f, 0.f));
    plate->addChild(menu);
    backButton = back.get();
}

void BuyAmmoLayer::addUpperPanel() {
    const eng::Size ps = itemsPanel->getContentSize();
    eng::RefPtr<eng::Sprite> panel = eng::Sprite::create("upper_panel_bag_bg.png");
    panel->setPosition(eng::Vec2(0.5f * ps.width, 1.39f * ps.height));
    // Scaled to the same width as the items panel, whose child it is; the labels and icons inside
    // use its unscaled size.
    panel->setScale(ps.width / panel->getContentSize().width);
    itemsPanel->addChild(panel);
    upperPanel = panel.get();
    const eng::Size us = panel->getContentSize();
    // Reads the balance under the key and returns the label, which the upper panel keeps as its
    // child. updateGoldGems later rewrites both labels from the same keys.
    auto makeBalance = [&](float fx, const char* key) {
        eng::RefPtr<eng::Label> label = eng::Label::createWithTTF(
            Common::getTripleDigitStringForValue(profile().getIntegerForKey(key)), Common::FONT_NAME, 0.3f * us.height,
            eng::Size(0.13f * us.width, 0.5f * us.height), eng::TextHAlignment::Center, eng::TextVAlignment::Center);
        label->setColor(eng::Color3B::WHITE);
        label->setPosition(eng::Vec2(fx * us.width, 0.27f * us.height));
        upperPanel->addChild(label);
        return label.get();
    };
    goldLabel = makeBalance(0.1f, ProfileKeys::GOLD_SCORE);
    goldLabel->setName(GOLD_LABEL_NAME);
    gemsLabel = makeBalance(0.23f, ProfileKeys::GEMS_SCORE);

    eng::RefPtr<eng::ColorLayer> strip = eng::ColorLayer::create(eng::Color4B(255, 0, 0, 0), 0.38f * us.width, us.height);
    // A layer of this kind ignores its anchor when it is placed, so this has to be turned off for
    // the position to mean its centre.
    strip->ignoreAnchorPointForPosition(false);
    strip->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    strip->setPosition(eng::Vec2(0.485f * us.width, 0.5f * us.height));
    upperPanel->addChild(strip);
    selectedWeaponsStrip = strip.get();
    // Both calls read the strip's size, so they come after selectedWeaponsStrip is set.
    showSelectedWeapons();
    showSelectedHeroIcon();
}

void BuyAmmoLayer::showSelectedWeapons() {
    // Clearing first lets the strip be filled again without doubling its icons.
    selectedWeaponsStrip->removeAllChildren();
    const eng::Size ss = selectedWeaponsStrip->getContentSize();
    eng::RefPtr<eng::Menu> menu = eng::Menu::create();
    menu->setPosition(eng::Vec2(0.f, 0.f));
    // The icons here only show the selection; the screen behind changes it.
    menu->setEnabled(false);
    int i = 0;
    for (const std::string& piece : Common::splitString(profile().getStringForKey(ProfileKeys::SELECTED_WEAPONS), ',')) {
        // An empty piece is skipped without using up a place, so stray commas leave no gap and an
        // empty selection shows no icons.
        if (piece.empty()) continue;
        const int id = std::atoi(piece.c_str());
        const std::string image = std::string(WeaponTable::name(id)) + "_bag_icon.png";
        auto icon = CustomMenuItemImage::create(image, image, true, nullptr, nullptr);
        icon->setTag(id);
        // The places fall at 0.17, 0.495 and 0.82 of the strip's width, enough for three weapons.
        icon->setPosition(eng::Vec2((0.17f + 0.325f * static_cast<float>(i)) * ss.width, 0.5f * ss.height));
        menu->addChild(icon);
        ++i;
    }
    selectedWeaponsStrip->addChild(menu);
}

void BuyAmmoLayer::showSelectedHeroIcon() {
    const int hero = profile().getIntegerForKey(ProfileKeys::SELECTED_HERO, HeroTable::DEFAULT_HERO);
    eng::RefPtr<eng::Sprite> icon = eng::Sprite::create(std::string(HeroTable::bagName(hero)) + "_bag_icon.png");
    icon->setPosition(
        eng::Vec2(0.743f * upperPanel->getContentSize().width, 0.5f * selectedWeaponsStrip->getContentSize().height));
    // The icon's tag is the hero's number.
    upperPanel->addChild(icon, 0, hero);
    heroIcon = icon.get();
}

void BuyAmmoLayer::updateGoldGems() {
    // The profile is the source, not a sum kept here, so gold spent in buyPack shows at the next
    // poll, half a second later at most.
    goldLabel->setString(Common::getTripleDigitStringForValue(profile().getIntegerForKey(ProfileKeys::GOLD_SCORE)));
    gemsLabel->setString(Common::getTripleDigitStringForValue(profile().getIntegerForKey(ProfileKeys::GEMS_SCORE)));
}

// --- buying ------------------------------------------------------------------------------------

CustomMenuItemImage* BuyAmmoLayer::getBuyButton(int pack) const {
    // Before the layout is built there is no panel, and the answer is null; selectPack tests for
    // that.
    eng::Node* menu = itemsPanel ? itemsPanel->getChildByTag(PACKS_MENU_TAG) : nullptr;
    return menu ? dynamic_cast<CustomMenuItemImage*>(menu->getChildByTag(BUY_BUTTON_TAG + pack)) : nullptr;
}

void BuyAmmoLayer::clickOnBuyMenuItemImage(eng::Ref* sender) {
    const int tag = tagOf(sender);
    // Lets through tags for packs 1 to 3, which keeps the index that buyPack derives within the
    // three packs.
    if (tag < BUY_BUTTON_TAG + 1 || tag > BUY_BUTTON_TAG + 3) return;
    // A tap on another pack moves the selection and buys nothing; gold is spent when the pack
    // already selected is tapped again.
    if (tag != selectedTag) {
        selectPack(tag);
        return;
    }
    buyPack(dynamic_cast<CustomMenuItemImage*>(sender));
}

void BuyAmmoLayer::selectPack(int tag) {
    selectedTag = tag;
    // Goes over all three packs, so the same pass that marks the new one clears the old one.
    for (int pack = 1; pack <= 3; ++pack) {
        const bool chosen = BUY_BUTTON_TAG + pack == tag;
        if (CustomMenuItemImage* button = getBuyButton(pack)) button->setSelected(chosen);
        if (eng::Node* frame = itemsPanel->getChildByTag(SELECTION_FRAME_TAG + pack)) frame->setVisible(chosen);
    }
}

void BuyAmmoLayer::buyPack(CustomMenuItemImage* button) {
    // Both refusals below return before the selection is cleared, so the pack stays chosen and one
    // more tap tries again.
    if (!button) return;
    const int tag = button->getTag();
    const AmmoPack& pack = WeaponTable::get(weaponId).packs[static_cast<size_t>(tag - BUY_BUTTON_TAG - 1)];
    const int gold = profile().getIntegerForKey(ProfileKeys::GOLD_SCORE);
    const eng::Size bs = button->getContentSize();
    // The packs' menu sits at the panel's origin, so a point taken from the button is also right
    // for a marker added to the panel.
    const eng::Vec2 point(button->getPositionX() + 0.05f * bs.width, button->getPositionY() - 0.4f * bs.height);
    // Gold equal to the price is enough: 500 gold buys a pack of 500 and leaves 0.
    if (gold < pack.price) {
        startTalkingAnimation(NO_GOLD_TEXT);
        showArrowIndicatorOnGold();
        showInsufficientBalanceMessage(point);
        // The offsets added to the tag here, and the 300 taken off further down, depend on the
        // distances between the tag bases, so a change to a base must be carried over here. A tag
        // with no node is ignored by showBlinkAnimation.
        showBlinkAnimation(itemsPanel->getChildByTag(tag + 100), 0.1f, 6);
        showBlinkAnimation(itemsPanel->getChildByTag(tag + 200), 0.1f, 6);
        return;
    }
    // A pack that does not fit below the 32-bit limit is not sold: charging its whole price
    // for the rounds that fit would take gold for nothing (the power-ups refuse alike).
    const int owned = profile().getIntegerForKey(ProfileKeys::weaponAmmoCount(weaponId));
    // Added in 64 bits, as the sum itself could overflow: 2147483600 rounds and a pack of 50 make
    // 2147483650, above the limit of 2147483647, so the sale is refused.
    if (static_cast<int64_t>(owned) + pack.quantity > INT32_MAX) {
        eng::log("Ammo: %d rounds of weapon %d; a pack of %d does not fit", owned, weaponId, pack.quantity);
        return;
    }
    // Our store keeps every write, so no flush.
    // Gold and ammunition in one write: a kill between them gives neither.
    profile().transaction([&] {
        Common::addToIntegerKeySaturating(ProfileKeys::GOLD_SCORE, -int64_t{pack.price});
        // The check above has made sure the rounds fit, so the saturating add does not cut them
        // short.
        Common::addToIntegerKeySaturating(ProfileKeys::weaponAmmoCount(weaponId), pack.quantity);
    });
    button->setSelected(false);
    if (eng::Node* frame = itemsPanel->getChildByTag(tag - 300)) frame->setVisible(false);
    // Zero matches none of the pack tags, so buying the same pack again takes two taps.
    selectedTag = 0;
    showBuySuccessMessage(point);
    startTalkingAnimation(BOUGHT_TEXT);
    // The tick reads the stored count afresh, so another pack bought during the climb just raises
    // the goal.
    schedule([this](float) { updateAmmoCount(); }, AMMO_COUNT_INTERVAL, AMMO_TICK_KEY);
}

int BuyAmmoLayer::nextShownAmmoCount(int shown, int stored) {
    // Also brings the label straight down if the stored count is below the shown one.
    if (shown >= stored) return stored;
    // Both are non-negative ammunition counts; the distance is taken in 64 bits anyway.
    const int64_t gap = static_cast<int64_t>(stored) - shown;
    // From 100 shown to 400 stored, the first step jumps to 370; fifteen steps of 2 then reach
    // 400. A large pack thus takes no longer to count up than one of 30 rounds, apart from the
    // jump.
    return gap <= COUNT_UP_WINDOW ? shown + COUNT_UP_STEP : stored - COUNT_UP_WINDOW;
}

void BuyAmmoLayer::updateAmmoCount() {
    const int stored = profile().getIntegerForKey(ProfileKeys::weaponAmmoCount(weaponId));
    // Tested before the step: the tick that reaches the goal leaves the schedule running, and the
    // next one ends it and writes the stored value.
    if (shownAmmoCount >= stored) unschedule(AMMO_TICK_KEY);
    shownAmmoCount = nextShownAmmoCount(shownAmmoCount, stored);
    ammoCountLabel->setString(std::to_string(shownAmmoCount));
    // The tick can come round sooner than the 0.3 second pulse ends, so a new pulse waits for the
    // last one instead of piling up on the label's scale.
    if (ammoCountLabel->getNumberOfRunningActions() == 0) {
        auto pulse = eng::Sequence::create({eng::ScaleTo::create(0.15f, 1.15f).get(), eng::ScaleTo::create(0.15f, 1.f).get()});
        pulse->setTag(PULSE_ACTION_TAG);
        ammoCountLabel->runAction(pulse);
    }
}

// --- messages and effects -------------------------------------------------------------------------

void BuyAmmoLayer::showFadingMarker(const std::string& image, const eng::Vec2& point, float scale) {
    eng::RefPtr<eng::Sprite> marker = eng::Sprite::create(image);
    // Anchored at the middle of its left side, so the marker extends to the right of the point.
    marker->setAnchorPoint(eng::Vec2(0.f, 0.5f));
    marker->setScale(scale);
    marker->setPosition(point);
    itemsPanel->addChild(marker, 10);
    // The marker fades for 2.5 seconds and then removes itself, so no pointer to it is kept.
    marker->runAction(eng::Sequence::create({eng::FadeOut::create(2.5f).get(), eng::RemoveSelf::create().get()}));
}

void BuyAmmoLayer::showInsufficientBalanceMessage(const eng::Vec2& point) {
    showFadingMarker("insufficient_balance.png", point, 0.9f);
}

void BuyAmmoLayer::showBuySuccessMessage(const eng::Vec2& point) { showFadingMarker("success.png", point, 1.15f); }

void BuyAmmoLayer::showBlinkAnimation(eng::Node* node, float period, int times) {
    if (!node) return;
    // Ends on the fade out, so a node that starts transparent, like the red frame and overlay, is
    // transparent again afterwards. Six blinks of 0.1 take 0.6 seconds.
    auto once = eng::Sequence::create({eng::FadeIn::create(period / 2.f).get(), eng::FadeOut::create(period / 2.f).get()});
    node->runAction(eng::Repeat::create(once.get(), static_cast<unsigned>(times)));
}

void BuyAmmoLayer::showArrowIndicatorOnGold() {
    eng::RefPtr<eng::Sprite> arrow = eng::Sprite::create("arrow_indicator.png");
    arrow->setScale(0.8f);
    // The pivot lies a fifth of the arrow's width beyond its right edge. Turning and beating
    // happen about that point, so the arrow keeps clear of the number: at scale 0.8, an arrow 100
    // wide stays 16 away.
    arrow->setAnchorPoint(eng::Vec2(1.2f, 0.5f));
    arrow->setRotation(-60.f);
    arrow->setNote("aims", GOLD_LABEL_NAME);
    const eng::Rect box = goldLabel->getBoundingBox();
    // Aims at a point 30% into the label's box and halfway up it.
    arrow->setPosition(eng::Vec2(box.getMinX() + 0.3f * box.size.width, box.getMinY() + 0.5f * box.size.height));
    upperPanel->addChild(arrow, 20000);
    auto beat = eng::Sequence::create({eng::EaseOut::create(eng::ScaleTo::create(0.6f, 0.5f).get(), 0.7f).get(),
                                       eng::EaseIn::create(eng::ScaleTo::create(0.6f, 0.8f).get(), 0.7f).get()});
    // Three beats of 1.2 seconds and a fade of one second: the arrow is gone after 4.6 seconds.
    arrow->runAction(eng::Sequence::create(
        {eng::Repeat::create(beat.get(), 3).get(), eng::FadeOut::create(1.f).get(), eng::RemoveSelf::create().get()}));
}

// --- closing ---------------------------------------------------------------------------------------

void BuyAmmoLayer::clickOnBackMenuItem(eng::Ref*) {
    // The event is logged when the one-time flag is claimed, so later uses of the button do not
    // report it.
    if (Common::claimOneTimeFlag(ProfileKeys::IS_BUY_AMMO_BACK_CLICK)) {
        Common::logFlurryEventWithParameters("back_from_buy_ammo", "back_from_buy_ammo", "DEMO_BACK_ON_BUY_AMMO");
    }
    IS_BUY_AMMO_LAYER_OPEN = false;
    // Detached before the popup leaves its parent, so the presenter does not call back into a
    // popup that is closing.
    presenter.detach();
    // Keeps this object alive until the end of the handler.
    eng::RefPtr<BuyAmmoLayer> self(this);
    removeFromParent();
}

// --- talking person ------------------------------------------------------------------------------------

void BuyAmmoLayer::bringTalkingPersonIn() {
    const int hero = profile().getIntegerForKey(ProfileKeys::SELECTED_HERO, HeroTable::DEFAULT_HERO);
    // The person is added to this layer, so the background's scaled box is used here; the paper is
    // the background's child and takes its unscaled size instead.
    const eng::Rect bg = background->getBoundingBox();
    const float scale = visible.height * 0.07f * TalkingPersonPresenter::scaleFactor(hero);
    // Slides in from below the screen's edge; the paper is brought when the presenter calls back.
    talkingPerson = presenter.bringTalkingPersonIn(
        this, 2, hero, scale, eng::Vec2(0.15f * bg.size.width, -0.5f * bg.size.height),
        eng::Vec2(0.15f * bg.size.width, -0.06f * bg.size.height), [this] { bringTypeWriterTextPaper(); });
}

void BuyAmmoLayer::bringTypeWriterTextPaper() {
    const eng::Size bs = background->getContentSize();
    eng::RefPtr<eng::Sprite> sheet = eng::Sprite::create("paper.png");
    const eng::Size ps = sheet->getContentSize();
    // Starts with its centre below the background's lower edge, and the move further down lifts it
    // to 0.6 of its own height.
    sheet->setPosition(eng::Vec2(0.5f * bs.width, -0.15f * bs.height));
    eng::RefPtr<eng::Label> label = eng::Label::createWithTTF("", Common::FONT_NAME, 0.14f * ps.height,
                                                              eng::Size(0.65f * ps.width, 0.7f * ps.height),
                                                              eng::TextHAlignment::Left, eng::TextVAlignment::Top);
    label->setColor(eng::Color3B::BLACK);
    label->setPosition(eng::Vec2(0.55f * ps.width, 0.5f * ps.height));
    sheet->addChild(label);
    background->addChild(sheet);
    paper = sheet.get();
    paperLabel = label.get();
    // The presenter has to know the label before the first remark is typed, which happens when the
    // slide ends.
    presenter.setPaperLabel(paperLabel);
    paper->runAction(eng::Sequence::create(
        {eng::MoveTo::create(TalkingPersonPresenter::SLIDE_SECONDS, eng::Vec2(0.5f * bs.width, 0.6f * ps.height)).get(),
         eng::CallFunc::create([this] {
             // A remark made while the paper was still on its way is the one to type.
             const std::string first = pendingRemark.empty() ? std::string(WELCOME_TEXT) : pendingRemark;
             pendingRemark.clear();
             // Set before the call below, which would otherwise store the remark as pending again
             // instead of typing it.
             paperInPlace = true;
             startTalkingAnimation(first);
         }).get()}));
}

void BuyAmmoLayer::startTalkingAnimation(const std::string& text) {
    if (!paperInPlace) {
        // One remark is kept and a later one replaces it. A purchase refused while the paper is
        // still sliding therefore has its text typed first, in place of the welcome.
        pendingRemark = text;
        return;
    }
    presenter.startTalkingAnimation(text);
}
