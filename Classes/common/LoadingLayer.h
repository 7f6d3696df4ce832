#pragma once
// The loading screen over a starting battle: darkens the screen, shows "Loading...", and lets
// the chosen hero slide in and type a tip for the level. Takes every touch while it is up and
// removes itself ten seconds after it was made.
#include <string>

#include "common/TalkingPersonPresenter.h"
#include "eng/ColorLayer.h"

namespace eng {
class Label;
}

class LoadingLayer : public eng::ColorLayer {
public:
    static constexpr float SHOW_SECONDS = 10.f;
    static constexpr float BRIGHTWALL_DELAY = 1.f;

    static eng::RefPtr<LoadingLayer> create();
    bool init() override;

    // The tip for the product selectedLevel x currentSelectedTheme; empty outside the table.
    static std::string tipForProduct(int product);

    void createAndAddComponent();
    void bringTalkingPersonIn();
    void bringTypeWriterTextPaper();
    void startTalkingAnimation(const std::string& text);
    void startListeningAnimation();
    void updatePaperText();
    void sendRequestForBrightwallRegistration();
    void removeLoadingLayer();

    eng::ColorLayer* getTextStrip() const { return textStrip_; }
    const TalkingPersonPresenter& getPresenter() const { return presenter_; }

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onExit() override;

private:
    eng::ColorLayer* textStrip_ = nullptr;
    TalkingPersonPresenter presenter_;
};
