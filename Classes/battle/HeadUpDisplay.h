#pragma once
// The battle's head-up display: the top bar with the gold and gem counters, the level's
// progress bar, day or night and the hero's portrait, the strip of loaded rounds, and the red
// error line.
#include <string>

namespace eng {
class ColorLayer;
class Label;
class Sprite;
}  // namespace eng
class CustomProgressTimer;
class ErrorMessageLayer;

class HeadUpDisplay {
public:
    void setErrorLayer(ErrorMessageLayer* layer) { errors_ = layer; }
    // Builds the top bar on the background, counters showing the battle's gold and gems.
    void build(eng::Sprite* background, int gold, int gems, bool night);
    // The bar runs empty to full over the seconds left until the last release.
    void startProgress(int seconds);
    bool isProgressStarted() const { return progressStarted_; }
    void showError(const std::string& text);
    // One step of a counter towards its value; true once it shows it (or is gone).
    bool stepGoldCounter(int gold);
    bool stepGemsCounter(int gems);
    // The battle's children were removed.
    void forget();

    eng::ColorLayer* clipStrip() const { return clipStrip_; }
    eng::Label* goldLabel() const { return goldLabel_; }
    eng::Label* gemsLabel() const { return gemsLabel_; }

private:
    // The balances' size against the bar's other words.
    static constexpr float BALANCE_SCALE = 0.7f;
    // How far right of the screen's middle the battle's warnings stand, as a share of its width.
    static constexpr float ERROR_SHIFT = 0.18f;
    eng::Label* addTopBarLabel(const std::string& text, float fx, float fy);
    void addCounters(int gold, int gems);
    void addProgressBar();
    void addDayAndPortrait(bool night);

    ErrorMessageLayer* errors_ = nullptr;
    eng::Sprite* topBar_ = nullptr;
    eng::Label* goldLabel_ = nullptr;
    eng::Label* gemsLabel_ = nullptr;
    eng::Sprite* heroPortrait_ = nullptr;
    CustomProgressTimer* progressBar_ = nullptr;
    eng::Sprite* progressPointer_ = nullptr;
    eng::ColorLayer* clipStrip_ = nullptr;
    bool progressStarted_ = false;
};
