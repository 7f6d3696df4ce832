/*
 * Steps the player through a first weapon unlock by combining lock flags, which the armoury
 * queries, with covers, a message and an arrow laid over its nodes. beginUnlockStep sets the
 * locks, coverForUnlockStep darkens the surroundings, and onUnlockTapped lets the tutorial weapon
 * through. onWeaponUnlocked records the step in the profile and moves on to the start button, and
 * onFirstWeaponUnselected lifts the locks. The steps share one set of sprite pointers, which
 * removeSprites clears between them.
 */
#include "armoury/ArmouryTutorial.h"

#include "common/Common.h"
#include "common/CustomMenuItemImage.h"
#include "common/ProfileKeys.h"
#include "eng/Engine.h"

namespace {
constexpr const char* AIM_ARROW_KEY = "aimDemoHand";

template <typename T>
void removeAndClear(T*& node) {
    // Taking the pointer by reference clears the member itself, so a second removal does nothing.
    if (node) node->removeFromParent();
    node = nullptr;
}

eng::Settings& profile() { return eng::Settings::getInstance(); }
}  // namespace

// The lock flags are untouched: a hint points something out without holding the player back.
void ArmouryTutorial::showHint(eng::Node* tab, const eng::Vec2& message, const char* text, const eng::Vec2& arrow) {
    message_ = Common::getDemoPopUp(&screen_, message, text);
    arrow_ = Common::animationStartHere(&screen_, arrow, -60.f);
    pointArrowAt(tab);
}

void ArmouryTutorial::beginUnlockStep() {
    // With startAllowed_ still false, this also makes allowsStart() refuse. Ammunition and weapon
    // selection stay barred until onFirstWeaponUnselected.
    locked_ = true;
    ammoEnabled_ = false;
    weaponSelectionEnabled_ = false;
    message_ = Common::getDemoPopUp(&screen_, eng::Vec2(0.4f * visible_.width, 0.1f * visible_.height),
                                    "Unlock this weapon. Press here.");
    arrow_ = Common::animationStartHere(&screen_, eng::Vec2(0.1f * visible_.width, 0.13f * visible_.height), -60.f);
}

void ArmouryTutorial::coverForUnlockStep(eng::Sprite* board, eng::ScrollView* list, eng::Node* weaponTwo,
                                         CustomMenuItemImage* unlockButton) {
    boardCover_ = Common::addBlackCoverForDemo(board, 0);
    if (boardCover_) board->reorderChild(boardCover_, 1200);
    screen_.reorderChild(board, 10000);
    // The list's cover goes into the list's container, beside the entries: only there can
    // weapon 2's entry (and its buttons, above the entry's own cover) stand above it.
    eng::Node* entries = list->getContainer();
    listCover_ = Common::addBlackCoverForDemo(entries, 0);
    if (listCover_) {
        // The container is far wider than what shows at once, so the cover is stretched sideways
        // to reach along the entries.
        listCover_->setScaleX(100.f);
        entries->reorderChild(listCover_, 1200);
    }
    if (weaponTwo) {
        // 1203 lifts the entry over the list's cover at 1200. Its own cover at 10 lies below the
        // button menus, which entries add at z 20, so the buttons stay clear.
        weaponTwo->getParent()->reorderChild(weaponTwo, 1203);
        itemCover_ = Common::addBlackCoverForDemo(weaponTwo, 0);
        if (itemCover_) weaponTwo->reorderChild(itemCover_, 10);
        if (unlockButton) {
            unlockButton->setName("tutorialUnlockButton");
            pointArrowAt(unlockButton, true);
        }
    }
    // Keeps the list from being dragged, so the unlock button stays where the arrow points.
    list->setTouchEnabled(false);
}

bool ArmouryTutorial::onUnlockTapped(int weaponId) {
    // Once the profile has the step recorded, taps on all weapons pass.
    if (profile().getBoolForKey(ProfileKeys::IS_WEAPON_UNLOCK_SHOWN)) return true;
    if (weaponId != TUTORIAL_WEAPON) return false;
    if (locked_) {
        Common::logFlurryEventWithParameters("unlock_weapon", "unlock_m15", "DEMO_GUN_UNLOCK");
        // The sprites go but the locks remain, so start is still refused while the unlock runs.
        removeSprites();
    }
    return true;
}

