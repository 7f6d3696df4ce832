/*
 * Draws a bar over a background and squeezes the caller's 0..100 into minPercent..maxPercent on
 * the way in, undoing that on the way out.
 */
#include "common/CustomProgressTimer.h"

#include <algorithm>

#include "eng/Actions.h"

eng::RefPtr<CustomProgressTimer> CustomProgressTimer::create(const std::string& backgroundImage,
                                                             const std::string& barImage,
                                                             float minPercent, float maxPercent) {
    return eng::makeInit<CustomProgressTimer>(backgroundImage, barImage, minPercent, maxPercent);
}

bool CustomProgressTimer::init(const std::string& backgroundImage, const std::string& barImage,
                               float minValue, float maxValue) {
    auto bar = eng::Sprite::create(barImage);
    if (!bar || !initWithSprite(bar.get())) return false;
    minPercent = minValue;
    maxPercent = maxValue;
    auto bg = eng::Sprite::create(backgroundImage);
    if (!bg) return false;
    // The size comes from the bar sprite, so this must follow initWithSprite().
    const eng::Size size = getContentSize();
    bg->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(bg.get(), -1);
    // A plain pointer is enough here, since the child list holds the background.
    background = bg.get();
    return true;
}

void CustomProgressTimer::setPercentage(float percent) {
    // With a range of 10..90, 25 becomes 10 + 80 * 25 / 100 = 30. Nothing is clamped here: 150
    // would pass 130 to the base.
    eng::ProgressTimer::setPercentage(minPercent + (maxPercent - minPercent) * percent / 100.f);
}

float CustomProgressTimer::getRangePercentage() const {
    const float span = maxPercent - minPercent;
    // An empty range has no inverse and would divide by zero.
    if (span == 0.f) return 0.f;
    return (getPercentage() - minPercent) * 100.f / span;
}

void CustomProgressTimer::runProgressFromTo(float duration, float fromPercent, float toPercent) {
    // The action sets percentages of the range through setPercentage, which maps them.
    runAction(eng::ProgressFromTo::create(duration, fromPercent, toPercent).get());
}
