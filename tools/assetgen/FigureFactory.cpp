/*
 * Turns a skeleton entry into a figure: bones hung from parent bones, and pictures hung on those
 * bones, nearly all sized as shares of the entry's height. build() picks one builder from the
 * entry's kind and figure, and each builder appends to the figure it returns through the small
 * helpers below or by pushing a part directly. Order carries meaning: a bone is added after its
 * parent, and parts go in from back to front because their slots are drawn in that order.
 * Coordinates are relative to the parent with y up; the zombies face left, so forward is negative
 * x for them.
 */
#include "FigureFactory.h"

#include <algorithm>

namespace assetgen {

namespace {

const Colour kSkin{150, 180, 110, 255};   // zombie green
const Colour kLivingSkin{245, 205, 175, 255};
const Colour kDark{50, 45, 40, 255};

// Position and rotation are relative to the parent, which the callers here add first. Scale keeps
// its default of 1; a bone that needs another sets it afterwards.
void bone(Figure& f, std::string name, std::string parent, float x, float y, float rotation = 0.0f,
          std::string role = {}) {
    f.bones.push_back({std::move(name), std::move(parent), x, y, rotation, std::move(role)});
}

void part(Figure& f, std::string slot, std::string boneName, float x, float y, float w, float h, std::string shape,
          Colour fill, std::string label = {}, bool setup = true) {
    // Slot and attachment share a name here. The copy has to be taken before the slot string is
    // moved into the part below. A part with another attachment name, or one turned against its
    // bone, is pushed onto the list directly instead.
    std::string attachment = slot;
    f.parts.push_back({std::move(slot), std::move(attachment), std::move(boneName), x, y, w, h, std::move(shape), fill,
                       std::move(label), setup});
}

}  // namespace

// The kind is tested before the figure. A kind that is not named here goes to effect(), and a
// zombie whose figure is not named becomes a humanoid, so a new zombie figure walks on two legs
// until it gets a branch of its own.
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

namespace {

// The proportions of a walking body, by the build the manifest gives a kind.
struct Build {
    float widen = 1.0f;    // width of torso and limbs against a plain zombie's
    float legs = 0.4f;     // leg length, of the figure's height
    // Share of the figure's height, as are legs and head. The defaults add up to 0.4 + 0.36 + 0.22
    // = 0.98, so a change to one usually calls for a change to another.
    float torso = 0.36f;
    float head = 0.22f;
    float lean = 0.0f;     // degrees the torso leans forward
    // Also a share of the height. With the defaults the shoulders sit at 0.4 + 0.9 * 0.36 = 0.724,
    // so a hanging arm of 0.32 ends at about hip height.
    float armLength = 0.32f;
    std::string torsoShape = "round";
    std::string headShape = "zombie_head";
};

// The figure is looked at before the build, so a robot marked fat keeps the robot's proportions.
// What a branch does not set keeps its default, and an unknown build gives the plain body.
Build buildOf(const SkeletonEntry& s) {
    Build b;
    if (s.figure == "girl") {
        b.legs = 0.36f, b.torso = 0.34f, b.head = 0.27f, b.torsoShape = "dress", b.headShape = "girl_head";
    } else if (s.figure == "robot") {
        b.widen = 1.25f, b.legs = 0.36f, b.torso = 0.4f, b.head = 0.18f, b.torsoShape = "rect", b.headShape = "robot_head";
    } else if (s.figure == "daemon") {
        // Differs from a plain zombie in width and torso shape alone; leg, torso and head shares
        // stay at their defaults.
        b.widen = 1.3f, b.torsoShape = "shoulders";
    } else if (s.build == "fat") {
        b.widen = 1.7f, b.legs = 0.3f, b.torso = 0.44f, b.head = 0.2f, b.torsoShape = "belly";
    } else if (s.build == "giant") {
        b.widen = 1.5f, b.legs = 0.38f, b.torso = 0.44f, b.head = 0.15f, b.torsoShape = "shoulders", b.armLength = 0.4f;
    } else if (s.build == "rock") {
        b.widen = 1.9f, b.legs = 0.24f, b.torso = 0.56f, b.head = 0.16f, b.torsoShape = "rock", b.armLength = 0.46f,
        b.headShape = "rock_head";
    } else if (s.build == "small") {
        // Angles turn counter-clockwise, so a positive lean tips the upright torso to the left,
        // which is forward for a figure facing left. Head and arms hang from the torso and tip
        // with it.
        b.widen = 0.9f, b.legs = 0.34f, b.torso = 0.3f, b.head = 0.26f, b.lean = 38.0f;
    }
    return b;
}

// Where the arms point in the set-up pose (degrees, 0 = hanging down, negative = forward and
// up): what a kind carries decides how it holds its arms.
std::pair<float, float> armsFor(const SkeletonEntry& s) {
    // Returns the front arm first, then the back arm. An arm's picture hangs below its bone, so
    // -90 swings it level to the left and -165 almost straight up. The first match wins: a rock
    // giant that carries a chain gets the chain's pose, not the rock's.
    const std::string& p = s.prop;
    if (s.figure == "girl") return {8.0f, -12.0f};
    if (p == "bomb" || p == "iceball") return {-165.0f, -150.0f};
    if (p == "bottle" || p == "machete") return {-145.0f, -40.0f};
    if (p == "cannon") return {-125.0f, -105.0f};
    if (p == "chain") return {-30.0f, -20.0f};
    if (p == "guitar") return {-45.0f, -20.0f};
    if (p == "gun" || p == "pistols" || p == "bow" || p == "blaster") return {-90.0f, -82.0f};
    // The back angle cancels the small build's lean: 38 from the torso and -38 here add up to 0,
    // so that arm hangs straight down.
    if (p == "crutch") return {-90.0f, -38.0f};  // the crutch stands upright against the lean
    if (s.build == "rock") return {-15.0f, -8.0f};
    // Both arms reach out ahead, a little below level.
    return {-80.0f, -70.0f};
}

}  // namespace

Figure FigureFactory::humanoid(const SkeletonEntry& s) const {
    Figure f;
    const float h = s.height;
    const Colour cloth = Colour::fromHex(s.colour);
    const bool girl = s.figure == "girl", robot = s.figure == "robot", daemon = s.figure == "daemon";
    const Build b = buildOf(s);
    // The innocent girl is a living child, not a zombie: warm skin, arms at her sides.
    const Colour skin = robot                ? Colour{170, 175, 185, 255}
                        : daemon             ? Colour{170, 40, 40, 255}
                        : girl               ? kLivingSkin
                        : s.build == "rock"  ? Colour{140, 125, 105, 255}
                        : s.prop == "iceball" ? Colour{150, 200, 215, 255}
                                             : kSkin;
    // Shares become lengths here. For a plain zombie 100 high the hip is at 40, the torso 36 long,
    // the head 22 high and the arms 32 long.
    const float legH = h * b.legs, torsoH = h * b.torso, head = h * b.head, armH = h * b.armLength;
    const auto [front, back] = armsFor(s);
    f.width = h * 0.5f * b.widen;
    f.height = h;
    // The root stands on the ground and the hip one leg length above it, so the feet end at y 0.
    bone(f, "root", "", 0, 0);
    // Torso and legs both hang from the hip, so a leaning torso leaves the legs upright.
    bone(f, "hip", "root", 0, legH, 0, "hip");
    bone(f, "torso", "hip", 0, 0, b.lean, "torso");
    // A rock giant's head sits sunk between its shoulders.
    bone(f, "head", "torso", 0, torsoH * (s.build == "rock" ? 0.82f : 1.0f), 0, "head");
    // The near arm and leg sit slightly forward of the middle and the far ones slightly behind it,
    // so both show from the side. Shoulders lie at nine tenths of the torso.
    bone(f, "arm_back", "torso", h * 0.04f * b.widen, torsoH * 0.9f, back, "arm_b");
    bone(f, "arm_front", "torso", -h * 0.04f * b.widen, torsoH * 0.9f, front, "arm_a");
    bone(f, "leg_back", "hip", h * 0.05f * b.widen, 0, 0, "leg_b");
    bone(f, "leg_front", "hip", -h * 0.05f * b.widen, 0, 0, "leg_a");
    if (daemon) {
        bone(f, "wing_back", "torso", h * 0.06f, torsoH * 0.85f, 0, "wing");
        // Wing and tail go in before the arms, legs and torso, so they are drawn behind the body.
        part(f, "wing_back", "wing_back", h * 0.2f, h * 0.2f, h * 0.55f, h * 0.5f, "wing", Colour{90, 20, 30, 255});
        part(f, "tail", "hip", h * 0.2f, -h * 0.12f, h * 0.3f, h * 0.3f, "tail", Colour{140, 30, 30, 255});
    }
    // Added this early so that the torso covers part of it, as something worn on the back.
    if (s.prop == "bow") part(f, "quiver", "torso", h * 0.1f, torsoH * 0.75f, h * 0.1f, h * 0.32f, "quiver", Colour{120, 80, 45, 255});
    // The hood is larger than the head and is added before it, so it frames the face. That is why
    // it is handled here and not in addHat(), which runs after the head.
    if (s.hat == "hood") part(f, "hood", "head", 0, head * 0.5f, head * 1.55f, head * 1.5f, "fur_hood", cloth);
    if (girl) {
        // Her hair falls behind the head, so the face stays in sight; bunches stand out each side.
        part(f, "hair", "head", 0, head * 0.35f, head * 1.35f, head * 1.2f, "round", Colour{120, 60, 30, 255});
        // One bunch sits to the right of the head and goes in before it, so the head overlaps its
        // inner edge.
        part(f, "pigtail_back", "head", head * 0.7f, head * 0.35f, head * 0.45f, head * 0.7f, "pigtail", Colour{120, 60, 30, 255});
    }
    const float armW = h * 0.09f * b.widen, legW = h * (s.outfit == "baggy" ? 0.2f : 0.12f) * b.widen;
    part(f, "arm_back", "arm_back", 0, -armH / 2, armW, armH, "round", skin.shade(-0.15f));
    // The second pistol belongs to the far hand, so it goes in before the legs and torso and
    // passes behind them. Its own turn is the opposite of the arm's: -82 on the bone and 82 on the
    // picture cancel out.
    if (s.prop == "pistols") {
        f.parts.push_back({"prop_back", "prop_back", "arm_back", 0, -armH - h * 0.06f, h * 0.26f, h * 0.14f,
                           "held_gun:black_witch", Colour{70, 72, 80, 255}, {}, true, -back});
    }
    const std::string legShape = s.outfit == "baggy" ? "baggy" : robot ? "rect" : "round";
    // The far leg is darker than the near one, which keeps the two apart where they cross.
    part(f, "leg_back", "leg_back", 0, -legH / 2, legW, legH, legShape, cloth.shade(-0.35f));
    part(f, "leg_front", "leg_front", 0, -legH / 2, legW, legH, legShape, cloth.shade(-0.25f));
    const float torsoW = h * (girl ? 0.42f : 0.34f) * b.widen;
    // The dress is longer than the torso: centred at 0.4 with a height of 1.25, it runs from 0.225
    // torso lengths below the hip to just above the shoulders.
    if (girl) part(f, "torso", "torso", 0, torsoH * 0.4f, torsoW, torsoH * 1.25f, "dress", cloth);
    else part(f, "torso", "torso", 0, torsoH / 2, torsoW, torsoH, b.torsoShape, cloth);
    // Long clothes hang from the waist over the legs: a parka to the knees, a flared skirt.
    if (s.outfit == "coat") part(f, "coat", "torso", 0, torsoH * 0.3f, torsoW * 1.3f, torsoH + legH * 0.55f, "coat", cloth);
    // Hung from the hip, so it does not tip with the torso. It reaches from just above the hip to
    // about two thirds of the way down the legs.
    if (s.outfit == "skirt") part(f, "skirt", "hip", 0, -legH * 0.3f, torsoW * 1.15f, legH * 0.75f, "skirt", cloth.shade(-0.15f));
    if (s.prop == "iceball") part(f, "spikes", "torso", 0, torsoH * 1.02f, torsoW * 1.2f, h * 0.14f, "ice_spikes", Colour{150, 210, 240, 255});
    // Slung across the torso at a slant and not held, so swinging an arm does not move it. The
    // front arm is added later and passes over it.
    if (s.prop == "guitar")
        f.parts.push_back({"guitar", "guitar", "torso", -h * 0.02f, torsoH * 0.45f, h * 0.24f, h * 0.56f, "guitar",
                           Colour{200, 90, 30, 255}, {}, true, -40.0f});
    // Lies at shoulder height, added before the head and so behind it. Turning by -20 degrees
    // lifts the left end, the one that points forward.
    if (s.prop == "cannon")
        f.parts.push_back({"cannon", "cannon", "torso", -h * 0.12f, torsoH * 0.98f, h * 0.72f, h * 0.18f, "cannon",
                           Colour{60, 62, 68, 255}, {}, true, -20.0f});
    // Centred a little below half its height, so the chin overlaps the torso by a twentieth of the
    // head and no gap shows at the neck.
    part(f, "head", "head", 0, head * 0.45f, head * (robot ? 1.0f : 0.95f), head, b.headShape, skin);
    addHat(f, s, head);
    // A blaster takes the place of the whole front arm picture, in the same slot, so the arm's
    // bone moves it without any change.
    part(f, "arm_front", "arm_front", 0, -armH / 2, armW, armH, s.prop == "blaster" ? "blaster" : "round",
         s.prop == "blaster" ? Colour{120, 125, 135, 255} : skin);
    // Comes last so that the prop is drawn over the hand that holds it.
    addProp(f, s, h, armH, front);
    return f;
}

// Adds headgear to the head bone, sized by the head, so it follows the head's movement. Must run
// after the head part, or the head would cover it.
void FigureFactory::addHat(Figure& f, const SkeletonEntry& s, float head) const {
    const std::string& hat = s.hat;
    // A bandit wears two things: this strip across the eyes and the hat from the chain below,
    // which is why the chain starts with a fresh test. A hat name that matches nothing adds
    // nothing.
    if (hat == "mask" || hat == "bandit") part(f, "mask", "head", 0, head * 0.5f, head, head * 0.25f, "rect", kDark);
    if (hat == "bandit") part(f, "hat", "head", 0, head * 1.1f, head * 1.9f, head * 0.75f, "brim_hat", Colour{110, 80, 50, 255});
    else if (hat == "horns") part(f, "hat", "head", 0, head * 1.15f, head * 1.5f, head * 0.7f, "horns", Colour{240, 230, 200, 255});
    else if (hat == "hair") part(f, "hat", "head", head * 0.05f, head * 1.2f, head * 0.8f, head * 0.7f, "bun", Colour{120, 60, 30, 255});
    else if (hat == "mohawk") part(f, "hat", "head", 0, head * 1.15f, head * 0.7f, head * 0.6f, "mohawk", Colour{230, 40, 150, 255});
    else if (hat == "tophat") part(f, "hat", "head", 0, head * 1.35f, head * 1.1f, head * 1.0f, "top_hat", Colour{40, 40, 45, 255});
    else if (hat == "cap") part(f, "hat", "head", -head * 0.12f, head * 1.0f, head * 1.2f, head * 0.45f, "cap", Colour{60, 110, 70, 255});
    // Depends on the figure, not the hat, so a robot can wear a hat and still keep its antenna.
    if (s.figure == "robot") part(f, "antenna", "head", 0, head * 1.25f, head * 0.3f, head * 0.6f, "antenna", Colour{230, 40, 40, 255});
}

// The angle is the front arm's turn from armsFor(), needed to turn level things back. Guitar,
// cannon and blaster match nothing here because humanoid() adds them itself.
void FigureFactory::addProp(Figure& f, const SkeletonEntry& s, float h, float armH, float armAngle) const {
    const std::string& p = s.prop;
    // Things held out level are turned back against the arm, so they stay level in the pose.
    auto held = [&](const std::string& slot, float w, float hh, const std::string& shape, Colour c, float along, float turn) {
        // The hand is at the arm's length below the shoulder, and the prop's centre lies a further
        // step along the same line. A machete 0.3 of the height long and centred 0.12 past the
        // hand starts 0.03 before it, so its grip overlaps the fist. The turn spins the picture
        // about its own centre and does not move it from the hand.
        f.parts.push_back({slot, slot, "arm_front", 0, -armH - along, w, hh, shape, c, {}, true, turn});
    };
    if (p == "bottle") held("prop", h * 0.12f, h * 0.24f, "big_bottle", Colour{40, 140, 60, 255}, h * 0.1f, 0);
    else if (p == "bomb") held("prop", h * 0.44f, h * 0.44f, "bomb", Colour{40, 40, 40, 255}, h * 0.15f, 0);
    else if (p == "iceball") held("prop", h * 0.32f, h * 0.32f, "iceball", Colour{160, 224, 255, 255}, h * 0.14f, 0);
    else if (p == "machete") held("prop", h * 0.1f, h * 0.3f, "machete", Colour{200, 200, 210, 255}, h * 0.12f, 0);
    else if (p == "gun") held("prop", h * 0.5f, h * 0.17f, "held_gun:m15", Colour{60, 62, 70, 255}, h * 0.12f, -armAngle);
    else if (p == "pistols") held("prop", h * 0.26f, h * 0.14f, "held_gun:black_witch", Colour{70, 72, 80, 255}, h * 0.06f, -armAngle);
    else if (p == "crutch") {
        // The crutch goes to the back arm, which armsFor() sets upright for it, while the front
        // hand below keeps a pistol. With arms of 0.32 it reaches from slightly above the shoulder
        // to well past the hand.
        f.parts.push_back({"crutch", "crutch", "arm_back", 0, -armH * 0.75f, h * 0.07f, h * 0.62f, "rect",
                           Colour{140, 100, 60, 255}, {}, true, 0});
        held("prop", h * 0.26f, h * 0.14f, "held_gun:black_witch", Colour{70, 72, 80, 255}, h * 0.06f, -armAngle);
    } else if (p == "bow") held("prop", h * 0.22f, h * 0.8f, "bow", Colour{140, 90, 40, 255}, 0, -armAngle);
    else if (p == "chain") {
        // Chain and ball have separate slots. The chain ends 0.38 of the height past the hand and
        // the ball begins at 0.33, so they overlap; the ball goes in second and hides the chain's
        // last link.
        held("chain", h * 0.07f, h * 0.4f, "chain", Colour{150, 150, 160, 255}, h * 0.18f, 0);
        held("ball", h * 0.24f, h * 0.24f, "spikeball", Colour{110, 110, 120, 255}, h * 0.45f, 0);
    }
}

Figure FigureFactory::scorpion(const SkeletonEntry& s) const {
    Figure f;
    const float h = s.height;
    const Colour c = Colour::fromHex(s.colour);
    f.width = h * 1.4f;
    f.height = h;
    bone(f, "root", "", 0, 0);
    bone(f, "hip", "root", 0, h * 0.25f, 0, "hip");
    // Three legs at a quarter of the height ahead of the middle, on it and behind it. Their roles
    // alternate, so neighbours do not share one. The hip is 0.25 up and a leg reaches 0.25 down,
    // so the feet touch the ground.
    for (int i = 0; i < 3; ++i) {
        const std::string n = "leg_" + std::to_string(i);
        bone(f, n, "hip", h * (-0.25f + 0.25f * i), 0, 0, i % 2 ? "leg_a" : "leg_b");
        part(f, n, n, 0, -h * 0.12f, h * 0.06f, h * 0.26f, "round", c.shade(-0.35f));
    }
    bone(f, "torso", "hip", 0, 0, 0, "torso");
    part(f, "torso", "torso", 0, 0, h * 0.9f, h * 0.3f, "ellipse", c);
    // Placed at the left end of the body, whose half width is the same 0.45. The claw hangs from
    // this bone and moves with the head.
    bone(f, "head", "torso", -h * 0.45f, 0, 0, "head");
    part(f, "head", "head", -h * 0.08f, 0, h * 0.2f, h * 0.18f, "zombie_head", c.shade(0.1f));
    bone(f, "arm_front", "head", -h * 0.1f, h * 0.02f, -80, "arm_a");
    part(f, "arm_front", "arm_front", 0, -h * 0.12f, h * 0.1f, h * 0.26f, "claw", c.shade(-0.2f));
    // The tail curls up over the back in three segments, the sting last.
    std::string parent = "torso";
    // The first segment starts near the right end of the body. Turns add up from parent to child:
    // 70, then 105, then 140 degrees, so the tail rises and bends forward over the back.
    float x = h * 0.4f, y = h * 0.05f;
    for (int i = 0; i < 3; ++i) {
        const std::string n = "tail_" + std::to_string(i);
        bone(f, n, parent, x, y, i == 0 ? 70.0f : 35.0f, "tail");
        part(f, n, n, h * 0.1f, 0, h * 0.24f, h * 0.12f, "ellipse", c.shade(-0.1f * i));
        parent = n;
        // Later joints lie 0.2 along the previous segment, whose picture reaches 0.22, so the
        // segments overlap and the tail shows no gaps when it bends.
        x = h * 0.2f;
        y = 0;
    }
    // Hangs on the last segment by name, so a change to the number of segments must change this
    // name too.
    part(f, "sting", "tail_2", h * 0.25f, 0, h * 0.12f, h * 0.1f, "ellipse", Colour{60, 20, 20, 255});
    return f;
}

// Builds two animals on one frame: with a rider a tall, narrow camel, without one a low, broad
// bear.
Figure FigureFactory::quadruped(const SkeletonEntry& s, bool rider) const {
    Figure f;
    const float h = s.height;
    const Colour c = Colour::fromHex(s.colour);
    // At height 100 the camel has legs of 35 under a body of 70 by 25, the bear legs of 30 under a
    // body of 100 by 40.
    const float legH = h * (rider ? 0.35f : 0.3f), bodyW = h * (rider ? 0.7f : 1.0f), bodyH = h * (rider ? 0.25f : 0.4f);
    f.width = bodyW * 1.4f;
    f.height = h;
    bone(f, "root", "", 0, 0);
    bone(f, "hip", "root", 0, legH, 0, "hip");
    // The first two are the far legs, painted darker, and the last two the near ones, shifted
    // slightly so that both of a pair show. Odd entries are hind legs, so the alternating role
    // below gives the front pair one role and the hind pair the other.
    const float xs[4] = {-bodyW * 0.35f, bodyW * 0.3f, -bodyW * 0.25f, bodyW * 0.4f};
    for (int i = 0; i < 4; ++i) {
        const std::string n = "leg_" + std::to_string(i);
        bone(f, n, "hip", xs[i], 0, 0, i % 2 ? "leg_a" : "leg_b");
        part(f, n, n, 0, -legH / 2, h * 0.09f, legH, "round", i < 2 ? c.shade(-0.3f) : c.shade(-0.15f));
    }
    bone(f, "torso", "hip", 0, 0, 0, "torso");
    part(f, "torso", "torso", 0, bodyH * 0.4f, bodyW, bodyH, "ellipse", c);
    // Same colour as the body and overlapping it from half its height upwards, so the two read as
    // one outline.
    if (rider) part(f, "hump", "torso", bodyW * 0.05f, bodyH * 0.8f, bodyW * 0.4f, bodyH * 0.6f, "ellipse", c);
    bone(f, "neck", "torso", -bodyW * 0.45f, bodyH * 0.5f, rider ? 40.0f : 0.0f, "head");
    if (rider) {
        part(f, "neck", "neck", -h * 0.08f, 0, h * 0.3f, h * 0.14f, "round", c.shade(0.05f));
        part(f, "snout", "neck", -h * 0.24f, -h * 0.01f, h * 0.14f, h * 0.11f, "ellipse", c.shade(-0.1f));
    } else {
        // A big round bear head with a zombie's eye, snout to the front.
        part(f, "neck", "neck", -h * 0.1f, h * 0.04f, h * 0.3f, h * 0.27f, "zombie_head", c.shade(0.05f));
        part(f, "snout", "neck", -h * 0.26f, -h * 0.02f, h * 0.13f, h * 0.1f, "ellipse", c.shade(-0.1f));
    }
    // The bear is finished here; what follows hangs from bones that it does not have.
    if (!rider) return f;
    // The rider sits on the hump and fires from the saddle.
    bone(f, "rider", "torso", 0, bodyH, 0, "rider");
    // The body picture starts at the rider's bone and ends at 0.26 of the height, exactly where
    // the head bone is placed.
    part(f, "rider_body", "rider", 0, h * 0.13f, h * 0.18f, h * 0.26f, "round", Colour{80, 60, 120, 255});
    bone(f, "rider_head", "rider", 0, h * 0.26f, 0, "head");
    part(f, "rider_head", "rider_head", 0, h * 0.06f, h * 0.13f, h * 0.13f, "zombie_head", kSkin);
    part(f, "hat", "rider_head", 0, h * 0.13f, h * 0.2f, h * 0.08f, "brim_hat", Colour{200, 180, 130, 255});
    bone(f, "arm_front", "rider", -h * 0.02f, h * 0.22f, -80, "arm_a");
    part(f, "arm_front", "arm_front", 0, -h * 0.08f, h * 0.05f, h * 0.18f, "round", kSkin);
    // Hung on the arm bone, so arm and rifle turn as one. The picture is narrow and tall because
    // it lies along an arm that hangs down before its bone is turned by -80.
    part(f, "rifle", "arm_front", 0, -h * 0.18f, h * 0.04f, h * 0.22f, "rect", kDark);
    return f;
}

Figure FigureFactory::helicopter(const SkeletonEntry& s) const {
    Figure f;
    const float h = s.height;
    const Colour c = Colour::fromHex(s.colour);
    // The white one is a tandem machine: a long cabin under two rotors, no tail boom, so
    // the two helicopters differ in outline and not only in paint.
    const bool tandem = s.build == "tandem";
    // Wider than high, to make room for the rotors and the tail.
    f.width = h * 1.6f;
    f.height = h;
    bone(f, "root", "", 0, 0);
    bone(f, "hip", "root", 0, h * 0.45f, 0, "hip");
    bone(f, "torso", "hip", 0, 0, 0, "torso");
    if (tandem) {
        // The masts go in before the cabin, which hides their feet. Their tops meet the rotor
        // bones: 0.3 + 0.08 = 0.38 at the front and 0.42 + 0.18 = 0.6 at the back, so a mast and
        // its rotor must be moved together.
        part(f, "mast", "torso", -h * 0.5f, h * 0.3f, h * 0.06f, h * 0.16f, "rect", kDark);
        part(f, "mast_back", "torso", h * 0.5f, h * 0.42f, h * 0.06f, h * 0.36f, "rect", kDark);
        part(f, "pylon", "torso", h * 0.5f, h * 0.3f, h * 0.3f, h * 0.3f, "round", c.shade(-0.15f));
        part(f, "skids", "torso", 0, -h * 0.26f, h * 1.1f, h * 0.06f, "rect", kDark);
        part(f, "torso", "torso", 0, 0, h * 1.35f, h * 0.42f, "round", c);
        part(f, "window", "torso", -h * 0.55f, h * 0.06f, h * 0.16f, h * 0.16f, "ellipse", Colour{140, 200, 240, 255});
        part(f, "stripe", "torso", 0, -h * 0.05f, h * 1.1f, h * 0.06f, "rect", Colour{200, 40, 40, 255});
        // Rotors have bones of their own, so they can turn while the cabin keeps still.
        bone(f, "rotor", "torso", -h * 0.5f, h * 0.38f, 0, "rotor");
        part(f, "rotor", "rotor", 0, 0, h * 0.9f, h * 0.05f, "rect", Colour{40, 40, 40, 255});
        bone(f, "rotor_back", "torso", h * 0.5f, h * 0.6f, 0, "rotor");
        part(f, "rotor_back", "rotor_back", 0, 0, h * 0.9f, h * 0.05f, "rect", Colour{40, 40, 40, 255});
        // Here the gun hangs straight from the torso, without the aim bone that the single-rotor
        // machine puts between.
        bone(f, "gun", "torso", -h * 0.55f, -h * 0.22f, 0, "gun");
        part(f, "gun", "gun", -h * 0.12f, 0, h * 0.26f, h * 0.07f, "rect", Colour{30, 30, 30, 255});
        return f;
    }
    // The boom starts at 0.2, well inside the cabin, which reaches to about 0.455 and is drawn
    // over it, so the joint is hidden.
    part(f, "tail", "torso", h * 0.55f, h * 0.05f, h * 0.7f, h * 0.12f, "rect", c.shade(-0.15f));
    part(f, "fin", "torso", h * 0.88f, h * 0.15f, h * 0.12f, h * 0.25f, "round", c.shade(-0.25f));
    part(f, "skids", "torso", 0, -h * 0.3f, h * 0.8f, h * 0.08f, "rect", kDark);
    part(f, "torso", "torso", h * 0.03f, 0, h * 0.85f, h * 0.5f, "ellipse", c);
    part(f, "window", "torso", -h * 0.36f, h * 0.06f, h * 0.14f, h * 0.18f, "ellipse", Colour{140, 200, 240, 255});
    bone(f, "rotor", "torso", 0, h * 0.3f, 0, "rotor");
    part(f, "mast", "torso", 0, h * 0.27f, h * 0.06f, h * 0.1f, "rect", kDark);
    part(f, "rotor", "rotor", 0, 0, h * 1.4f, h * 0.05f, "rect", Colour{40, 40, 40, 255});
    // A turn of this bone carries the gun below it along, so aiming and the gun's own movement
    // stay on separate bones.
    bone(f, "top_wrapper", "torso", -h * 0.3f, -h * 0.2f, 0, "aim");
    bone(f, "gun", "top_wrapper", 0, 0, 0, "gun");
    part(f, "gun", "gun", -h * 0.12f, 0, h * 0.26f, h * 0.07f, "rect", Colour{30, 30, 30, 255});
    return f;
}

// Faces left with the nose at negative x. The pieces go in from the far side to the near side, so
// the body covers the far wing and the near wing lies over the body.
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
    // The bone sits at 0.8, the end of a body 1.6 long, and the picture starts right there, so the
    // flame stretches backwards from the tail when it grows.
    bone(f, "flame", "torso", h * 0.8f, 0, 0, "flame");
    part(f, "flame", "flame", h * 0.12f, 0, h * 0.25f, h * 0.14f, "flame", Colour{255, 150, 40, 255});
    part(f, "torso", "torso", 0, 0, h * 1.6f, h * 0.28f, "jet_body", c);
    part(f, "fin", "torso", h * 0.65f, h * 0.25f, h * 0.2f, h * 0.3f, "round", c.shade(-0.15f));
    part(f, "canopy", "torso", -h * 0.35f, h * 0.14f, h * 0.3f, h * 0.14f, "ellipse", Colour{140, 200, 240, 255});
    part(f, "wing", "torso", h * 0.2f, -h * 0.16f, h * 0.5f, h * 0.1f, "rect", c.shade(-0.1f));
    bone(f, "gun", "torso", -h * 0.5f, -h * 0.12f, 0, "gun");
    part(f, "gun", "gun", 0, 0, h * 0.25f, h * 0.05f, "rect", kDark);
    return f;
}