void ArmouryTutorial::onWeaponUnlocked(eng::Sprite* board, eng::ScrollView* list, eng::Menu* startBackMenu,
                                       CustomMenuItemImage* startButton) {
    if (profile().getBoolForKey(ProfileKeys::IS_WEAPON_UNLOCK_SHOWN)) return;
    // Recorded before anything is shown, so a later unlock returns at the check above and the
    // rounds are given once.
    profile().setBoolForKey(ProfileKeys::IS_WEAPON_UNLOCK_SHOWN, true);
    // The count is set to 200, not raised by 200.
    profile().setIntegerForKey(ProfileKeys::weaponAmmoCount(TUTORIAL_WEAPON), TUTORIAL_WEAPON_AMMO);
    removeSprites();
    locked_ = true;
    // allowsStart() now passes although locked_ is true; the other locks hold.
    startAllowed_ = true;
    message_ = Common::getDemoPopUp(&screen_, eng::Vec2(0.6f * visible_.width, 0.32f * visible_.height),
                                    "All set ! Lets shoot some zombies !");
    arrow_ = Common::animationStartHere(&screen_, eng::Vec2(0.85f * visible_.width, 0.32f * visible_.height), 90.f);

    boardCover_ = Common::addBlackCoverForDemo(board, 0);
    screen_.reorderChild(board, 10000);
    if (list) {
        listCover_ = Common::addBlackCoverForDemo(list, 0);
        if (listCover_) {
            listCover_->setScaleX(100.f);
            list->reorderChild(listCover_, 1200);
        }
    }
    board->reorderChild(startBackMenu, 12000);
    pointArrowAt(startButton);
    itemCover_ = Common::addBlackCoverForDemo(startButton, 0);
    startBackMenu->reorderChild(startButton, 12005);
    // Sinks the board's cover to 10, beneath the menu raised to 12000 above.
    if (boardCover_) board->reorderChild(boardCover_, 10);
}

void ArmouryTutorial::onFirstWeaponUnselected() {
    removeSprites();
    locked_ = false;
    ammoEnabled_ = true;
    weaponSelectionEnabled_ = true;
}

void ArmouryTutorial::removeSprites() {
    removeAndClear(boardCover_);
    removeAndClear(itemCover_);
    removeAndClear(listCover_);
    removeAndClear(message_);
    removeAndClear(arrow_);
    // Releases the reference that pointArrowAt took on the target.
    arrowTarget_ = nullptr;
    arrowBeside_ = false;
    screen_.unschedule(AIM_ARROW_KEY);
}

void ArmouryTutorial::pointArrowAt(eng::Node* target, bool beside) {
    // The reference keeps the target alive if its parent drops it; aimArrow then finds no parent
    // and leaves the arrow as it is.
    arrowTarget_ = eng::RefPtr<eng::Node>(target);
    arrowBeside_ = beside;
    if (arrow_ && target) arrow_->setNote("aims", target->getName());
    // Aimed at once, so the arrow does not wait for the first scheduled call to turn.
    aimArrow();
    screen_.schedule([this](float) { aimArrow(); }, 0.f, AIM_ARROW_KEY);
}

// The arrow's picture points right, so its turn is the direction to the target's middle,
// clockwise as nodes turn.
void ArmouryTutorial::aimArrow() {
    if (!arrow_ || !arrowTarget_ || !arrowTarget_->getParent() || !arrow_->getParent()) return;
    const eng::Rect box = arrowTarget_->getBoundingBox();
    // Arrow and target can have different parents, so both points are compared in world space. The
    // bounding box is in the parent's space, hence the conversion through the parent.
    const eng::Vec2 target = arrowTarget_->getParent()->convertToWorldSpace(eng::Vec2(box.getMidX(), box.getMidY()));
    if (arrowBeside_) {
        const eng::Vec2 left = arrowTarget_->getParent()->convertToWorldSpace(eng::Vec2(box.getMinX(), box.getMidY()));
        const float reach = 0.6f * arrow_->getContentSize().width * arrow_->getScaleX();
        // Moved before its position is read below, so the angle is measured from the new place. An
        // arrow 100 wide at scale 1 is put 60 left of the target's edge.
        arrow_->setPosition(arrow_->getParent()->convertToNodeSpace(eng::Vec2(left.x - reach, left.y)));
    }
    const eng::Vec2 from = arrow_->getParent()->convertToWorldSpace(arrow_->getPosition());
    arrow_->setRotation(-Common::findAngleToRotate(from, target));
}
