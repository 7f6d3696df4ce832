#pragma once
// The scene factory every screen shares: a scene holding one layer of the screen's class that
// covers the visible area. Null when the layer cannot be built, so callers keep the screen
// they are on rather than show an empty one.
#include "eng/Director.h"
#include "eng/Scene.h"

template <typename ScreenLayer>
eng::RefPtr<eng::Scene> makeLayerScene() {
    eng::RefPtr<ScreenLayer> layer = ScreenLayer::create();
    if (!layer) return nullptr;
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    eng::Director& director = eng::Director::getInstance();
    layer->setContentSize(director.getVisibleSize());
    layer->setPosition(director.getVisibleOrigin());
    scene->addChild(layer);
    return scene;
}
