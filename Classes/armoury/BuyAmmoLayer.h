#pragma once
// The ammunition shop for one weapon: three packs paid in gold, bought by pressing a pack
// twice (select, then confirm), with the chosen hero's face typing remarks onto a paper.
#include <string>

#include "common/TalkingPersonPresenter.h"
#include "eng/ColorLayer.h"

namespace eng {
class Label;
class Menu;
class SkeletonAnimation;
class Sprite;
}  // namespace eng
class CustomMenuItemImage;

class BuyAmmoLayer : public eng::ColorLayer {
public:
    // True from set-up until the back button closes the shop; the preparation screen's back
    // key closes the shop instead of leaving while it is set.
    static bool IS_BUY_AMMO_LAYER_OPEN;

    static constexpr int PACKS_MENU_TAG = 100;
    static constexpr int SELECTION_FRAME_TAG = 200;  // + pack
    static constexpr int PACK_FRAME_TAG = 300;
    static constexpr int BUY_BUTTON_TAG = 500;
    static constexpr int RED_FRAME_TAG = 600;
    static constexpr int RED_OVERLAY_TAG = 700;
    static constexpr float AMMO_COUNT_INTERVAL = 0.04f;
    static constexpr const char* WELCOME_TEXT = "This is my favourite place. So much to shop. I like it.";
    static constexpr const char* NO_GOLD_TEXT = "You don't have enough gold balance";
    static constexpr const char* BOUGHT_TEXT = "Awesome ! Lets get back, unless you have more to buy.";

    static eng::RefPtr<BuyAmmoLayer> createLayer(int weaponId);
    bool init(int weaponId);
    void onEnter() override;
    void onExit() override;
    ~BuyAmmoLayer() override;

    void clickOnBuyMenuItemImage(eng::Ref* sender);
    void clickOnBackMenuItem(eng::Ref* sender);

    // Takes every touch that reaches it so nothing behind the shop can be pressed.
    bool onTouchBegan(eng::Touch* touch) override;

    int getWeaponId() const { return weaponId; }
    int getSelectedPack() const { return selectedTag; }
    int getShownAmmoCount() const { return shownAmmoCount; }
    eng::Label* getAmmoCountLabel() const { return ammoCountLabel; }
    eng::Label* getGoldLabel() const { return goldLabel; }
    eng::Sprite* getItemsPanel() const { return itemsPanel; }
    eng::Label* getPaperLabel() const { return paperLabel; }
    eng::SkeletonAnimation* getTalkingPerson() const { return talkingPerson; }
    CustomMenuItemImage* getBuyButton(int pack) const;

    // The ammunition count's next shown value on its way from `shown` to `stored`.
    static int nextShownAmmoCount(int shown, int stored);

private:
    using eng::ColorLayer::init;
    void initializeComponents(int id);
    void createAndPlaceComponents();
    void addAmmoFrame();
    void addPack(int pack, float& x);
    void addBackButton();
    void addUpperPanel();
    void showSelectedWeapons();
    void showSelectedHeroIcon();
    void updateGoldGems();
    void updateAmmoCount();
    void selectPack(int tag);
    void buyPack(CustomMenuItemImage* button);
    void showArrowIndicatorOnGold();
    void showBlinkAnimation(eng::Node* node, float period, int times);
    void showBuySuccessMessage(const eng::Vec2& point);
    void showInsufficientBalanceMessage(const eng::Vec2& point);
    void showFadingMarker(const std::string& image, const eng::Vec2& point, float scale);

    // Talking person.
    void bringTalkingPersonIn();
    void bringTypeWriterTextPaper();
    void startTalkingAnimation(const std::string& text);

    CustomMenuItemImage* backButton = nullptr;
    eng::Sprite* backPlate = nullptr;
    eng::Sprite* background = nullptr;
    int weaponId = 0;
    eng::Sprite* itemsPanel = nullptr;
    int selectedTag = 0;
    eng::Label* goldLabel = nullptr;
    eng::Label* gemsLabel = nullptr;
    eng::Label* ammoCountLabel = nullptr;
    eng::ColorLayer* selectedWeaponsStrip = nullptr;
    eng::Sprite* upperPanel = nullptr;
    eng::Sprite* heroIcon = nullptr;
    eng::SkeletonAnimation* talkingPerson = nullptr;
    eng::Sprite* paper = nullptr;
    eng::Label* paperLabel = nullptr;
    int shownAmmoCount = 0;
    TalkingPersonPresenter presenter;
    // The latest remark made before the paper had arrived.
    std::string pendingRemark;
    bool paperInPlace = false;
    eng::Size visible;
};
