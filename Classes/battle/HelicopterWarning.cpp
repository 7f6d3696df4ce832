/*
 * Keeps the looping helicopter sound in step with a marker text in a list shared through Common:
 * announce adds the marker and starts the loop, takeMarker removes it and stops the loop. reset
 * comes before the others, since it sets the text they search for.
 */
#include "battle/HelicopterWarning.h"

#include <algorithm>

#include "common/Common.h"
#include "eng/Log.h"

void HelicopterWarning::reset() { marker_ = Common::HELICOPTER_COMING_SOUND; }

void HelicopterWarning::announce() {
    auto& sounds = *Common::zombieComingSoundPlayNameArray;
    if (std::find(sounds.begin(), sounds.end(), marker_) != sounds.end()) {
        eng::log("Already have this sound");
        return;
    }
    sounds.push_back(marker_);
    Common::playLoopEffectSound(Common::HELICOPTER_COMING_SOUND);
    eng::log("Helicopter Coming sound play");
}

void HelicopterWarning::stop() {
    if (!Common::zombieComingSoundPlayNameArray) return;
    if (!takeMarker()) {
        eng::log("not found this sound");
        return;
    }
    eng::log("Helicopter Coming sound stop");
}

void HelicopterWarning::silence() {
    if (Common::zombieComingSoundPlayNameArray) takeMarker();
}

bool HelicopterWarning::takeMarker() {
    auto& sounds = *Common::zombieComingSoundPlayNameArray;
    auto it = std::find(sounds.begin(), sounds.end(), marker_);
    if (it == sounds.end()) return false;
    // Only the found entry goes, so the names of other sounds stay in the shared list.
    sounds.erase(it);
    Common::stopLoopEffectSound(Common::HELICOPTER_COMING_SOUND);
    return true;
}
