#pragma once
// The loading screen over a starting battle: darkens the screen, shows the game's title,
// "Loading..." and a bar that fills as the battle's pictures are read, and lets the chosen
// hero slide in and type a tip for the level. Takes every touch while it is up and removes
// itself ten seconds after it was made.
#include <string>
#include <vector>

#include "common/TalkingPersonPresenter.h"
#include "eng/ColorLayer.h"

namespace eng {
class Label;
class Texture;
}
class CustomProgressTimer;

class LoadingLayer : public eng::ColorLayer {
public:
    static constexpr float SHOW_SECONDS = 10.f;
    static constexpr float BRIGHTWALL_DELAY = 1.f;

    static eng::RefPtr<LoadingLayer> create();
    bool init() override;

    // The tip for the product selectedLevel x currentSelectedTheme; empty outside the table.
    static std::string tipForProduct(int product);
    // Pictures are read from their files the first time they are drawn. The battle's own
    // (its head-up display, power-ups, effects, gore) are read while this screen is up, a few
    // a frame, with what the battle has already built (its field, its night) and what it asks
    // for, so the first shots and zombies do not wait for them. As it goes, the pictures only
    // this screen showed leave memory.
    static constexpr int PICTURES_PER_FRAME = 3;
    static const std::vector<std::string>& battlePictures();
    // One more picture of the battle's to read ahead with those (a figure the battle builds
    // only after its lead-in, drawn from the page for the time of day).
    void readAhead(const std::string& picture) { extraPictures_.push_back(picture); }
    // Share of those pictures read so far, 0..1; what the bar shows.
    float getLoadedShare() const;
    CustomProgressTimer* getProgressBar() const { return bar_; }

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
    void addTitle();
    void listPictures();
    void loadSomePictures();

    eng::ColorLayer* textStrip_ = nullptr;
    CustomProgressTimer* bar_ = nullptr;
    std::vector<eng::RefPtr<eng::Texture>> pictures_;
    std::vector<std::string> extraPictures_;
    size_t loaded_ = 0;
    bool listed_ = false;
    TalkingPersonPresenter presenter_;
};