Figure FigureFactory::bulldozer(const SkeletonEntry& s) const {
    Figure f;
    const float h = s.height;
    const Colour c = Colour::fromHex(s.colour);
    f.width = h * 1.5f;
    f.height = h;
    bone(f, "root", "", 0, 0);
    // Track and wheels hang from the root and the rest from the hip, so the body can shake while
    // the track stays on the ground.
    part(f, "track", "root", 0, h * 0.12f, h * 1.1f, h * 0.24f, "round", Colour{50, 50, 50, 255});
    for (int i = 0; i < 3; ++i) {
        const std::string n = "wheel_" + std::to_string(i);
        // Evenly spaced along the track and centred at half its height, each on its own bone so
        // that it can turn about its middle.
        bone(f, n, "root", h * (-0.35f + 0.35f * i), h * 0.12f, 0, "wheel");
        part(f, n, n, 0, 0, h * 0.18f, h * 0.18f, "wheel", Colour{120, 120, 120, 255});
    }
    // The hip lies at 0.24, the top of the track, so the body rests on it.
    bone(f, "hip", "root", 0, h * 0.24f, 0, "hip");
    bone(f, "torso", "hip", 0, 0, 0, "torso");
    part(f, "torso", "torso", h * 0.05f, h * 0.18f, h * 0.95f, h * 0.36f, "rect", c);
    part(f, "cab", "torso", h * 0.2f, h * 0.55f, h * 0.4f, h * 0.4f, "rect", c.shade(-0.1f));
    part(f, "cab_window", "torso", h * 0.2f, h * 0.58f, h * 0.28f, h * 0.24f, "rect", Colour{140, 200, 240, 255});
    // Just above the cab's roof, which ends at 0.75, so the driver looks out over the top.
    bone(f, "head", "torso", h * 0.2f, h * 0.76f, 0, "head");
    part(f, "head", "head", 0, h * 0.07f, h * 0.14f, h * 0.14f, "zombie_head", kSkin);
    // The bone has an arm's name but the blade's role; the picture's slot is called blade.
    bone(f, "arm_front", "torso", -h * 0.4f, h * 0.25f, 0, "blade");
    part(f, "blade", "arm_front", -h * 0.15f, -h * 0.05f, h * 0.14f, h * 0.5f, "rect", c.shade(-0.35f));
    return f;
}

