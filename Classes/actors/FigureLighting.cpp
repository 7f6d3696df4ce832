#include "actors/FigureLighting.h"

#include "common/ProfileKeys.h"
#include "eng/Files.h"
#include "eng/Settings.h"

bool FigureLighting::isNight() {
    // Read as the battle reads it, so the figures and the field always agree.
    return eng::Settings::getInstance().getIntegerForKey(ProfileKeys::IS_DAY_OR_NIGHT) == 0;
}

namespace {
// The art generator's name for a figure's moonlit atlas and its page: NAME_night.
constexpr const char* NIGHT = "_night";

bool drawnByNight(const std::string& stem) {
    return FigureLighting::isNight() && eng::Files::getInstance().isFileExist(stem + NIGHT + ".atlas");
}
}  // namespace

std::string FigureLighting::pagePicture(const std::string& stem) {
    return (drawnByNight(stem) ? stem + NIGHT : stem) + ".png";
}

eng::RefPtr<eng::SkeletonAnimation> FigureLighting::create(const std::string& stem) {
    // Only the battle's figures have a night page; anything else keeps its own.
    if (drawnByNight(stem)) {
        auto lit = eng::SkeletonAnimation::createWithFile(stem + ".json", stem + NIGHT + ".atlas", 1.f);
        if (lit && lit->isLoaded()) return lit;
    }
    return eng::SkeletonAnimation::createWithFile(stem + ".json", stem + ".atlas", 1.f);
}
