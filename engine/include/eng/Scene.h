#pragma once
// The root of a running node tree. Its content size is the design resolution.
#include "eng/Node.h"

namespace eng {

class Scene : public Node {
public:
    static RefPtr<Scene> create();
    bool init() override;
};

}  // namespace eng