Figure FigureFactory::igloo(const SkeletonEntry& s) const {
    Figure f;
    const float h = s.height;
    const Colour c = Colour::fromHex(s.colour);
    f.width = h * 1.4f;
    f.height = h;
    bone(f, "root", "", 0, 0);
    // There are no legs, so the hip lies on the ground with the root. The dome is centred at half
    // its own height and therefore stands on the ground.
    bone(f, "hip", "root", 0, 0, 0, "hip");
    bone(f, "torso", "hip", 0, 0, 0, "torso");
    part(f, "torso", "torso", 0, h * 0.4f, h * 1.3f, h * 0.8f, "dome", c);
    part(f, "door", "torso", -h * 0.35f, h * 0.16f, h * 0.3f, h * 0.32f, "dome", Colour{40, 50, 70, 255});
    // Placed over the door and added after it, so the zombie looks out of the dark opening with
    // its head a little above the door's top.
    bone(f, "head", "torso", -h * 0.35f, h * 0.3f, 0, "head");
    part(f, "head", "head", 0, 0, h * 0.2f, h * 0.2f, "zombie_head", kSkin);
    return f;
}

// One skeleton serves all the commandos and weapons: the bones are shared, and the look is changed
// by showing other attachments in the same slots. The commando faces right, so forward is positive
// x and the arm angles are positive, the opposite of the zombies.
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
    bone(f, "leg_back", "hip", -h * 0.05f, 0, 0, "stand_leg");
    bone(f, "leg_front", "hip", h * 0.05f, 0, 0, "stand_leg");
    // Both arms and the gun hang from this bone, so turning it aims them together while the torso,
    // head and legs stay as they are.
    bone(f, "top_wrapper", "torso", 0, torsoH * 0.85f, 0, "aim");
    // One arm points a little below level and the other a little above it, so the two hands do not
    // lie on top of each other.
    bone(f, "arm_back", "top_wrapper", -h * 0.03f, 0, 80, "hero_arm");
    bone(f, "arm_front", "top_wrapper", h * 0.03f, 0, 95, "hero_arm");
    bone(f, "gun", "top_wrapper", h * 0.24f, -h * 0.02f, 0, "gun");
    const bool first = true;
    for (std::size_t i = 0; i < s.heroes.size(); ++i) {
        const HeroLook& look = s.heroes[i];
        const Colour c = Colour::fromHex(look.colour);
        const Colour skin = look.prefix == "hero4" ? Colour{120, 80, 50, 255} : Colour{240, 200, 160, 255};
        // The set-up pose shows the first commando; the others are stored as alternatives and stay
        // hidden until an animation or the game picks them.
        const bool setup = first && i == 0;
        auto add = [&](const std::string& slot, const std::string& b, float x, float y, float w, float hh,
                       const std::string& shape, Colour fill, const std::string& text = {}) {
            // The slot name is shared and the attachment carries the commando's prefix, so hero1
            // and slot torso give hero1_torso. Slots therefore appear once in the draw order,
            // however many commandos there are.
            f.parts.push_back({slot, look.prefix + "_" + slot, b, x, y, w, hh, shape, fill, text, setup});
        };
        add("arm_back", "arm_back", 0, -h * 0.12f, h * 0.08f, h * 0.26f, "round", c.shade(-0.3f));
        add("leg_back", "leg_back", 0, -legH / 2, h * 0.12f, legH, "round", Colour{60, 70, 50, 255});
        add("leg_front", "leg_front", 0, -legH / 2, h * 0.12f, legH, "round", Colour{80, 90, 60, 255});
        add("torso", "torso", 0, torsoH / 2, h * 0.32f, torsoH, "round", c);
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

// Throat and chest hang from the root, face, eyes and mouth from the neck, so a nod moves the head
// and leaves the bust at rest.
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
    // Runs from 0.34 to 0.5 of the height. The chest reaches up to 0.45 and the face down to 0.36,
    // so both overlap it and cover its ends.
    part(f, "throat", "root", 0, h * 0.42f, h * 0.17f, h * 0.16f, "rect", throat);
    part(f, "shoulders", "root", 0, h * 0.22f, h * 0.9f, h * 0.46f, "bust", c.shade(-0.2f));
    part(f, "face", "neck", 0, h * 0.3f, h * 0.525f, h * 0.6f, "hero_head:" + s.hero, c);
    // Eyes and mouth have bones of their own on top of the face picture, so a blink or speech does
    // not need another face.
    bone(f, "eyes", "neck", 0, h * 0.3225f, 0, "eyes");
    part(f, "eyes", "eyes", 0, 0, h * 0.24f, h * 0.06f, "eyes", Colour{30, 24, 20, 255});
    bone(f, "jaw", "neck", 0, h * 0.165f, 0, "jaw");
    part(f, "mouth", "jaw", 0, 0, h * 0.15f, h * 0.045f, "ellipse", Colour{120, 30, 30, 255});
    return f;
}

