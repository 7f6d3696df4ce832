#pragma once

#include "Figure.h"
#include "SkeletonEntry.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <utility>

namespace assetgen {

// Writes the keyframe timelines of one named animation, moving each bone by its role.
class AnimationBuilder {
public:
    using Json = nlohmann::ordered_json;

    AnimationBuilder(const Figure& figure, const SkeletonEntry& entry) : figure_(figure), entry_(entry) {}

    // An empty object when the name means nothing for this figure (the caller reports it).
    Json build(const std::string& name) const;

private:
    struct Key2 {
        float t, x, y;
    };
    void zombieWalk(Json& a) const;
    void zombieAttack(Json& a) const;
    void zombieHit(Json& a) const;
    void zombieDeath(Json& a) const;
    void zombieIce(Json& a) const;
    void hero(Json& a, const std::string& name) const;
    void face(Json& a, bool talking) const;
    void effect(Json& a, const std::string& name) const;

    static void rotate(Json& a, const std::string& bone, std::initializer_list<std::pair<float, float>> keys);
    static void translate(Json& a, const std::string& bone, std::initializer_list<Key2> keys);
    static void scale(Json& a, const std::string& bone, std::initializer_list<Key2> keys);
    static void colour(Json& a, const std::string& slot, std::initializer_list<std::pair<float, const char*>> keys);
    static void attachment(Json& a, const std::string& slot, const std::string& name);
    void allSlotsColour(Json& a, std::initializer_list<std::pair<float, const char*>> keys) const;
    float boneY(const std::string& name) const;

    const Figure& figure_;
    const SkeletonEntry& entry_;
};

}  // namespace assetgen
