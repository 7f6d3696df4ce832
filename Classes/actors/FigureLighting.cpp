#include "actors/FigureLighting.h"

#include "common/ProfileKeys.h"
#include "eng/Files.h"
#include "eng/Settings.h"

bool FigureLighting::isNight() {
    // Read as the battle reads it, so the figures and the field always agree.
    return eng::Settings::getInstance().getIntegerForKey(ProfileKeys::IS_DAY_OR_NIGHT) == 0;
}

eng::RefPtr<eng::SkeletonAnimation> FigureLighting::create(const std::string& stem) {
    // Only the battle's figures have a night page; anything else keeps its own.
    if (isNight() && eng::Files::getInstance().isFileExist(stem + "_night.atlas")) {
        auto lit = eng::SkeletonAnimation::createWithFile(stem + ".json", stem + "_night.atlas", 1.f);
        if (lit && lit->isLoaded()) return lit;
    }
    return eng::SkeletonAnimation::createWithFile(stem + ".json", stem + ".atlas", 1.f);
}
