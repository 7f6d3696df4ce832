#pragma once
// An invisible layer that swallows every touch at the highest priority, so nothing under it
// can be pressed. Handlers registered later at the same priority (a popup on top) still get
// their touches first.
#include "eng/ColorLayer.h"

class TouchDisableLayer : public eng::ColorLayer {
public:
    static eng::RefPtr<TouchDisableLayer> create();
    bool init() override;
    bool onTouchBegan(eng::Touch* touch) override;
};
