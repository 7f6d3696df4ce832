/*
 * Turns an animation name into keyframe timelines, stored as JSON under "bones" and "slots".
 * build() picks a routine by the entry's kind and the name, and that routine appends keys through
 * the small static helpers, finding bones by role in the figure or addressing them by fixed names.
 * Distances are fractions of the entry's height, so one motion fits figures of different sizes.
 * The builder keeps only references, so the figure and the entry must outlive it.
 */
#include "AnimationBuilder.h"

#include <set>

namespace assetgen {

// Indexing creates the missing objects and push_back turns the new null into an array. Keys are
// appended as given, so callers list them in time order and write a bone's timeline once: a second
// call would add its keys after the first ones.
void AnimationBuilder::rotate(Json& a, const std::string& bone, std::initializer_list<std::pair<float, float>> keys) {
    Json& line = a["bones"][bone]["rotate"];
    for (const auto& [t, v] : keys) line.push_back({{"time", t}, {"angle", v}});
}

void AnimationBuilder::translate(Json& a, const std::string& bone, std::initializer_list<Key2> keys) {
    Json& line = a["bones"][bone]["translate"];
    for (const Key2& k : keys) line.push_back({{"time", k.t}, {"x", k.x}, {"y", k.y}});
}

void AnimationBuilder::scale(Json& a, const std::string& bone, std::initializer_list<Key2> keys) {
    Json& line = a["bones"][bone]["scale"];
    for (const Key2& k : keys) line.push_back({{"time", k.t}, {"x", k.x}, {"y", k.y}});
}

void AnimationBuilder::colour(Json& a, const std::string& slot,
                              std::initializer_list<std::pair<float, const char*>> keys) {
    // Colours are eight hex digits, red, green, blue, alpha: "ffffff00" is fully transparent and
    // "ffffff80" about half.
    Json& line = a["slots"][slot]["color"];
    for (const auto& [t, c] : keys) line.push_back({{"time", t}, {"color", c}});
}

void AnimationBuilder::attachment(Json& a, const std::string& slot, const std::string& name) {
    // A single key at time 0, so the picture chosen here holds for the whole animation.
    a["slots"][slot]["attachment"].push_back({{"time", 0}, {"name", name}});
}

void AnimationBuilder::allSlotsColour(Json& a, std::initializer_list<std::pair<float, const char*>> keys) const {
    std::set<std::string> done;
    // Several parts may share a slot. The set lets only the first of them write, otherwise the
    // keys would be appended twice and time would jump back to 0 in the middle of the timeline.
    for (const FigurePart& p : figure_.parts)
        if (done.insert(p.slot).second) colour(a, p.slot, keys);
}

float AnimationBuilder::boneY(const std::string& name) const {
    for (const FigureBone& b : figure_.bones)
        if (b.name == name) return b.y;
    // Without such a bone the height counts as 0, and the falls in zombieDeath lose the part that
    // depends on it.
    return 0.0f;
}

// Names that match no branch, or that hero() or effect() turn down, leave the object empty, which
// is how the caller learns that the name is unknown.
AnimationBuilder::Json AnimationBuilder::build(const std::string& name) const {
    Json a = Json::object();
    if (entry_.kind == "zombie") {
        if (name == "walk") zombieWalk(a);
        else if (name == "attack") zombieAttack(a);
        else if (name == "hit") zombieHit(a);
        else if (name == "death") zombieDeath(a);
        else if (name == "ice") zombieIce(a);
    } else if (entry_.kind == "hero") {
        hero(a, name);
    } else if (entry_.kind == "face") {
        if (name == "talking" || name == "listening") face(a, name == "talking");
    } else {
        effect(a, name);
    }
    return a;
}

void AnimationBuilder::zombieWalk(Json& a) const {
    const float h = entry_.height;
    for (const FigureBone& b : figure_.bones) {
        const std::string& r = b.role;
        // One stride lasts 1 s and ends in the pose it began with, so it can loop without a jump.
        // Legs swing against each other and each arm against the leg of the same letter. The hip
        // rises at 0.25 and 0.75, when the legs are furthest apart: 6 units for a height of 200.
        if (r == "leg_a") rotate(a, b.name, {{0, 0}, {0.25f, 25}, {0.5f, 0}, {0.75f, -25}, {1, 0}});
        else if (r == "leg_b") rotate(a, b.name, {{0, 0}, {0.25f, -25}, {0.5f, 0}, {0.75f, 25}, {1, 0}});
        else if (r == "arm_a") rotate(a, b.name, {{0, 0}, {0.25f, -15}, {0.5f, 0}, {0.75f, 15}, {1, 0}});
        else if (r == "arm_b") rotate(a, b.name, {{0, 0}, {0.25f, 15}, {0.5f, 0}, {0.75f, -15}, {1, 0}});
        else if (r == "hip") translate(a, b.name, {{0, 0, 0}, {0.25f, 0, h * 0.03f}, {0.5f, 0, 0}, {0.75f, 0, h * 0.03f}, {1, 0, 0}});
        else if (r == "head") rotate(a, b.name, {{0, 0}, {0.5f, 6}, {1, 0}});
        else if (r == "tail") rotate(a, b.name, {{0, 0}, {0.5f, 12}, {1, 0}});
        else if (r == "wing") rotate(a, b.name, {{0, 0}, {0.25f, 25}, {0.5f, 0}, {0.75f, 25}, {1, 0}});
        else if (r == "rotor")
            scale(a, b.name, {{0, 1, 1}, {0.125f, 0.1f, 1}, {0.25f, 1, 1}, {0.375f, 0.1f, 1}, {0.5f, 1, 1},
                              {0.625f, 0.1f, 1}, {0.75f, 1, 1}, {0.875f, 0.1f, 1}, {1, 1, 1}});
        else if (r == "wheel") rotate(a, b.name, {{0, 0}, {0.33f, 120}, {0.66f, 240}, {1, 360}});
        else if (r == "flame") scale(a, b.name, {{0, 1, 1}, {0.25f, 1.4f, 0.9f}, {0.5f, 1, 1}, {0.75f, 1.4f, 0.9f}, {1, 1, 1}});
        else if (r == "rider") translate(a, b.name, {{0, 0, 0}, {0.5f, 0, h * 0.02f}, {1, 0, 0}});
    }
}

void AnimationBuilder::zombieAttack(Json& a) const {
    const float h = entry_.height;
    for (const FigureBone& b : figure_.bones) {
        const std::string& r = b.role;
        // The arms draw back until 0.3 s, strike at about 0.5 and are at rest by 0.8, where the
        // other parts end too. arm_b strikes 0.05 s later than arm_a.
        if (r == "arm_a") rotate(a, b.name, {{0, 0}, {0.3f, -60}, {0.5f, 30}, {0.8f, 0}});
        else if (r == "arm_b") rotate(a, b.name, {{0, 0}, {0.3f, -50}, {0.55f, 25}, {0.8f, 0}});
        else if (r == "torso") rotate(a, b.name, {{0, 0}, {0.3f, -6}, {0.5f, 10}, {0.8f, 0}});
        else if (r == "head") rotate(a, b.name, {{0, 0}, {0.5f, 8}, {0.8f, 0}});
        else if (r == "gun") translate(a, b.name, {{0, 0, 0}, {0.1f, h * 0.05f, 0}, {0.3f, 0, 0}, {0.5f, h * 0.05f, 0}, {0.8f, 0, 0}});
        else if (r == "blade") rotate(a, b.name, {{0, 0}, {0.3f, 20}, {0.6f, 0}, {0.8f, 0}});
        else if (r == "tail") rotate(a, b.name, {{0, 0}, {0.3f, -30}, {0.5f, 20}, {0.8f, 0}});
        else if (r == "hip" && (entry_.figure == "igloo" || entry_.figure == "bulldozer" || entry_.figure == "jet"))
            scale(a, b.name, {{0, 1, 1}, {0.2f, 1.06f, 0.94f}, {0.4f, 0.97f, 1.03f}, {0.8f, 1, 1}});
        else if (r == "rotor") scale(a, b.name, {{0, 1, 1}, {0.2f, 0.1f, 1}, {0.4f, 1, 1}, {0.6f, 0.1f, 1}, {0.8f, 1, 1}});
    }
}

void AnimationBuilder::zombieHit(Json& a) const {
    const float h = entry_.height;
    // The sign of the direction away from where the figure faces: one facing left is pushed
    // towards positive x, by 12 units for a height of 200, and its torso turns by -12 degrees.
    // Facing right mirrors both.
    const float back = figure_.facesLeft ? 1.0f : -1.0f;
    translate(a, "hip", {{0, 0, 0}, {0.1f, back * h * 0.06f, 0}, {0.3f, 0, 0}});
    rotate(a, "torso", {{0, 0}, {0.1f, -12 * back}, {0.3f, 0}});
    // A flush of red, light enough that the struck figure still stands out on the night road.
    allSlotsColour(a, {{0, "ffffffff"}, {0.1f, "ffb0b0ff"}, {0.3f, "ffffffff"}});
}

void AnimationBuilder::zombieDeath(Json& a) const {
    const float h = entry_.height;
    const float hipY = boneY("hip");
    const bool machine = entry_.figure == "helicopter" || entry_.figure == "jet" || entry_.figure == "bulldozer" ||
                         entry_.figure == "igloo";
    if (machine) {
        // Machines tip over and sink, smoking dark.
        rotate(a, "hip", {{0, 0}, {0.5f, -15}, {1, -20}});
        // Sinks by four fifths of the hip's height: a hip at 80 ends at 16.
        translate(a, "hip", {{0, 0, 0}, {1, 0, -hipY * 0.8f}});
        allSlotsColour(a, {{0, "ffffffff"}, {0.5f, "606060ff"}, {1, "40404080"}});
        return;
    }
    rotate(a, "hip", {{0, 0}, {0.4f, -40}, {0.7f, -90}, {1, -90}});
    // Translations are offsets from the set-up pose, so -hipY first takes the hip down to 0 and
    // the added share of the height lifts it again. With hipY 80 and height 200 the offset is -56
    // at 0.7 s and -60 at 1 s, leaving the hip at 24 and then 20, a small settling after the fall.
    translate(a, "hip", {{0, 0, 0}, {0.7f, h * 0.1f, -hipY + h * 0.12f}, {1, h * 0.1f, -hipY + h * 0.1f}});
    for (const FigureBone& b : figure_.bones)
        if (b.role == "arm_a" || b.role == "arm_b") rotate(a, b.name, {{0, 0}, {0.7f, 40}, {1, 45}});
    // The repeated white key holds full opacity until the body is down; without it the fade would
    // start at 0.
    allSlotsColour(a, {{0, "ffffffff"}, {0.7f, "ffffffff"}, {1, "ffffff80"}});
}

void AnimationBuilder::zombieIce(Json& a) const {
    // Frozen: every bone held in its set-up pose and every slot tinted blue.
    for (const FigureBone& b : figure_.bones) {
        // Zero offsets mean the set-up pose. The keys at 0.6 s give the animation its length.
        rotate(a, b.name, {{0, 0}, {0.6f, 0}});
        translate(a, b.name, {{0, 0, 0}, {0.6f, 0, 0}});
    }
    allSlotsColour(a, {{0, "80c8ffff"}, {0.6f, "80c8ffff"}});
}

void AnimationBuilder::hero(Json& a, const std::string& name) const {
    // Names are PREFIX_WEAPON_stand or PREFIX_WEAPON_attack; the weapon word may hold underscores.
    const bool attack = name.ends_with("_attack");
    if (!attack && !name.ends_with("_stand")) return;
    // 7 and 6 are the lengths of "_attack" and "_stand". The cut is at the first underscore, so
    // "ab_big_gun_attack" gives prefix "ab" and weapon "big_gun"; a prefix can therefore hold no
    // underscore itself.
    const std::string body = name.substr(0, name.size() - (attack ? 7 : 6));
    const std::size_t cut = body.find('_');
    if (cut == std::string::npos) return;
    const std::string prefix = body.substr(0, cut), weapon = body.substr(cut + 1);
    bool known = false;
    // Only the prefix is checked against the entry. The weapon word is not: it goes straight into
    // the attachment name "gun_" plus weapon.
    for (const HeroLook& h : entry_.heroes) known = known || h.prefix == prefix;
    if (!known) return;
    // The heroes share one skeleton, and these attachments dress it as the chosen one, so both the
    // stand and the attack need them.
    for (const char* slot : {"arm_back", "leg_back", "leg_front", "torso", "head", "arm_front"})
        attachment(a, slot, prefix + "_" + slot);
    attachment(a, "gun", "gun_" + weapon);
    const float h = entry_.height;
    if (!attack) {
        translate(a, "torso", {{0, 0, 0}, {0.5f, 0, -h * 0.01f}, {1, 0, 0}});
        rotate(a, "head", {{0, 0}, {0.5f, 2}, {1, 0}});
        return;
    }
    // Recoil on the gun and the arms only: the aim bone stays where the battle turned it.
    translate(a, "gun", {{0, 0, 0}, {0.06f, -h * 0.06f, 0}, {0.3f, 0, 0}, {0.4f, 0, 0}});
    // The kick peaks at 0.06 s and the arm is back by 0.3, while the head settles until 0.4, where
    // the gun's last key also lies.
    rotate(a, "arm_front", {{0, 0}, {0.06f, 6}, {0.3f, 0}});
    rotate(a, "head", {{0, 0}, {0.06f, 3}, {0.4f, 0}});
}

void AnimationBuilder::face(Json& a, bool talking) const {
    if (talking) {
        // Two unequal openings of the jaw in half a second, ending in the starting pose so that
        // speech can loop.
        scale(a, "jaw", {{0, 1, 1}, {0.12f, 1, 3}, {0.25f, 1, 1.2f}, {0.37f, 1, 2.5f}, {0.5f, 1, 1}});
        rotate(a, "neck", {{0, 0}, {0.25f, 2}, {0.5f, 0}});
        return;
    }
    rotate(a, "neck", {{0, 0}, {1, -3}, {2, 0}});
    // A blink centred on 1.5 s. The key at 1.4 repeats the open eye; without it the eyes would
    // close slowly from the start.
    scale(a, "eyes", {{0, 1, 1}, {1.4f, 1, 1}, {1.5f, 1, 0.1f}, {1.6f, 1, 1}, {2, 1, 1}});
}

void AnimationBuilder::effect(Json& a, const std::string& name) const {
    const float h = entry_.height;
    const std::string& k = entry_.kind;
    if (k == "coin" && name == "animation") {
        // Narrowing to a tenth of the width and back makes the flat picture seem to turn.
        scale(a, "coin", {{0, 1, 1}, {0.3f, 0.1f, 1}, {0.6f, 1, 1}});
    } else if (k == "flash" && name == "kaboom_gold") {
        scale(a, "flash", {{0, 0.2f, 0.2f}, {0.2f, 1.3f, 1.3f}, {0.5f, 1.6f, 1.6f}});
        rotate(a, "flash", {{0, 0}, {0.5f, 45}});
        allSlotsColour(a, {{0, "ffffffff"}, {0.2f, "ffffffff"}, {0.5f, "ffffff00"}});
    } else if (k == "explosion" && name == "blast") {
        for (const FigureBone& b : figure_.bones) {
            // Only the burst bones grow and drift upwards; the fade below covers every slot of the
            // figure.
            if (b.role != "burst") continue;
            scale(a, b.name, {{0, 0.2f, 0.2f}, {0.3f, 1.1f, 1.1f}, {0.8f, 1.5f, 1.5f}});
            translate(a, b.name, {{0, 0, 0}, {0.8f, 0, h * 0.2f}});
        }
        allSlotsColour(a, {{0, "ffffffff"}, {0.4f, "ffffffff"}, {0.8f, "ffffff00"}});
    } else if (k == "powerups" && (name == "bomb" || name == "liquid_nitro")) {
        const bool bomb = name == "bomb";
        // A full turn in steps of 120 degrees. Each step stays under 180, so the direction is
        // clear even to a player that takes the shorter way between two angles.
        rotate(a, bomb ? "bomb" : "nitro", {{0, 0}, {0.2f, -120}, {0.4f, -240}, {0.6f, -360}});
        // Both objects are in the one skeleton, so each animation must also hide the other one,
        // with an alpha of zero.
        colour(a, "bomb", {{0, bomb ? "ffffffff" : "ffffff00"}});
        colour(a, "nitro", {{0, bomb ? "ffffff00" : "ffffffff"}});
    } else if (k == "star" && name == "star") {
        // Grows from nothing past its size and settles at 1, while the turn from -120 degrees
        // finishes at the largest point, 0.35 s.
        scale(a, "star", {{0, 0, 0}, {0.35f, 1.4f, 1.4f}, {0.7f, 1, 1}});
        rotate(a, "star", {{0, -120}, {0.35f, 0}, {0.7f, 0}});
        colour(a, "star", {{0, "ffffff00"}, {0.2f, "ffffffff"}});
    } else if (k == "splash" && name == "animation") {
        scale(a, "title", {{0, 0.1f, 0.1f}, {0.8f, 1.15f, 1.15f}, {1.1f, 1, 1}, {2, 1, 1}});
        translate(a, "hand", {{0, 0, -h * 0.3f}, {1.2f, 0, 0}, {1.5f, 0, h * 0.03f}, {2, 0, 0}});
        colour(a, "title", {{0, "ffffff00"}, {0.4f, "ffffffff"}});
    } else if (k == "bubble") {
        for (std::size_t i = 0; i < entry_.words.size(); ++i) {
            // Animations are numbered from 1: with three words "1" to "3" match, while "0", "4" or
            // "01" leave the object empty. The same number selects the attachment, "word_2" for
            // "2".
            if (name != std::to_string(i + 1)) continue;
            attachment(a, "word", "word_" + name);
            scale(a, "bubble", {{0, 0.3f, 0.3f}, {0.12f, 1.15f, 1.15f}, {0.25f, 1, 1}, {0.5f, 1, 1}});
        }
    }
}

}  // namespace assetgen
