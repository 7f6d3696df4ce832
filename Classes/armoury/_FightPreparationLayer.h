#pragma once
// The armoury: the scene between the level map and a battle. The player picks up to three
// weapons and a commando, buys power-ups, starts timed unlocks, opens the ammunition shop
// and presses start, which also decides whether the battle is fought by day or by night.
// The very first visit runs a short tutorial that has the player unlock the second weapon.
#include <string>
#include <vector>

#include "eng/ColorLayer.h"
#include "eng/Ref.h"
#include "eng/ScrollView.h"

namespace eng {
class Label;
class Menu;
class Scene;
class Sprite;
}  // namespace eng
class BuyAmmoLayer;
class CustomMenuItemImage;

class _FightPreparationLayer : public eng::ColorLayer, public eng::ScrollViewDelegate {
public:
    enum class Tab { None, Commandos, Weapons, PowerUps };
    static constexpr int DOT_COUNT = 20;
    static constexpr int MAX_SELECTED_WEAPONS = 3;
    static constexpr int WEAPON_LIST_Z = 1202;
    static constexpr int BUY_AMMO_Z = 30000;
    // The open shop is found by this tag, so no pointer to it outlives its closing.
    static constexpr int BUY_AMMO_TAG = 30000;

    static eng::RefPtr<eng::Scene> scene();
    static eng::RefPtr<_FightPreparationLayer> create();
    bool init() override;
    void onEnter() override;

    // --- called by the list entries ------------------------------------------------------
    // Brings the entry with the node's tag fully into view.
    void clickOnScrollItem(eng::Node* node);
    void showInsufficientBalanceMessage(const eng::Vec2& point, eng::Node* node);
    void showArrowIndicatorOnGold();
    void showArrowIndicatorOnGems();
    void removeDemoSprite();
    // Turns the tutorial arrow now shown towards the node, and keeps it turned while the node
    // moves (the list scrolls into place), whatever the screen's size.
    // beside: the arrow also moves up to the target's left, so nothing stands between them.
    void pointDemoHandAt(eng::Node* target, bool beside = false);
    void showSelectedWeapons();
    // Appends the weapon to "selected_weapons", shows its tick and refreshes the strip.
    void addWeaponToSelection(int identifier);

    // --- button handlers ---------------------------------------------------------------------
    void showClubListInScroll(eng::Ref* sender);
    void showWeaponListInScroll(eng::Ref* sender);
    void showDefenceListInScroll(eng::Ref* sender);
    void leftArrowClicked(eng::Ref* sender);
    void rightArrowClicked(eng::Ref* sender);
    void backButtonClicked(eng::Ref* sender);
    void startButtonClicked(eng::Ref* sender);
    void selectWeaponBtnClicked(eng::Ref* sender);
    void buyWeaponAmmoBtnClicked(eng::Ref* sender);
    void selectHeroBtnClicked(eng::Ref* sender);
    void selectDefenceBtnClicked(eng::Ref* sender);
    void weaponIconClicked(eng::Ref* sender);

    // --- engine call-backs ----------------------------------------------------------------------
    void onKeyBackClicked() override;
    void scrollViewDidScroll(eng::ScrollView* view) override;
    void scrollViewDidZoom(eng::ScrollView* view) override;

    // --- read by the entries and tests -------------------------------------------------------
    Tab getOpenTab() const { return openTab; }
    eng::ScrollView* getScrollView() const { return scrollView; }
    eng::Sprite* getItemsBoard() const { return itemsBoard; }
    eng::Sprite* getUpperPanel() const { return upperPanel; }
    eng::Label* getGoldLabel() const { return goldLabel; }
    eng::Label* getGemsLabel() const { return gemsLabel; }
    eng::ColorLayer* getSelectedWeaponsStrip() const { return selectedWeaponsStrip; }
    CustomMenuItemImage* getStartButton() const { return startButton; }
    eng::Menu* getStartBackMenu() const { return startBackMenu; }
    // The ammunition shop now open, or null.
    BuyAmmoLayer* getBuyAmmoLayer() const;
    // The lit paging dot, 0..19.
    int getSelectedDot() const;
    // The list entry with the identifier, or null.
    eng::Node* findEntry(int identifier) const;
    // The visible size the screen was laid out for.
    const eng::Size& getVisibleSize() const { return visible; }

    // Tutorial state, shared with the entries (the weapon entry moves it on).
    bool isDemoLocked = false;
    bool isStartAllowedInDemo = false;
    bool isAmmoButtonEnabled = true;
    bool isWeaponSelectionEnabled = true;
    eng::Sprite* demoPopUp = nullptr;
    eng::Sprite* demoHand = nullptr;
    eng::ColorLayer* boardCover = nullptr;
    eng::ColorLayer* listCover = nullptr;
    eng::ColorLayer* itemCover = nullptr;

private:
    // Layout.
    void createComponents();
    void createItemsBoard();
    void addUpperPanel();
    void addArrows();
    void addTabs();
    void addStartAndBack();
    void addDots();
    void addVisitHints();

    // Lists.
    void openTabList(Tab tab);
    void fillWeaponEntries(eng::Node* container, float& x, float gap, float vh);
    void fillDefenceEntries(eng::Node* container, float& x, float gap, float vh);
    void fillHeroEntries(eng::Node* container, float& x, float gap, float vh);
    void placeEntry(eng::Node* container, eng::Node* entry, int identifier, float& x, float gap, float vh);
    void afterWeaponListBuilt();
    void afterHeroListBuilt();
    void afterDefenceListBuilt();
    void runFirstVisitTutorial();
    CustomMenuItemImage* tabButton(Tab tab) const;
    void scrollTo(float offsetX);
    float pageWidth() const;
    float maxScroll() const;

    // Steps.
    void showSelectedHeroIcon();
    void deselectSelectedWeapon(int identifier);
    void changeDotPointer();
    void updateGoldGemsAndOtherItemsCount();
    void showArrowIndicatorOn(eng::Label* label);
    void aimDemoHand();

    eng::Size visible;
    eng::ColorLayer* selectedWeaponsStrip = nullptr;
    eng::Sprite* upperPanel = nullptr;
    eng::Sprite* selectedHeroIcon = nullptr;
    eng::Label* goldLabel = nullptr;
    eng::Label* gemsLabel = nullptr;
    CustomMenuItemImage* commandosTab = nullptr;
    CustomMenuItemImage* weaponsTab = nullptr;
    CustomMenuItemImage* powerUpsTab = nullptr;
    std::vector<eng::RefPtr<CustomMenuItemImage>> dotItems;
    eng::RefPtr<eng::Node> demoHandTarget;
    bool demoHandBeside = false;
    float boardWidth = 0.f;
    float boardHeight = 0.f;
    eng::ScrollView* scrollView = nullptr;
    eng::Sprite* itemsBoard = nullptr;
    CustomMenuItemImage* startButton = nullptr;
    eng::Menu* startBackMenu = nullptr;
    Tab openTab = Tab::None;
    float page = 0.f;
    int selectedDot = 0;
};
