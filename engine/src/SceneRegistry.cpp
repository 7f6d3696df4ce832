/*
 * Keeps one process-wide table of factories by scene name: registrations fill it, and create looks
 * a name up and runs its factory to build the scene.
 */
#include "eng/SceneRegistry.h"

#include <algorithm>
#include <map>

#include "eng/Log.h"
#include "eng/Scene.h"

namespace eng {
namespace {
// Function-local so that registrations from other files' static initialisers find it built.
std::map<std::string, SceneRegistry::Factory>& factories() {
    static std::map<std::string, SceneRegistry::Factory> map;
    return map;
}
}  // namespace

// Registering a name again replaces its earlier factory.
bool SceneRegistry::add(const std::string& name, Factory factory) {
    factories()[name] = std::move(factory);
    return true;
}

bool SceneRegistry::has(const std::string& name) { return factories().count(name) != 0; }

// Null means either an unknown name, logged as a warning, or a factory that returned null, logged
// as an error.
RefPtr<Scene> SceneRegistry::create(const std::string& name) {
    auto it = factories().find(name);
    if (it == factories().end()) {
        logWarning("No scene named %s", name.c_str());
        return nullptr;
    }
    RefPtr<Scene> scene = it->second();
    if (!scene) logError("Scene %s failed to set up", name.c_str());
    return scene;
}

// Sorted by name, the order of the std::map.
std::vector<std::string> SceneRegistry::names() {
    std::vector<std::string> out;
    for (const auto& entry : factories()) out.push_back(entry.first);
    return out;
}

}  // namespace eng
