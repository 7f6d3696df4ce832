/*
 * Creates a node sized to the director's window, with a centred anchor that positioning ignores.
 */
#include "eng/Scene.h"

#include "eng/Director.h"

namespace eng {

RefPtr<Scene> Scene::create() { return makeInit<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

}  // namespace eng
