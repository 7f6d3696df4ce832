/*
 * Turns a skeleton entry into a figure: a tree of bones with pictures hung on them, sized as
 * fractions of the entry's height. build picks one builder from the entry's kind and, for zombies,
 * its figure name. Each builder adds a parent bone before its children and a bone before its
 * pictures, and positions are relative to the parent bone, with y up. The order in which slots
 * first appear is the drawing order, so moving a part call changes what covers what. The role
 * strings are passed on for the animation builder and have no effect here.
 */
#include "FigureFactory.h"

#include <algorithm>

namespace assetgen {

namespace {

const Colour kSkin{150, 180, 110, 255};   // zombie green
const Colour kLivingSkin{245, 205, 175, 255};
const Colour kDark{50, 45, 40, 255};

// Appends without checking that the parent exists, so the name must match a bone the builder has
// already added; only the root passes an empty parent.
void bone(Figure& f, std::string name, std::string parent, float x, float y, float rotation = 0.0f,
          std::string role = {}) {
    f.bones.push_back({std::move(name), std::move(parent), x, y, rotation, std::move(role)});
}

void part(Figure& f, std::string slot, std::string boneName, float x, float y, float w, float h, std::string shape,
          Colour fill, std::string label = {}, bool setup = true) {
    // Slot and attachment share one name here, and the copy has to be made before slot is moved
    // from. Figures with several attachments in a slot, the hero and the bubble, fill f.parts
    // directly instead.
    std::string attachment = slot;
    f.parts.push_back({std::move(slot), std::move(attachment), std::move(boneName), x, y, w, h, std::move(shape), fill,
                       std::move(label), setup});
}

}  // namespace

// The kind is tested before the figure name, so a figure name matters only for zombies. An unknown
// kind goes to effect, which gives it a bare root, and an unknown or empty figure name becomes a
// humanoid.
Figure FigureFactory::build(const SkeletonEntry& s) const {
    if (s.kind == "hero") return hero(s);
    if (s.kind == "face") return face(s);
    if (s.kind != "zombie") return effect(s);
    if (s.figure == "scorpion") return scorpion(s);
    if (s.figure == "camel") return quadruped(s, true);
    if (s.figure == "bear") return quadruped(s, false);
    if (s.figure == "helicopter") return helicopter(s);
    if (s.figure == "jet") return jet(s);
    if (s.figure == "bulldozer") return bulldozer(s);
    if (s.figure == "igloo") return igloo(s);
    return humanoid(s);
}

// Builds the two-legged zombies, including girl, robot and daemon, which differ in colours, arm
// angles and a few shapes. Parts go in from back to front: wing, back arm, legs, torso, hair,
// head, hat, front arm, prop.
Figure FigureFactory::humanoid(const SkeletonEntry& s) const {
    Figure f;
    const float h = s.height;
    const Colour cloth = Colour::fromHex(s.colour);
    const bool fat = s.build == "fat", giant = s.build == "giant", small = s.build == "small";
    const bool girl = s.figure == "girl", robot = s.figure == "robot", daemon = s.figure == "daemon";
    // Fat wins over giant and daemon, and the factors do not multiply. Only widths and the
    // sideways spread of the legs use it, so a fat zombie is as tall as a thin one.
    const float widen = fat ? 1.5f : (giant || daemon) ? 1.3f : 1.0f;
    // The innocent girl is a living child, not a zombie: warm skin, arms at her sides.
    const Colour skin = robot    ? Colour{170, 175, 185, 255}
                        : daemon ? Colour{170, 40, 40, 255}
                        : girl   ? kLivingSkin
                                 : kSkin;
    // At a height of 100 the legs are 40, the torso 36 and the head 22. The head's centre sits at
    // 40 + 36 + 9.9 = 85.9, so its top is at 96.9, inside the figure.
    const float legH = h * 0.4f, torsoH = h * 0.36f, head = h * 0.22f;
    f.width = h * 0.5f * widen;
    f.height = h;
    bone(f, "root", "", 0, 0);
    bone(f, "hip", "root", 0, legH, 0, "hip");
    // Tilting the torso takes the head, both arms and any wing with it, while the legs hang from
    // the hip and stay upright.
    bone(f, "torso", "hip", 0, 0, small ? 12.0f : 0.0f, "torso");
    bone(f, "head", "torso", 0, torsoH, 0, "head");
    // Arm pictures hang straight down from the shoulder, so an unrotated arm would rest at the
    // side. The large negative angles swing them to the left, the way the figure faces.
    bone(f, "arm_back", "torso", h * 0.04f, torsoH * 0.9f, girl ? -12.0f : -70.0f, "arm_b");
    bone(f, "arm_front", "torso", -h * 0.04f, torsoH * 0.9f, girl ? 8.0f : -80.0f, "arm_a");
    bone(f, "leg_back", "hip", h * 0.05f * widen, 0, 0, "leg_b");
    bone(f, "leg_front", "hip", -h * 0.05f * widen, 0, 0, "leg_a");
    if (daemon) {
        bone(f, "wing_back", "torso", h * 0.1f, torsoH * 0.8f, 0, "wing");
        // Added before every other part so that the wing lies behind the whole body.
        part(f, "wing_back", "wing_back", h * 0.18f, h * 0.05f, h * 0.4f, h * 0.3f, "ellipse", Colour{90, 20, 30, 255});
    }
    const float armW = h * 0.09f * widen, legW = h * 0.12f * widen;
    // The back arm and both legs get darker shades than the front arm and torso, which sets them
    // apart where they overlap. The pictures are centred half-way down the limb, so the bone sits
    // at the joint.
    part(f, "arm_back", "arm_back", 0, -h * 0.15f, armW, h * 0.32f, "round", skin.shade(-0.15f));
    part(f, "leg_back", "leg_back", 0, -legH / 2, legW, legH, "round", cloth.shade(-0.35f));
    part(f, "leg_front", "leg_front", 0, -legH / 2, legW, legH, "round", cloth.shade(-0.25f));
    if (girl)
        part(f, "torso", "torso", 0, torsoH * 0.4f, h * 0.42f, torsoH * 1.25f, "dress", cloth, s.label);
    else
        part(f, "torso", "torso", 0, torsoH / 2, h * 0.34f * widen, torsoH, robot ? "rect" : "round", cloth, s.label);
    // Her hair falls behind the head, so the face stays in sight.
    if (girl) part(f, "hair", "head", 0, head * 0.35f, head * 1.35f, head * 1.2f, "round", Colour{120, 60, 30, 255});
    // Pictures are centred on their position, so 0.45 of a head up leaves the chin 0.05 of a head
    // below the neck joint, overlapping the torso without a gap.
    part(f, "head", "head", 0, head * 0.45f, head * (robot ? 1.0f : 0.95f), head,
         robot ? "robot_head" : girl ? "girl_head" : "zombie_head", skin);
    // Follows the head so that the hat is drawn over it, yet comes before the front arm, which can
    // pass in front of both.
    addHat(f, s, head);
    part(f, "arm_front", "arm_front", 0, -h * 0.15f, armW, h * 0.32f, "round", skin);
    addProp(f, s, h);
    return f;
}

// All hats hang on the head bone and move with it. An empty or unknown name adds nothing. Offsets
// count in head heights from the neck joint, where the head picture runs from -0.05 to 0.95.
void FigureFactory::addHat(Figure& f, const SkeletonEntry& s, float head) const {
    const std::string& hat = s.hat;
    if (hat == "mask") part(f, "hat", "head", 0, head * 0.5f, head, head * 0.25f, "rect", kDark);
    else if (hat == "hood") part(f, "hat", "head", head * 0.05f, head * 0.5f, head * 1.3f, head * 1.25f, "ring", Colour{230, 225, 210, 255});
    else if (hat == "feather") part(f, "hat", "head", head * 0.2f, head * 1.1f, head * 0.3f, head * 0.8f, "ellipse", Colour{230, 60, 40, 255});
    else if (hat == "horns") part(f, "hat", "head", 0, head * 1.05f, head * 1.2f, head * 0.4f, "horns", Colour{240, 230, 200, 255});
    else if (hat == "hair") part(f, "hat", "head", head * 0.25f, head * 0.45f, head * 0.6f, head * 1.3f, "round", Colour{120, 60, 30, 255});
    // Stands apart from the chain above because it depends on the figure, not on the hat name. The
    // bar runs from 0.9 to 1.3 head heights, so its foot overlaps the top of the head.
    if (s.figure == "robot") part(f, "hat", "head", 0, head * 1.1f, head * 0.1f, head * 0.4f, "rect", Colour{230, 40, 40, 255});
}

// An empty or unknown prop name adds nothing. Most props hang on the front arm and swing with it;
// the cannon hangs on the torso, so arm movement leaves it still.
void FigureFactory::addProp(Figure& f, const SkeletonEntry& s, float h) const {
    const std::string& p = s.prop;
    // The arm picture is 0.32h long and centred at -0.15h, so it ends at -0.31h; this point lies
    // just inside that end. The chain and crutch are longer and are centred a little further out.
    const float hand = -h * 0.3f;
    if (p == "guitar") part(f, "prop", "arm_front", 0, hand, h * 0.18f, h * 0.4f, "guitar", Colour{200, 90, 30, 255});
    else if (p == "bottle") part(f, "prop", "arm_front", 0, hand, h * 0.07f, h * 0.18f, "round", Colour{40, 140, 60, 255});
    else if (p == "bomb") part(f, "prop", "arm_front", 0, hand, h * 0.2f, h * 0.2f, "bomb", Colour{40, 40, 40, 255});
    else if (p == "chain") part(f, "prop", "arm_front", 0, hand * 1.3f, h * 0.08f, h * 0.3f, "chain", Colour{150, 150, 160, 255});
    else if (p == "gun") part(f, "prop", "arm_front", 0, hand, h * 0.09f, h * 0.28f, "rect", Colour{40, 40, 45, 255});
    else if (p == "cannon") part(f, "prop", "torso", -h * 0.15f, h * 0.35f, h * 0.5f, h * 0.14f, "rect", Colour{60, 60, 65, 255});
    else if (p == "crutch") part(f, "prop", "arm_front", 0, hand * 1.2f, h * 0.05f, h * 0.55f, "rect", Colour{140, 100, 60, 255});
    else if (p == "bow") part(f, "prop", "arm_front", 0, hand, h * 0.12f, h * 0.45f, "ring", Colour{140, 90, 40, 255});
    else if (p == "iceball") part(f, "prop", "arm_front", 0, hand, h * 0.2f, h * 0.2f, "iceball", Colour{160, 224, 255, 255});
}

// Builds a low body with three legs, a claw at the front and a jointed tail. The legs come first
// so that the body covers their upper ends.
Figure FigureFactory::scorpion(const SkeletonEntry& s) const {
    Figure f;
    const float h = s.height;
    const Colour c = Colour::fromHex(s.colour);
    f.width = h * 1.4f;
    f.height = h;
    bone(f, "root", "", 0, 0);
    bone(f, "hip", "root", 0, h * 0.25f, 0, "hip");
    for (int i = 0; i < 3; ++i) {
        const std::string n = "leg_" + std::to_string(i);
        // The legs stand at -0.25h, 0 and 0.25h. The middle one gets the other role, so it can
        // step against its neighbours. Each picture reaches 0.25h below the hip, which is exactly
        // the hip's height above the ground.
        bone(f, n, "hip", h * (-0.25f + 0.25f * i), 0, 0, i % 2 ? "leg_a" : "leg_b");
        part(f, n, n, 0, -h * 0.12f, h * 0.06f, h * 0.26f, "round", c.shade(-0.35f));
    }
    bone(f, "torso", "hip", 0, 0, 0, "torso");
    part(f, "torso", "torso", 0, 0, h * 0.9f, h * 0.3f, "ellipse", c, s.label);
    // The body is 0.9h wide, so -0.45h is its front tip. The claw's bone hangs on the head and
    // follows it.
    bone(f, "head", "torso", -h * 0.45f, 0, 0, "head");
    part(f, "head", "head", -h * 0.08f, 0, h * 0.2f, h * 0.18f, "zombie_head", c.shade(0.1f));
    bone(f, "arm_front", "head", -h * 0.1f, h * 0.02f, -80, "arm_a");
    part(f, "arm_front", "arm_front", 0, -h * 0.12f, h * 0.1f, h * 0.26f, "claw", c.shade(-0.2f));
    // The tail curls up over the back in three segments, the sting last.
    std::string parent = "torso";
    // Only the first segment starts from a point on the body; after it, x and y are reset to the
    // end of the previous segment.
    float x = h * 0.4f, y = h * 0.05f;
    for (int i = 0; i < 3; ++i) {
        const std::string n = "tail_" + std::to_string(i);
        // Rotations add up along the chain: 70, then 105, then 140, which bends the tail up and
        // forwards. Each picture runs from -0.02h to 0.22h along its bone, so neighbours overlap
        // at the joints, which are 0.2h apart.
        bone(f, n, parent, x, y, i == 0 ? 70.0f : 35.0f, "tail");
        part(f, n, n, h * 0.1f, 0, h * 0.24f, h * 0.12f, "ellipse", c.shade(-0.1f * i));
        parent = n;
        x = h * 0.2f;
        y = 0;
    }
    // Hangs on the last segment by name, so a change to the number of segments must change this
    // name too.
    part(f, "sting", "tail_2", h * 0.25f, 0, h * 0.12f, h * 0.1f, "ellipse", Colour{60, 20, 20, 255});
    return f;
}

// Serves both the camel, with a rider, and the bear, without one. The flag also selects the
// proportions: the camel has longer legs and a shorter, slimmer body.
Figure FigureFactory::quadruped(const SkeletonEntry& s, bool rider) const {
    Figure f;
    const float h = s.height;
    const Colour c = Colour::fromHex(s.colour);
    const float legH = h * (rider ? 0.35f : 0.3f), bodyW = h * (rider ? 0.7f : 1.0f), bodyH = h * (rider ? 0.25f : 0.4f);
    f.width = bodyW * 1.4f;
    f.height = h;
    bone(f, "root", "", 0, 0);
    bone(f, "hip", "root", 0, legH, 0, "hip");
    // The first two entries are the far legs, front and hind, and the last two the near ones. Near
    // legs are shifted and get a lighter shade, so all four stay visible from the side.
    const float xs[4] = {-bodyW * 0.35f, bodyW * 0.3f, -bodyW * 0.25f, bodyW * 0.4f};
    for (int i = 0; i < 4; ++i) {
        const std::string n = "leg_" + std::to_string(i);
        // Even indices are front legs and odd ones hind legs, so each pair shares a role.
        bone(f, n, "hip", xs[i], 0, 0, i % 2 ? "leg_a" : "leg_b");
        part(f, n, n, 0, -legH / 2, h * 0.09f, legH, "round", i < 2 ? c.shade(-0.3f) : c.shade(-0.15f));
    }
    bone(f, "torso", "hip", 0, 0, 0, "torso");
    // The label goes on the body only when there is no rider; otherwise the rider's body carries
    // it, so it appears once.
    part(f, "torso", "torso", 0, bodyH * 0.4f, bodyW, bodyH, "ellipse", c, rider ? std::string{} : s.label);
    if (rider) part(f, "hump", "torso", bodyW * 0.05f, bodyH * 0.8f, bodyW * 0.4f, bodyH * 0.6f, "ellipse", c);
    // The neck has the head role because the animal has no separate head bone; the snout hangs on
    // it too, so both move together.
    bone(f, "neck", "torso", -bodyW * 0.45f, bodyH * 0.5f, rider ? 40.0f : 0.0f, "head");
    if (rider) {
        part(f, "neck", "neck", -h * 0.08f, 0, h * 0.3f, h * 0.14f, "round", c.shade(0.05f));
        part(f, "snout", "neck", -h * 0.24f, -h * 0.01f, h * 0.14f, h * 0.11f, "ellipse", c.shade(-0.1f));
    } else {
        // A big round bear head with a zombie's eye, snout to the front.
        part(f, "neck", "neck", -h * 0.1f, h * 0.04f, h * 0.3f, h * 0.27f, "zombie_head", c.shade(0.05f));
        part(f, "snout", "neck", -h * 0.26f, -h * 0.02f, h * 0.13f, h * 0.1f, "ellipse", c.shade(-0.1f));
    }
    // Everything below belongs to the rider.
    if (!rider) return f;
    // The rider sits on the hump and fires from the saddle.
    bone(f, "rider", "torso", 0, bodyH, 0, "rider");
    // The rider's bone is 0.35h + 0.25h = 0.6h above the ground. With 0.26h of body and a head
    // reaching 0.125h above the neck, the head ends at 0.985h, just within the figure's height.
    part(f, "rider_body", "rider", 0, h * 0.13f, h * 0.18f, h * 0.26f, "round", Colour{80, 60, 120, 255}, s.label);
    bone(f, "rider_head", "rider", 0, h * 0.26f, 0, "head");
    part(f, "rider_head", "rider_head", 0, h * 0.06f, h * 0.13f, h * 0.13f, "zombie_head", kSkin);
    part(f, "turban", "rider_head", 0, h * 0.12f, h * 0.15f, h * 0.07f, "ellipse", Colour{240, 240, 230, 255});
    bone(f, "arm_front", "rider", -h * 0.02f, h * 0.22f, -80, "arm_a");
    part(f, "arm_front", "arm_front", 0, -h * 0.08f, h * 0.05f, h * 0.18f, "round", kSkin);
    // Hung on the arm bone and centred near the hand, so it continues the line of the arm and
    // takes over its angle.
    part(f, "rifle", "arm_front", 0, -h * 0.18f, h * 0.04f, h * 0.22f, "rect", kDark);
    return f;
}

// Tail, fin and skids are added before the hull and lie behind it; the window, mast, rotor and gun
// follow and lie in front.
Figure FigureFactory::helicopter(const SkeletonEntry& s) const {
    Figure f;
    const float h = s.height;
    const Colour c = Colour::fromHex(s.colour);
    f.width = h * 1.6f;
    f.height = h;
    bone(f, "root", "", 0, 0);
    bone(f, "hip", "root", 0, h * 0.45f, 0, "hip");
    bone(f, "torso", "hip", 0, 0, 0, "torso");
    part(f, "tail", "torso", h * 0.55f, h * 0.05f, h * 0.7f, h * 0.12f, "rect", c.shade(-0.15f));
    part(f, "fin", "torso", h * 0.88f, h * 0.15f, h * 0.12f, h * 0.25f, "round", c.shade(-0.25f));
    part(f, "skids", "torso", 0, -h * 0.3f, h * 0.8f, h * 0.08f, "rect", kDark);
    part(f, "torso", "torso", h * 0.03f, 0, h * 0.85f, h * 0.5f, "ellipse", c, s.label);
    part(f, "window", "torso", -h * 0.36f, h * 0.06f, h * 0.14f, h * 0.18f, "ellipse", Colour{140, 200, 240, 255});
    // The blades have a bone of their own so that they can move without the hull. The mast stays
    // on the torso and spans 0.22h to 0.32h, joining the hull's top at 0.25h to the rotor at 0.3h.
    bone(f, "rotor", "torso", 0, h * 0.3f, 0, "rotor");
    part(f, "mast", "torso", 0, h * 0.27f, h * 0.06f, h * 0.1f, "rect", kDark);
    part(f, "rotor", "rotor", 0, 0, h * 1.4f, h * 0.05f, "rect", Colour{40, 40, 40, 255});
    // The gun is nested in an aiming bone, so turning that bone swings the gun about its mount
    // while the gun bone remains free for a movement of its own. The hero uses the same pair of
    // names.
    bone(f, "top_wrapper", "torso", -h * 0.3f, -h * 0.2f, 0, "aim");
    bone(f, "gun", "top_wrapper", 0, 0, 0, "gun");
    part(f, "gun", "gun", -h * 0.12f, 0, h * 0.26f, h * 0.07f, "rect", Colour{30, 30, 30, 255});
    return f;
}

// The far wing and the flame come before the body and are partly hidden by it, while the fin,
// canopy and near wing are drawn over it.
Figure FigureFactory::jet(const SkeletonEntry& s) const {
    Figure f;
    const float h = s.height;
    const Colour c = Colour::fromHex(s.colour);
    f.width = h * 1.8f;
    f.height = h;
    bone(f, "root", "", 0, 0);
    bone(f, "hip", "root", 0, h * 0.45f, 0, "hip");
    bone(f, "torso", "hip", 0, 0, 0, "torso");
    part(f, "wing_far", "torso", h * 0.1f, h * 0.12f, h * 0.5f, h * 0.12f, "rect", c.shade(-0.3f));
    // The body is 1.6h long, so 0.8h is its tail end. The flame picture is shifted by about half
    // its width and so starts at the bone instead of being centred on it.
    bone(f, "flame", "torso", h * 0.8f, 0, 0, "flame");
    part(f, "flame", "flame", h * 0.12f, 0, h * 0.25f, h * 0.14f, "flame", Colour{255, 150, 40, 255});
    part(f, "torso", "torso", 0, 0, h * 1.6f, h * 0.28f, "jet_body", c, s.label);
    part(f, "fin", "torso", h * 0.65f, h * 0.25f, h * 0.2f, h * 0.3f, "round", c.shade(-0.15f));
    part(f, "canopy", "torso", -h * 0.35f, h * 0.14f, h * 0.3f, h * 0.14f, "ellipse", Colour{140, 200, 240, 255});
    part(f, "wing", "torso", h * 0.2f, -h * 0.16f, h * 0.5f, h * 0.1f, "rect", c.shade(-0.1f));
    // Hangs straight on the torso: unlike the helicopter, the jet has no aiming bone.
    bone(f, "gun", "torso", -h * 0.5f, -h * 0.12f, 0, "gun");
    part(f, "gun", "gun", 0, 0, h * 0.25f, h * 0.05f, "rect", kDark);
    return f;
}

// Track and wheels hang on the root and the rest on the hip, so the body can move while the track
// stays on the ground.
Figure FigureFactory::bulldozer(const SkeletonEntry& s) const {
    Figure f;
    const float h = s.height;
    const Colour c = Colour::fromHex(s.colour);
    f.width = h * 1.5f;
    f.height = h;
    bone(f, "root", "", 0, 0);
    part(f, "track", "root", 0, h * 0.12f, h * 1.1f, h * 0.24f, "round", Colour{50, 50, 50, 255});
    for (int i = 0; i < 3; ++i) {
        const std::string n = "wheel_" + std::to_string(i);
        // The wheels sit at half the track's height. The track is added first, otherwise it would
        // hide them.
        bone(f, n, "root", h * (-0.35f + 0.35f * i), h * 0.12f, 0, "wheel");
        part(f, n, n, 0, 0, h * 0.18f, h * 0.18f, "wheel", Colour{120, 120, 120, 255});
    }
    // The track is 0.24h high, so the hip rests on its upper edge.
    bone(f, "hip", "root", 0, h * 0.24f, 0, "hip");
    bone(f, "torso", "hip", 0, 0, 0, "torso");
    part(f, "torso", "torso", h * 0.05f, h * 0.18f, h * 0.95f, h * 0.36f, "rect", c, s.label);
    part(f, "cab", "torso", h * 0.2f, h * 0.55f, h * 0.4f, h * 0.4f, "rect", c.shade(-0.1f));
    part(f, "cab_window", "torso", h * 0.2f, h * 0.58f, h * 0.28f, h * 0.24f, "rect", Colour{140, 200, 240, 255});
    // The cab ends 0.75h above the torso bone and the head picture starts at 0.76h, so the driver
    // looks out over the roof.
    bone(f, "head", "torso", h * 0.2f, h * 0.76f, 0, "head");
    part(f, "head", "head", 0, h * 0.07f, h * 0.14f, h * 0.14f, "zombie_head", kSkin);
    // The blade takes the place of the front arm: the bone keeps that name, but the slot is called
    // blade.
    bone(f, "arm_front", "torso", -h * 0.4f, h * 0.25f, 0, "blade");
    part(f, "blade", "arm_front", -h * 0.15f, -h * 0.05f, h * 0.14f, h * 0.5f, "rect", c.shade(-0.35f));
    return f;
}

// There are no legs, so hip and torso both sit on the ground. A picture's centre is half its
// height up, which puts the foot of dome and door at zero.
Figure FigureFactory::igloo(const SkeletonEntry& s) const {
    Figure f;
    const float h = s.height;
    const Colour c = Colour::fromHex(s.colour);
    f.width = h * 1.4f;
    f.height = h;
    bone(f, "root", "", 0, 0);
    bone(f, "hip", "root", 0, 0, 0, "hip");
    bone(f, "torso", "hip", 0, 0, 0, "torso");
    part(f, "torso", "torso", 0, h * 0.4f, h * 1.3f, h * 0.8f, "dome", c, s.label);
    part(f, "door", "torso", -h * 0.35f, h * 0.16f, h * 0.3f, h * 0.32f, "dome", Colour{40, 50, 70, 255});
    // Centred on the door and added after it, the head shows in the opening: it spans 0.2h to
    // 0.4h, and the door ends at 0.32h.
    bone(f, "head", "torso", -h * 0.35f, h * 0.3f, 0, "head");
    part(f, "head", "head", 0, 0, h * 0.2f, h * 0.2f, "zombie_head", kSkin);
    return f;
}

// One skeleton serves all commandos and weapons. The bones are built once; each hero then adds its
// own attachments to the same slots, and each weapon adds one to the gun slot.
Figure FigureFactory::hero(const SkeletonEntry& s) const {
    Figure f;
    const float h = s.height;
    f.width = h * 0.6f;
    f.height = h;
    f.facesLeft = false;
    const float legH = h * 0.42f, torsoH = h * 0.34f, head = h * 0.22f;
    bone(f, "root", "", 0, 0);
    bone(f, "hip", "root", 0, legH, 0, "hip");
    bone(f, "torso", "hip", 0, 0, 0, "torso");
    bone(f, "head", "torso", 0, torsoH, 0, "head");
    // The hero faces right, so the back leg is to the left, the reverse of the zombies, and the
    // arm angles below are positive.
    bone(f, "leg_back", "hip", -h * 0.05f, 0, 0, "stand_leg");
    bone(f, "leg_front", "hip", h * 0.05f, 0, 0, "stand_leg");
    // Both arms and the gun hang on this bone at shoulder height, so one rotation aims them
    // together while head and legs keep their pose. The gun's bone is 0.24h out, about where the
    // 0.25h long arms end.
    bone(f, "top_wrapper", "torso", 0, torsoH * 0.85f, 0, "aim");
    bone(f, "arm_back", "top_wrapper", -h * 0.03f, 0, 80, "hero_arm");
    bone(f, "arm_front", "top_wrapper", h * 0.03f, 0, 95, "hero_arm");
    bone(f, "gun", "top_wrapper", h * 0.24f, -h * 0.02f, 0, "gun");
    const bool first = true;
    for (std::size_t i = 0; i < s.heroes.size(); ++i) {
        const HeroLook& look = s.heroes[i];
        const Colour c = Colour::fromHex(look.colour);
        const Colour skin = look.prefix == "hero4" ? Colour{120, 80, 50, 255} : Colour{240, 200, 160, 255};
        // Only the first hero shows in the set-up pose; the others wait in the same slots as
        // alternatives.
        const bool setup = first && i == 0;
        auto add = [&](const std::string& slot, const std::string& b, float x, float y, float w, float hh,
                       const std::string& shape, Colour fill, const std::string& text = {}) {
            // The prefix keeps attachments of a shared slot apart: slot torso holds hero4_torso
            // beside those of the other heroes. The part helper cannot be used, as it gives both
            // the same name.
            f.parts.push_back({slot, look.prefix + "_" + slot, b, x, y, w, hh, shape, fill, text, setup});
        };
        add("arm_back", "arm_back", 0, -h * 0.12f, h * 0.08f, h * 0.26f, "round", c.shade(-0.3f));
        add("leg_back", "leg_back", 0, -legH / 2, h * 0.12f, legH, "round", Colour{60, 70, 50, 255});
        add("leg_front", "leg_front", 0, -legH / 2, h * 0.12f, legH, "round", Colour{80, 90, 60, 255});
        add("torso", "torso", 0, torsoH / 2, h * 0.32f, torsoH, "round", c, look.name);
        // The prefix is passed on within the shape name, so the shape painter can tell whose head
        // to draw; the fill is the hero's own colour, not the skin.
        add("head", "head", 0, head * 0.5f, head, head * 1.1f, "hero_head:" + look.prefix, c);
        add("arm_front", "arm_front", 0, -h * 0.12f, h * 0.08f, h * 0.26f, "round", skin);
    }
    // Every weapon is an attachment of the one gun slot, drawn over the arms.
    for (std::size_t i = 0; i < s.weapons.size(); ++i)
        f.parts.push_back({"gun", "gun_" + s.weapons[i], "gun", h * 0.1f, 0, h * 0.42f, h * 0.16f, "gun:" + s.weapons[i],
                           Colour{90, 95, 105, 255}, {}, i == 0});
    // Slot order follows first appearance, so put the gun after the front arm of the first commando.
    std::stable_partition(f.parts.begin(), f.parts.end(), [](const FigurePart& p) { return p.slot != "gun"; });
    return f;
}

// Builds a talking head. Eyes and jaw have bones of their own below the neck, so they can move
// separately and still follow the head.
Figure FigureFactory::face(const SkeletonEntry& s) const {
    Figure f;
    const float h = s.height;
    const Colour c = Colour::fromHex(s.colour);
    f.width = h * 0.8f;
    f.height = h;
    f.facesLeft = false;
    bone(f, "root", "", 0, 0);
    // A bust: the chest fills the lower part, so a screen that lets the figure rise from below
    // its bottom edge cuts the chest, never the face.
    bone(f, "neck", "root", 0, h * 0.36f, 0, "head");
    // The throat joins the chin to the chest, behind both, so the head does not float.
    const Colour throat = s.hero == "hero4" ? Colour{120, 80, 50, 255} : Colour{240, 200, 160, 255};
    // Spans 0.34h to 0.5h, while the chest ends at 0.4h and the face starts at 0.36h, so it
    // overlaps both. It must stay the first part to lie behind them.
    part(f, "throat", "root", 0, h * 0.42f, h * 0.17f, h * 0.16f, "rect", throat);
    part(f, "shoulders", "root", 0, h * 0.2f, h * 0.85f, h * 0.4f, "round", c.shade(-0.2f));
    // The neck bone is at 0.36h and the picture is 0.6h high, so the face stands on the bone and
    // ends at 0.96h.
    part(f, "face", "neck", 0, h * 0.3f, h * 0.525f, h * 0.6f, "hero_head:" + s.hero, c);
    bone(f, "eyes", "neck", 0, h * 0.3225f, 0, "eyes");
    part(f, "eyes", "eyes", 0, 0, h * 0.24f, h * 0.06f, "eyes", Colour{30, 24, 20, 255});
    bone(f, "jaw", "neck", 0, h * 0.165f, 0, "jaw");
    part(f, "mouth", "jaw", 0, 0, h * 0.15f, h * 0.045f, "ellipse", Colour{120, 30, 30, 255});
    return f;
}

// Handles the remaining kinds, each with its own small set of bones. The size set here is square,
// and the wider kinds replace the width.
Figure FigureFactory::effect(const SkeletonEntry& s) const {
    Figure f;
    const float h = s.height;
    const Colour c = Colour::fromHex(s.colour);
    f.width = h;
    f.height = h;
    f.facesLeft = false;
    bone(f, "root", "", 0, 0);
    if (s.kind == "coin") {
        bone(f, "coin", "root", 0, 0, 0, "spin");
        part(f, "coin", "coin", 0, 0, h, h, "coin", c);
    } else if (s.kind == "flash") {
        bone(f, "flash", "root", 0, 0, 0, "burst");
        // Comes before the star, which is smaller and is drawn on top, leaving the ring visible
        // around it.
        part(f, "ring", "flash", 0, 0, h, h, "ring", c);
        part(f, "flash", "flash", 0, 0, h * 0.8f, h * 0.8f, "star", c.shade(0.3f));
    } else if (s.kind == "explosion") {
        f.width = h * 2.2f;
        // The outer puffs reach 0.45h + 0.4h = 0.85h to each side, which fits into the width of
        // 2.2h.
        const float xs[3] = {-h * 0.45f, 0.0f, h * 0.45f};
        for (int i = 0; i < 3; ++i) {
            const std::string n = "puff_" + std::to_string(i);
            bone(f, n, "root", xs[i], h * (0.35f + 0.1f * (i % 2)), 0, "burst");
            // The mix grows with the index, 0, 0.3 and 0.6, so the puffs turn from the entry's
            // colour towards smoky brown.
            part(f, n, n, 0, 0, h * 0.8f, h * 0.7f, "ellipse", c.mix(Colour{90, 80, 70, 255}, 0.3f * i));
        }
        bone(f, "core", "root", 0, h * 0.4f, 0, "burst");
        part(f, "core", "core", 0, 0, h * 0.7f, h * 0.7f, "star", Colour{255, 230, 120, 255});
    } else if (s.kind == "powerups") {
        // Both items share one skeleton and the same origin, each on its own bone so that they can
        // be animated apart.
        bone(f, "bomb", "root", 0, 0, 0, "spin_round");
        part(f, "bomb", "bomb", 0, 0, h, h, "bomb", Colour{60, 60, 60, 255});
        bone(f, "nitro", "root", 0, 0, 0, "spin_round");
        part(f, "nitro", "nitro", 0, 0, h * 0.7f, h * 0.7f, "flask", Colour{48, 160, 224, 255});
    } else if (s.kind == "star") {
        bone(f, "star", "root", 0, 0, 0, "pop");
        part(f, "star", "star", 0, 0, h, h, "star", c);
    } else if (s.kind == "splash") {
        f.width = h * 1.1f;
        bone(f, "title", "root", 0, h * 0.55f, 0, "pop");
        part(f, "title", "title", 0, 0, h * 1.05f, h * 0.35f, "plate", c, s.label);
        bone(f, "hand", "root", 0, h * 0.05f, 0, "rise");
        // Shifted up by half its height, so the hand starts at its bone and extends upwards from
        // it.
        part(f, "hand", "hand", 0, h * 0.15f, h * 0.3f, h * 0.3f, "hand", kSkin);
    } else if (s.kind == "bubble") {
        f.width = h * 1.4f;
        bone(f, "bubble", "root", 0, h * 0.5f, 0, "pop");
        part(f, "bubble", "bubble", 0, 0, h * 1.4f, h, "bubble", c);
        // All words share one slot, as attachments word_1, word_2 and so on, with only the first
        // shown at set-up. Without words the slot is not created at all.
        for (std::size_t i = 0; i < s.words.size(); ++i)
            f.parts.push_back({"word", "word_" + std::to_string(i + 1), "bubble", 0, h * 0.08f, h * 1.2f, h * 0.5f, "text",
                               Colour{220, 40, 30, 255}, s.words[i], i == 0});
    }
    return f;
}

}  // namespace assetgen