// One branch for each kind. A kind without a branch ends as a lone root bone with no parts.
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
        // The ring is larger than the star and goes in first, so it shows as a rim round it.
        part(f, "ring", "flash", 0, 0, h, h, "ring", c);
        part(f, "flash", "flash", 0, 0, h * 0.8f, h * 0.8f, "star", c.shade(0.3f));
    } else if (s.kind == "explosion") {
        // Fire and smoke: a fireball in the middle, tongues of flame round it and dark smoke
        // rolling out and up (every part a "burst": it swells, rises and fades).
        f.width = h * 2.6f;
        // Across, up and size, as shares of the height. The last puff sits at 1.25 with a size of
        // 0.8, so the smoke tops out at 1.65 times the height.
        const float puffs[5][3] = {{-0.7f, 0.5f, 0.75f}, {0.7f, 0.55f, 0.8f}, {-0.3f, 0.95f, 0.85f}, {0.35f, 1.0f, 0.9f}, {0.0f, 1.25f, 0.8f}};
        for (int i = 0; i < 5; ++i) {
            const std::string n = "puff_" + std::to_string(i);
            bone(f, n, "root", h * puffs[i][0], h * puffs[i][1], 0, "burst");
            part(f, n, n, 0, 0, h * puffs[i][2], h * puffs[i][2], "smoke_puff", Colour{70, 62, 58, 255});
        }
        for (int i = 0; i < 6; ++i) {
            const std::string n = "flame_" + std::to_string(i);
            // Six tongues a sixth of a turn apart. A picture lies above its bone, so the first
            // one, turned by -90, points right and the fourth, turned by 90, points left.
            const float a = static_cast<float>(i) * 60.0f;
            bone(f, n, "root", 0, h * 0.5f, a - 90.0f, "burst");
            part(f, n, n, 0, h * 0.55f, h * 0.3f, h * 0.55f, "flame", Colour{240, 90, 20, 255});
        }
        // Added last: its half width of 0.55 covers the inner ends of the flames, which begin at
        // 0.275 from the same middle.
        bone(f, "core", "root", 0, h * 0.5f, 0, "burst");
        part(f, "core", "core", 0, 0, h * 1.1f, h * 1.1f, "fireball", c);
    } else if (s.kind == "powerups") {
        bone(f, "bomb", "root", 0, 0, 0, "spin_round");
        part(f, "bomb", "bomb", 0, 0, h, h, "bomb", Colour{60, 60, 60, 255});
        bone(f, "nitro", "root", 0, 0, 0, "spin_round");
        part(f, "nitro", "nitro", 0, 0, h * 0.7f, h * 0.7f, "flask", Colour{48, 160, 224, 255});
    } else if (s.kind == "star") {
        bone(f, "star", "root", 0, 0, 0, "pop");
        part(f, "star", "star", 0, 0, h, h, "star", c);
    } else if (s.kind == "splash") {
        // The title card: a moonlit backdrop wider and taller than any screen (painted small,
        // shown four times as large), the word mark above, a commando facing two zombies on
        // the graveyard hill, and a zombie's hand clawing out of the ground between them.
        f.width = h * 1.1f;
        bone(f, "backdrop", "root", 0, h * 0.13f);
        // Must follow the backdrop's bone() call directly, since it changes the bone added last.
        // The picture has a fixed size of 640 by 300 and so shows as 2560 by 1200 whatever the
        // height.
        f.bones.back().scale = 4.0f;
        part(f, "backdrop", "backdrop", 0, 0, 640, 300, "backdrop", c);
        // The line on which the cast stands. The three figures are centred at half their own
        // height above it, so their feet share the line in spite of their different sizes.
        const float ground = -h * 0.62f;
        bone(f, "cast", "root", 0, ground);
        part(f, "commando", "cast", -h * 0.92f, h * 0.4f, h * 0.6f, h * 0.8f, "figure:all_heroes_animation_american:hero1_m15_stand", c);
        part(f, "giant", "cast", h * 0.98f, h * 0.42f, h * 0.7f, h * 0.84f, "figure:zombie_chain_giant:walk", c);
        part(f, "bandit", "cast", h * 0.6f, h * 0.34f, h * 0.5f, h * 0.68f, "figure:zombie_bandit:walk", c);
        bone(f, "title", "root", 0, h * 0.52f, 0, "pop");
        part(f, "title", "title", 0, 0, h * 1.7f, h * 0.56f, "logo", c);
        // The picture's lower edge lies on the bone, slightly above the ground line, so the hand
        // rises from that point.
        bone(f, "hand", "root", 0, ground + h * 0.05f, 0, "rise");
        part(f, "hand", "hand", 0, h * 0.15f, h * 0.3f, h * 0.3f, "hand", kSkin);
    } else if (s.kind == "bubble") {
        f.width = h * 1.4f;
        // Raised by half the height, so the bubble stands on the root instead of being centred on
        // it.
        bone(f, "bubble", "root", 0, h * 0.5f, 0, "pop");
        part(f, "bubble", "bubble", 0, 0, h * 1.4f, h, "bubble", c);
        // The words share one slot as word_1, word_2 and so on, with the first one showing. An
        // empty list leaves a bubble without text.
        for (std::size_t i = 0; i < s.words.size(); ++i)
            f.parts.push_back({"word", "word_" + std::to_string(i + 1), "bubble", 0, h * 0.08f, h * 1.2f, h * 0.5f, "text",
                               Colour{220, 40, 30, 255}, s.words[i], i == 0});
    }
    return f;
}

}  // namespace assetgen
