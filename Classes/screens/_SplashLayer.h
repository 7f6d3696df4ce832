#pragma once
// The first scene at launch: the maker's animation, registration with the cross-promotion
// panel, then the tutorial battle for a new player or the home screen. Always 17 s.
#include "eng/ColorLayer.h"

namespace eng {
class Scene;
}

class _SplashLayer : public eng::ColorLayer {
public:
    static constexpr float ANIMATION_SECONDS = 15.f;
    static constexpr float REGISTRATION_SECONDS = 2.f;

    static eng::RefPtr<eng::Scene> scene();
    static eng::RefPtr<_SplashLayer> create();
    bool init() override;

    void loadingQuorvaneAnimation();
    void registerOnBrightwall();
    void removeSplashScene();
};
