#pragma once

#include <string>
#include <vector>

namespace assetgen {

// A commando as the shared hero skeleton dresses it.
struct HeroLook {
    std::string prefix;
    std::string name;
    std::string colour;
};

// One animated figure of the manifest: its look and the animations and bones it must offer.
struct SkeletonEntry {
    std::string name;
    std::string kind;
    std::string figure;
    std::string label;
    std::string colour;
    float height = 100.0f;
    std::vector<std::string> animations;
    std::vector<std::string> bones;
    std::string build;
    std::string prop;
    std::string hat;
    std::string outfit;
    std::string hero;
    std::vector<HeroLook> heroes;
    std::vector<std::string> weapons;
    std::vector<std::string> words;
};

}  // namespace assetgen
