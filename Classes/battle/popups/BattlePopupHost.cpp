/*
 * Creates the named scene before touching the running one, so an unknown name changes nothing and
 * the caller can carry on in the battle.
 */
#include "battle/popups/BattlePopupHost.h"

#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Scene.h"
#include "eng/SceneRegistry.h"

bool BattlePopupHost::leaveBattleFor(const std::string& sceneName) {
    eng::RefPtr<eng::Scene> next = eng::SceneRegistry::create(sceneName);
    if (!next) {
        eng::log("Cannot leave the battle: no scene \"%s\"", sceneName.c_str());
        return false;
    }
    eng::Director::getInstance().replaceScene(next);
    return true;
}
