#pragma once
// A progress bar over a background picture whose 0..100 % maps onto a part of the bar image
// (minPercent..maxPercent), for bars whose art has caps at the ends.
#include <string>

#include "eng/ProgressTimer.h"

class CustomProgressTimer : public eng::ProgressTimer {
public:
    using eng::ProgressTimer::init;
    // The bar image is the timer's sprite; the background is a child centred on it at z -1.
    static eng::RefPtr<CustomProgressTimer> create(const std::string& backgroundImage,
                                                   const std::string& barImage, float minPercent,
                                                   float maxPercent);
    bool init(const std::string& backgroundImage, const std::string& barImage, float minPercent,
              float maxPercent);

    // Shows minPercent + (maxPercent - minPercent) * percent / 100 of the bar.
    void setPercentage(float percent) override;
    // Animates between two percentages of the range over the duration.
    void runProgressFromTo(float duration, float fromPercent, float toPercent);
    // The shown share mapped back into 0..100 of the range.
    float getRangePercentage() const;
    eng::Sprite* getBackground() const { return background; }

    float minPercent = 0.f;
    float maxPercent = 100.f;

private:
    eng::Sprite* background = nullptr;
};
