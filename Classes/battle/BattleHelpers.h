#pragma once
// Small readings and makers every room of the battle uses: the screen's measures, the game's
// random draw, delayed call-backs and list look-ups.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "common/Common.h"
#include "common/ProfileKeys.h"
#include "eng/Engine.h"

namespace BattleHelpers {

inline eng::Settings& profile() { return eng::Settings::getInstance(); }
inline eng::Size visibleSize() { return eng::Director::getInstance().getVisibleSize(); }
inline float W() { return visibleSize().width; }
inline float H() { return visibleSize().height; }

inline int randomInt(int low, int highExclusive) {
    return static_cast<int>(Common::getRandomNumber(static_cast<float>(low), static_cast<float>(highExclusive)));
}

// The C library's text-to-integer reading, without its undefined overflow.
inline int textToInt(const std::string& text) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

template <typename... Args>
std::string formatText(const char* format, Args... args) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// The analytics names of the battle's level.
inline std::string themeLevelText(int theme, int level) { return formatText("THEME%d_LEVEL_%d", theme, level); }
inline std::string levelText(int level) { return formatText("LEVEL_%d", level); }

// By night the rewards are half as large again.
inline int nightScaled(bool night, int value) { return night ? static_cast<int>(value * 1.5) : value; }

// Waits, then runs the call-back.
inline eng::RefPtr<eng::Sequence> delayThen(float seconds, std::function<void()> fn) {
    return eng::Sequence::create({eng::DelayTime::create(seconds), eng::CallFunc::create(std::move(fn))});
}

template <typename T>
bool contains(const std::vector<eng::RefPtr<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [item](const auto& p) { return p.get() == item; });
}

// The list as it is now, for a walk during which hits may end some of its members.
template <typename T>
std::vector<T*> snapshot(const std::vector<eng::RefPtr<T>>& list) {
    std::vector<T*> out;
    out.reserve(list.size());
    for (const auto& p : list) out.push_back(p.get());
    return out;
}

template <typename T>
void eraseFrom(std::vector<eng::RefPtr<T>>& list, const T* item) {
    list.erase(std::remove_if(list.begin(), list.end(), [item](const auto& p) { return p.get() == item; }),
               list.end());
}

}  // namespace BattleHelpers
