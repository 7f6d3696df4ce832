#pragma once
// Scene factories by name ("splash", "home", "map", "prep", "battle"), so that the program's
// --scene option and the screens that lead to each other need not know every class.
// A screen registers itself from its own source file:
//   static const bool registered = eng::SceneRegistry::add("map", [] { return _LevelLayer::scene(); });
#include <functional>
#include <string>
#include <vector>

#include "eng/Ref.h"

namespace eng {

class Scene;

class SceneRegistry {
public:
    using Factory = std::function<RefPtr<Scene>()>;
    static bool add(const std::string& name, Factory factory);
    static bool has(const std::string& name);
    // Null (and a log line) when no such scene is registered or its set-up fails.
    static RefPtr<Scene> create(const std::string& name);
    // Sorted.
    static std::vector<std::string> names();
};

}  // namespace eng
