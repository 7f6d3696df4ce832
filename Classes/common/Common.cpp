/*
 * Screens call these static helpers to start engine work and return at once: animations, pulses
 * and arrow tracking are attached to nodes as actions or schedules and run on later frames.
 * Starting or resuming sound depends on isSoundOn, and resuming music also on isBackgroundMusic,
 * which the play and stop calls keep up to date. Typed profile reads check the stored type first
 * and share one process-wide set of keys already reported. Integer rewards go from such a read
 * through saturatingAdd and back to the store in one transaction. The platform calls are forwarded
 * to the current PlatformSide.
 */
#include "common/Common.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <set>

#include "common/LoadingLayer.h"
#include "common/ProfileKeys.h"
#include "eng/Actions.h"
#include "eng/Audio.h"
#include "eng/ColorLayer.h"
#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/Label.h"
#include "eng/Log.h"
#include "eng/Random.h"
#include "eng/Settings.h"
#include "eng/Skeleton.h"
#include "eng/Sprite.h"
#include "platform/AnalyticsSink.h"
#include "platform/PlatformSide.h"

int Common::isSoundOn = 1;
bool Common::isBackgroundMusic = false;
float Common::applicationViewAspectRatio = 1.33f;
std::optional<std::vector<eng::RefPtr<eng::Node>>> Common::arrayOfWeapon;
std::optional<std::vector<std::string>> Common::zombieComingSoundPlayNameArray;
bool Common::isSceneQuitpopUpShow = false;
bool Common::isQuitPopupOpen = false;
bool Common::isRewardPopupOpen = false;
bool Common::hasComeFromLevelToHome = false;
bool Common::hasComeFromLevelToPreparation = false;

void Common::resetProcessState() {
    // These values repeat the initialisers above and nothing ties the two together, so a new or
    // changed default has to be edited in both places.
    isSoundOn = 1;
    isBackgroundMusic = false;
    applicationViewAspectRatio = 1.33f;
    arrayOfWeapon.reset();
    zombieComingSoundPlayNameArray.reset();
    isSceneQuitpopUpShow = false;
    isQuitPopupOpen = false;
    isRewardPopupOpen = false;
    hasComeFromLevelToHome = false;
    hasComeFromLevelToPreparation = false;
    // The set of reported keys is process state too, though it is not a member; without this a key
    // reported earlier would stay silent after the reset.
    forgetReportedTypeMismatches();
}

// --- sound -------------------------------------------------------------------------------------

unsigned Common::playEffectSound(const std::string& name) {
    // 0 stands for "nothing was started", so a caller that keeps the id has to allow for it.
    if (isSoundOn != 1) return 0;
    return eng::Audio::getInstance().playEffect(name, false);
}

unsigned Common::playLoopEffectSound(const std::string& name) {
    if (isSoundOn != 1) return 0;
    return eng::Audio::getInstance().playEffect(name, true);
}

void Common::stopLoopEffectSound(const std::string& name) {
    if (isSoundOn != 1) return;
    eng::Audio::getInstance().unloadEffect(name);
}

// Unlike stopLoopEffectSound, this ignores the sound setting and unloads in either case.
void Common::unloadEffectSound(const std::string& name) { eng::Audio::getInstance().unloadEffect(name); }

void Common::playBackGroundSound(const std::string& name, bool loop) {
    if (isSoundOn != 1) return;
    // Set only past the sound check: a request made while muted leaves the flag as it was, so
    // resumeBackGroundMusic does not try to resume music that this call never started.
    isBackgroundMusic = true;
    eng::Audio::getInstance().playBackgroundMusic(name, loop);
}

void Common::stopBackGroundMusic() {
    // Runs whatever the sound setting is, so music can still be stopped after the player has
    // switched sound off.
    eng::Audio::getInstance().stopBackgroundMusic(true);
    isBackgroundMusic = false;
}

// isBackgroundMusic stays true while paused; that is what lets resumeBackGroundMusic pick the
// music up again.
void Common::pauseBackGroundMusic() { eng::Audio::getInstance().pauseBackgroundMusic(); }

void Common::resumeBackGroundMusic() {
    if (isSoundOn == 0 || !isBackgroundMusic) return;
    eng::Audio::getInstance().resumeBackgroundMusic();
}

// --- labels ------------------------------------------------------------------------------------

eng::RefPtr<eng::Label> Common::makeLabel(const std::string& text, const std::string& font,
                                          float size, const eng::Vec2& position,
                                          const eng::Color3B& colour, bool shadow) {
    eng::RefPtr<eng::Label> label = eng::Label::createWithTTF(text, font, size);
    // Callers receive null when the label cannot be created and must check before using the
    // result.
    if (!label) return nullptr;
    label->setColor(colour);
    label->setPosition(position);
    if (shadow) label->enableShadow(eng::Vec2(3.f, 3.f), 255, 1.f);
    return label;
}

// --- popup and button animations -------------------------------------------------------------

void Common::openPopupAnimation(eng::Node* node) {
    if (!node) return;
    // The zero-length step sets the scale to 1 first, so the pop looks the same whatever scale the
    // node had. It then grows to 1.1 and settles at 1 after 0.15 s in all, which also means a node
    // meant to rest at another scale ends up at 1.
    auto pop = eng::Sequence::create({eng::ScaleTo::create(0.f, 1.f).get(), eng::ScaleTo::create(0.1f, 1.1f).get(),
                                      eng::ScaleTo::create(0.05f, 1.f).get()});
    node->runAction(eng::EaseOut::create(pop.get(), 0.9f));
}

void Common::fadeOutAnimation(eng::Node* node) {
    if (!node) return;
    // Popup dimmers are colour layers; they stay until the popup is removed.
    if (!dynamic_cast<eng::ColorLayer*>(node)) {
        // The fade is over after 0.05 + 0.15 = 0.2 s.
        node->runAction(eng::Sequence::create({eng::DelayTime::create(0.05f).get(), eng::FadeOut::create(0.15f).get()}));
    }
    // A copy: running actions never changes the children, but the list is the node's own.
    const std::vector<eng::RefPtr<eng::Node>> children = node->getChildren();
    // Each descendant gets a fade of its own, and the walk goes on below a colour layer: only the
    // layer itself is left out, not what stands on it.
    for (const auto& child : children) fadeOutAnimation(child.get());
}

void Common::closePopupAnimation(eng::Node* node) {
    if (!node) return;
    // The fade and the bounce run side by side on the node. The bounce takes 0.18 s and the fade
    // 0.2 s, and nothing here removes the node, so the caller has to do that once both are done.
    fadeOutAnimation(node);
    auto bounce = eng::Sequence::create({eng::ScaleTo::create(0.1f, 1.1f).get(), eng::ScaleTo::create(0.08f, 1.f).get()});
    node->runAction(eng::EaseOut::create(bounce.get(), 0.9f));
}

void Common::buttonBezierAnimation(float duration, eng::Node* node) {
    if (!node) return;
    eng::BezierConfig config;
    config.endPosition = eng::Vec2(20.f, 10.f);
    config.controlPoint1 = eng::Vec2(20.f, 10.f);
    config.controlPoint2 = eng::Vec2(10.f, -10.f);
    // The path is relative to where the node stands, and its reverse brings the node back, so the
    // endless loop does not drift. duration covers one way; a full round takes twice as long.
    auto there = eng::BezierBy::create(duration, config);
    auto back = there->reverse();
    node->runAction(eng::RepeatForever::create(eng::Sequence::create({there.get(), back.get()}).get()));
}

void Common::removeNodeFromParentWithCleanUp(eng::Node* node) {
    // A node without a parent is left alone. The parent may hold the last reference, so the caller
    // should not use the pointer afterwards unless it keeps a reference itself.
    if (node && node->getParent()) node->removeFromParentAndCleanup(true);
}

// --- pausing a node tree -------------------------------------------------------------------------

void Common::pauseActionAndScheduler(eng::Node* node) {
    if (!node) return;
    // The node goes first, then its subtree depth first. Resuming is not the mirror of this walk:
    // it is left to resumeTree().
    node->pause();
    for (const auto& child : node->getChildren()) pauseActionAndScheduler(child.get());
}

void Common::resumeActionAndSchedulerForNode(eng::Node* node) {
    // A node that keeps part of itself paused (a frozen zombie) knows which part.
    if (node) node->resumeTree();
}

// --- geometry ------------------------------------------------------------------------------------

float Common::findAngleToRotate(const eng::Vec2& a, const eng::Vec2& b) {
    // Keeps the division below away from zero. The answer is 90 whether b lies above a, below it
    // or on the same point.
    if (a.x == b.x) return 90.f;
    float angle = std::atan((b.y - a.y) / (b.x - a.x)) * 180.f / std::numbers::pi_v<float>;
    // atan only covers -90 to 90 and cannot tell left from right, so the left half is turned
    // round. From (0,0) to (-1,1) atan gives -45 and the result is 135; to (-1,-1) it gives 45 and
    // the result is 225. Results therefore run from -90 to 270.
    if (b.x < a.x) angle += 180.f;
    return angle;
}

eng::Rect Common::getBoundingBoxToNodeSpace(eng::Node* parent, eng::Node* node, eng::Node* target) {
    if (!node) return eng::Rect();
    // A node's position is given in its parent's space, so it goes through world space to reach
    // the target's. With no parent the position is taken as a world position, and with no target
    // the result stays in world space.
    const eng::Vec2 world = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    const eng::Vec2 local = target ? target->convertToNodeSpace(world) : world;
    // The size is carried over without conversion, so it fits the target's space only if that
    // space has the same scale as the node's parent.
    const eng::Size size = node->getBoundingBox().size;
    const eng::Vec2 anchor = node->getAnchorPoint();
    // The position marks the anchor, while a rectangle starts at its lower left corner. A 100 x 50
    // box anchored at (0.5, 0.5) and standing at (200, 80) starts at (150, 55).
    return eng::Rect(eng::Vec2(local.x - anchor.x * size.width, local.y - anchor.y * size.height), size);
}

// --- skeletons -------------------------------------------------------------------------------------

eng::RefPtr<eng::SkeletonAnimation> Common::getSkeletonAnimationObject(
    const std::string& json, const std::string& atlas, const std::string& animation, float timeScale,
    const eng::Vec2& position, const eng::Size& contentSize, bool loop) {
    eng::RefPtr<eng::SkeletonAnimation> skeleton = eng::SkeletonAnimation::createWithFile(json, atlas, 1.f);
    // A skeleton that cannot be loaded gives null, so callers must check before adding it to a
    // node.
    if (!skeleton) return nullptr;
    skeleton->setContentSize(contentSize);
    skeleton->setPosition(position);
    skeleton->setTimeScale(timeScale);
    skeleton->setAnimation(0, animation, loop);
    return skeleton;
}

// --- texts -------------------------------------------------------------------------------------------

namespace {
// "%02d %s : " for a leading part, "%02d %s" for the last.
std::string timePart(int amount, const std::string& word, bool last) {
    // Sixteen characters hold even the longest int, with its sign, the space and the terminator
    // (13). The width of two is a minimum, so 100 days prints as "100".
    char number[16];
    std::snprintf(number, sizeof number, "%02d ", amount);
    return number + word + (last ? "" : " : ");
}
}  // namespace

std::string Common::getTimeInStringFormat(int seconds, const std::string& dayWord, const std::string& hourWord,
                                          const std::string& minuteWord, const std::string& secondWord) {
    // An unlock whose time has passed (or a clock set back) must not show negative parts.
    seconds = std::max(seconds, 0);
    // Each unit is taken from what the larger ones leave over. 93784 seconds are 1 day, 2 hours, 3
    // minutes and 4 seconds.
    const int days = seconds / 86400;
    const int hours = (seconds % 86400) / 3600;
    const int minutes = (seconds % 3600) / 60;
    const int rest = seconds % 60;
    std::string text;
    if (days > 0) text += timePart(days, dayWord, false);
    // Once a larger unit is shown the smaller ones follow even at zero, so the text has no gaps:
    // 3600 gives hours, "00" minutes and "00" seconds, while 65 starts at the minutes.
    if (days > 0 || hours > 0) {
        text += timePart(hours, hourWord, false);
        text += timePart(minutes, minuteWord, false);
    } else if (minutes > 0) {
        text += timePart(minutes, minuteWord, false);
    }
    // The seconds are always written, so a time of 0 still gives "00" and its word instead of an
    // empty text.
    text += timePart(rest, secondWord, true);
    return text;
}

std::string Common::getTripleDigitStringForValue(int value) {
    char buffer[32];
    // Longer numbers are not cut (1234 stays "1234"), and a minus sign counts towards the width,
    // so -5 gives "-05".
    std::snprintf(buffer, sizeof buffer, "%03d", value);
    return buffer;
}

std::vector<std::string> Common::splitString(const std::string& text, char delimiter) {
    return splitString(text, std::string(1, delimiter));
}

std::vector<std::string> Common::splitString(const std::string& text, const std::string& delimiter) {
    std::vector<std::string> pieces;
    // An empty text gives no pieces at all, not one empty piece.
    if (text.empty()) return pieces;
    // An empty delimiter would be found at start every time and the loop would never move on, so
    // the whole text is returned as one piece.
    if (delimiter.empty()) return {text};
    size_t start = 0;
    // Splitting "a,,b," at "," gives "a", "" and "b". The last delimiter moves start to 5, the
    // text's length, and the loop ends without adding an empty piece.
    while (start < text.size()) {
        const size_t at = text.find(delimiter, start);
        if (at == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + delimiter.size();
    }
    return pieces;
}

std::vector<std::string> Common::fileReader(const std::string& fileName) {
    // A missing file and an empty one can be told apart: the first gives no lines, the second
    // gives one empty line.
    const std::optional<std::string> text = eng::Files::getInstance().getStringFromFile(fileName);
    if (!text) {
        eng::logWarning("Cannot read %s", fileName.c_str());
        return {};
    }
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        // After a final line break start equals the text's length. find and substr both accept
        // that, so "a\nb\n" gives "a", "b" and an empty last line.
        const size_t end = text->find('\n', start);
        std::string line = text->substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Files saved with Windows line ends read the same.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// --- random numbers -------------------------------------------------------------------------------

float Common::getRandomNumber(float low, float high) {
    const float span = high - low;
    // Guards the modulo: bounds less than 1 apart (or not numbers) would divide by zero.
    if (!(span >= 1.f)) return low;
    // A float too large for int32_t must not be cast, as the result would be undefined, so wide
    // spans are capped. The limit written here rounds to 2147483648 as a float, and the next
    // smaller float still fits.
    const int32_t range = span >= 2147483647.f ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(span);
    // The steps above low are whole numbers and high itself is not reached: bounds 2 and 5 give 2,
    // 3 or 4, and bounds 0.5 and 3.2 give 0.5 or 1.5.
    return low + static_cast<float>(eng::Random::getInstance().next31() % range);
}

// --- analytics ---------------------------------------------------------------------------------------

void Common::logFlurryEventWithParameters(const std::string& key, const std::string& value,
                                          const std::string& eventName) {
    AnalyticsSink& sink = AnalyticsSink::getInstance();
    // Set again before each event, so no start-up step has to come first.
    sink.setDebugLogEnabled(true);
    sink.logEvent(eventName, key, value);
}

void Common::logFlurryEventWithParameters(const std::string& key, int value, const std::string& eventName) {
    logFlurryEventWithParameters(key, std::to_string(value), eventName);
}

// --- tutorial spotlight -----------------------------------------------------------------------------

eng::ColorLayer* Common::addBlackCoverForDemo(eng::Node* node, int pulse) {
    if (!node) return nullptr;
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    eng::RefPtr<eng::ColorLayer> cover =
        eng::ColorLayer::create(eng::Color4B(0, 0, 0, 150), visible.width * 3.f, visible.height * 3.f);
    if (!cover) return nullptr;
    // At three times the visible size and shifted back by half of that, the cover is centred on
    // the node's origin. On a view 800 wide it reaches from -1200 to 1200, enough to fill the
    // screen wherever on it the node stands.
    cover->setPosition(eng::Vec2(-1.5f * visible.width, -1.5f * visible.height));
    const float scale = node->getScale();
    // The cover is a child and shrinks with the node, so a node at 0.5 gets a cover at 2. Scales
    // of 1 or more need no help, and 0 is left out because it cannot be divided by.
    if (scale < 1.f && scale > 0.f) cover->setScale(1.f / scale);
    node->addChild(cover, -1);
    if (pulse == 1) {
        // The beat swings between the node's own scale, read before the pulse starts, and 90% of
        // it, so a node that is not at scale 1 keeps its size. The first half second shows no
        // change.
        auto beat = eng::Sequence::create({eng::ScaleTo::create(0.5f, scale).get(),
                                           eng::ScaleTo::create(0.5f, scale * 0.9f).get()});
        auto forever = eng::RepeatForever::create(beat.get());
        // The tag lets the pulse be found and stopped without touching the node's other actions.
        forever->setTag(DEMO_COVER_PULSE_ACTION_TAG);
        node->runAction(forever);
    }
    // The node's child list now holds the cover. The returned pointer owns nothing and is good
    // only while the cover stays attached or is otherwise held.
    return cover.get();
}

eng::Sprite* Common::animationStartHere(eng::Node* node, const eng::Vec2& position, float rotation) {
    if (!node) return nullptr;
    eng::RefPtr<eng::Sprite> arrow = eng::Sprite::create("arrow_indicator.png");
    arrow->setRotation(rotation);
    arrow->setPosition(position);
    auto beat = eng::Sequence::create({eng::ScaleTo::create(0.5f, 1.f).get(), eng::ScaleTo::create(0.5f, 0.9f).get()});
    auto forever = eng::RepeatForever::create(beat.get());
    forever->setTag(DEMO_ARROW_PULSE_ACTION_TAG);
    arrow->runAction(forever);
    node->addChild(arrow, 20001);
    // As with the cover, the node owns the arrow and the caller gets a plain pointer. pointArrowAt
    // can take it from here, since the arrow already has its parent.
    return arrow.get();
}

namespace {

void placeArrowBy(eng::Sprite* arrow, const eng::Node* target) {
    const eng::Node* parent = arrow->getParent();
    // With either one out of the tree there is no common space to measure in, so the arrow simply
    // stays where it was.
    if (!parent || !target->getParent()) return;
    const eng::Size size = target->getContentSize();
    // Two opposite corners go through world space into the arrow's parent, so the scales of both
    // branches of the tree are taken into account. A mirrored branch may swap the corners, which
    // is why the half sizes below use absolute values.
    const eng::Vec2 low = parent->convertToNodeSpace(target->convertToWorldSpace(eng::Vec2(0.f, 0.f)));
    const eng::Vec2 high = parent->convertToNodeSpace(target->convertToWorldSpace(eng::Vec2(size.width, size.height)));
    const eng::Vec2 middle((low.x + high.x) / 2.f, (low.y + high.y) / 2.f);
    const float halfW = std::fabs(high.x - low.x) / 2.f, halfH = std::fabs(high.y - low.y) / 2.f;
    // The picture points right and rotations turn clockwise: this is the way it points.
    const float radians = -arrow->getRotation() * std::numbers::pi_v<float> / 180.f;
    const float dx = std::cos(radians), dy = std::sin(radians);
    // From the target's middle back along the arrow to the target's edge...
    constexpr float never = std::numeric_limits<float>::infinity();
    // The ray leaves the box at whichever side it meets first. With halves of 50 and 20, an arrow
    // pointing right has 50 to go; at 45 degrees the choice is between 70.7 and 28.3, so 28.3
    // wins. A nearly zero component never meets its pair of sides and is ruled out, and both
    // cannot be that small at once.
    const float toEdge = std::min(std::fabs(dx) > 1e-3f ? halfW / std::fabs(dx) : never,
                                  std::fabs(dy) > 1e-3f ? halfH / std::fabs(dy) : never);
    // ...and on by a little more than half the arrow, so its tip stops short of the target.
    const float back = toEdge + 0.6f * arrow->getContentSize().width;
    arrow->setPosition(eng::Vec2(middle.x - dx * back, middle.y - dy * back));
}

}  // namespace

void Common::pointArrowAt(eng::Sprite* arrow, eng::Node* target, const std::string& targetName) {
    if (!arrow || !target) return;
    // A name the target already has is kept, since other code may look it up by that name; the
    // note below then carries the existing name, not targetName.
    if (target->getName().empty()) target->setName(targetName);
    arrow->setNote("aims", target->getName());
    // Placed once by hand so that it is right before the first scheduled call. This needs the
    // arrow to be in the tree already.
    placeArrowBy(arrow, target);
    eng::RefPtr<eng::Node> held(target);
    // The schedule holds a counted reference to the target, so a target that is removed stays
    // valid and placeArrowBy just returns. The arrow is captured as a plain pointer because a
    // counted one inside its own schedule would keep it alive.
    arrow->schedule([arrow, held](float) { placeArrowBy(arrow, held.get()); }, "pointArrowAt");
}

namespace {

// The hint bubble's picture is drawn for a screen this high. It grows and shrinks with the
// screen's height, as its words do, so that they fill it alike at every size.
constexpr float DEMO_POPUP_REFERENCE_HEIGHT = 640.f;
// The words' column: across the bubble short of its rounded ends, over its body (the picture
// centres the body, with the tail below it).
constexpr float DEMO_TEXT_LEFT = 0.08f;
// 0.08 on the left and 0.84 here leave 0.08 on the right, which centres the column on the bubble;
// change the two together.
constexpr float DEMO_TEXT_WIDTH = 0.84f;
constexpr float DEMO_TEXT_HEIGHT = 0.8f;

// The narrowest column that takes the words in no more lines than the full one, so that a
// two-line hint breaks near its middle instead of leaving one word alone.
float balancedWidth(eng::Label& label, const eng::Size& column) {
    // Counted at the width the label has now, so the label must come in already laid out at the
    // full column.
    const int lines = label.textLayout().lines;
    float fits = column.width;
    if (lines < 2) {
        // A single line shrinks to its drawn width plus 1 to spare, so that it does not wrap, and
        // the caller can then centre it. A label with no lines also ends here, before the division
        // below.
        fits = std::min(column.width, label.textLayout().ink.size.width + 1.f);
        label.setDimensions(eng::Size(fits, column.height));
        return fits;
    }
    // The search keeps fits at a width known to take the words and tooNarrow at one that does not,
    // or is assumed not to.
    float tooNarrow = column.width / static_cast<float>(lines);
    // Ten halvings cut the gap to a 1024th: for two lines in a column 400 wide it goes from 200 to
    // about 0.2.
    for (int step = 0; step < 10; ++step) {
        const float middle = (fits + tooNarrow) / 2.f;
        label.setDimensions(eng::Size(middle, column.height));
        if (label.textLayout().lines <= lines) fits = middle;
        else tooNarrow = middle;
    }
    // The last width tried may have been one that failed, so the label is set back to the best
    // one.
    label.setDimensions(eng::Size(fits, column.height));
    return fits;
}

}  // namespace

eng::Sprite* Common::getDemoPopUp(eng::Node* node, const eng::Vec2& position, const std::string& message) {
    if (!node) return nullptr;
    eng::RefPtr<eng::Sprite> popup = eng::Sprite::create("demo_start_here.png");
    popup->setPosition(position);
    const float screenHeight = eng::Director::getInstance().getVisibleSize().height;
    const float scale = screenHeight / DEMO_POPUP_REFERENCE_HEIGHT;
    popup->setScale(scale);
    node->addChild(popup, 20001);
    const eng::Size size = popup->getContentSize();
    // The words stand at the screen's own hint size, whatever the bubble's scale.
    const float fontSize = screenHeight / 700.f * 22.f / scale;
    // Measured in the bubble's own unscaled units, because the label is placed inside it.
    const eng::Size column(size.width * DEMO_TEXT_WIDTH, size.height * DEMO_TEXT_HEIGHT);
    eng::RefPtr<eng::Label> label = eng::Label::createWithTTF(message, FONT_NAME, fontSize, column,
                                                              eng::TextHAlignment::Left, eng::TextVAlignment::Center);
    // If the font cannot be loaded, the bubble is still shown, without words.
    if (label) {
        label->setColor(eng::Color3B::BLACK);
        const float width = balancedWidth(*label, column);
        label->setAnchorPoint(eng::Vec2(0.f, 0.5f));
        // Centres the narrowed text within the column while its lines stay left-aligned. In a
        // bubble 500 wide the column starts at 40 and is 420 wide; a text of 300 then starts at 40
        // + 60 = 100 and ends at 400.
        label->setPosition(eng::Vec2(size.width * DEMO_TEXT_LEFT + (column.width - width) / 2.f, size.height * 0.5f));
        // The words keep to their column, which is narrower than the bubble.
        label->setNote("frame", "self");
        popup->addChild(label);
    }
    return popup.get();
}

// --- loading overlay ------------------------------------------------------------------------------

void Common::showLoadingLayerScreen(eng::Node* node) {
    if (!node) return;
    eng::RefPtr<LoadingLayer> loading = LoadingLayer::create();
    // A failed build is only logged and the screen carries on without the overlay, so callers
    // cannot count on finding it.
    if (!loading) {
        eng::logError("The loading screen could not be built");
        return;
    }
    loading->setTag(LOADING_LAYER_TAG);
    node->addChild(loading, 100);
}

void Common::releaseBattleArrays() {
    // This leaves the optional itself empty, which means "no battle", and not a list with nothing
    // in it.
    safeRelease(arrayOfWeapon);
    safeRelease(zombieComingSoundPlayNameArray);
}

// --- player profile helpers ---------------------------------------------------------------------------

int32_t Common::saturatingAdd(int32_t a, int64_t b) {
    constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t highest = std::numeric_limits<int32_t>::max();
    // b is clamped first so the sum itself cannot overflow 64 bits.
    const int64_t sum = static_cast<int64_t>(a) + std::clamp(b, lowest - highest, highest - lowest);
    return static_cast<int32_t>(std::clamp(sum, lowest, highest));
}

bool Common::claimOneTimeFlag(const std::string& key) {
    eng::Settings& profile = eng::Settings::getInstance();
    if (profile.getBoolForKey(key)) return false;
    // Set before the caller acts on the answer, so a second request in between gets false. There
    // is no flush() here.
    profile.setBoolForKey(key, true);
    return true;
}

int32_t Common::addToIntegerKeySaturating(const std::string& key, int64_t amount) {
    // Read and write in one transaction: nothing else may write the key between the two.
    int32_t after = 0;
    eng::Settings::getInstance().transaction([&] {
        // A key that is missing or holds another type counts as 0, so the sum starts from the
        // amount alone.
        const int32_t before = getProfileInteger(key, 0);
        after = saturatingAdd(before, amount);
        // The two differ only when the sum was clamped. The clamped value is still stored; the
        // part beyond the limit is lost and only the log tells.
        if (static_cast<int64_t>(after) != static_cast<int64_t>(before) + amount) {
            eng::logWarning("Profile: \"%s\" would pass the 32-bit limit; it holds at %d", key.c_str(), after);
        }
        eng::Settings::getInstance().setIntegerForKey(key, after);
    });
    return after;
}

namespace {
const char* typeName(eng::Settings::Type type) {
    switch (type) {
        case eng::Settings::Type::Int: return "an integer";
        case eng::Settings::Type::Bool: return "a boolean";
        case eng::Settings::Type::Double: return "a double";
        case eng::Settings::Type::String: return "a text";
    }
    return "a value";
}

std::set<std::string>& reportedMismatches() {
    // Built at the first call, so it is ready however early in the process a profile read happens.
    static std::set<std::string> keys;
    return keys;
}

// One line per key: a value of another type reads as the default.
void reportMismatch(const std::string& key, eng::Settings::Type stored, eng::Settings::Type wanted) {
    // insert tells whether the key was new; a key seen before ends here, even if the mismatch is
    // now a different one.
    if (!reportedMismatches().insert(key).second) return;
    eng::logWarning("Profile: \"%s\" holds %s where %s was expected; reading the default", key.c_str(),
             typeName(stored), typeName(wanted));
}

// True when the key holds a value of the wanted type or nothing; reports the mismatch otherwise.
bool holdsTypeOrNothing(const std::string& key, eng::Settings::Type wanted) {
    const std::optional<eng::Settings::Type> stored = eng::Settings::getInstance().typeOfKey(key);
    // A missing key is no mismatch: the store's own read then supplies the default.
    if (!stored || *stored == wanted) return true;
    reportMismatch(key, *stored, wanted);
    return false;
}
}  // namespace

int32_t Common::getProfileInteger(const std::string& key, int32_t defaultValue) {
    if (!holdsTypeOrNothing(key, eng::Settings::Type::Int)) return defaultValue;
    return eng::Settings::getInstance().getIntegerForKey(key, defaultValue);
}

bool Common::getProfileBool(const std::string& key, bool defaultValue) {
    if (!holdsTypeOrNothing(key, eng::Settings::Type::Bool)) return defaultValue;
    return eng::Settings::getInstance().getBoolForKey(key, defaultValue);
}

double Common::getProfileDouble(const std::string& key, double defaultValue) {
    // The types must match exactly: an integer stored under the key is not converted but reads as
    // the default.
    if (!holdsTypeOrNothing(key, eng::Settings::Type::Double)) return defaultValue;
    return eng::Settings::getInstance().getDoubleForKey(key, defaultValue);
}

std::string Common::getProfileString(const std::string& key, const std::string& defaultValue) {
    if (!holdsTypeOrNothing(key, eng::Settings::Type::String)) return defaultValue;
    return eng::Settings::getInstance().getStringForKey(key, defaultValue);
}

void Common::checkProfileTypes() {
    for (const eng::Settings::Entry& entry : eng::Settings::getInstance().allEntries()) {
        // Keys that ProfileKeys does not know are passed over. This only logs; the stored values
        // stay as they are.
        const std::optional<eng::Settings::Type> wanted = ProfileKeys::expectedType(entry.key);
        if (wanted && *wanted != entry.type) reportMismatch(entry.key, entry.type, *wanted);
    }
}

void Common::forgetReportedTypeMismatches() { reportedMismatches().clear(); }

// --- the app's platform side ------------------------------------------------------------------------------

void Common::registerOnBrightwall() { PlatformSide::current().registerOnBrightwall(); }
// These wrappers ask for the current side at each call and keep no reference to it, so they follow
// whichever side is current.
void Common::loadBrightwallAds() { PlatformSide::current().loadBrightwallAds(); }
bool Common::showBrightwallAds() { return PlatformSide::current().showBrightwallAds(); }
void Common::openOtherApplicationLinkToDownload() { PlatformSide::current().openPlayStoreOurGameDownloadLink(); }
void Common::showVideoAdOnDemand() { PlatformSide::current().showVideoAdOnDemand(); }
void Common::openFacebookLink() { PlatformSide::current().openFacebookLink(); }
void Common::openGooglePlayLink() { PlatformSide::current().openGooglePlayLink(); }

void Common::scheduleUnlockItemNotification(const std::string& text) {
    PlatformSide::current().scheduleUnlockItemNotification(text);
}

void Common::setNotification(int day) { PlatformSide::current().setNotification(day); }
int Common::getElapsedTime() { return PlatformSide::current().getElapsedTime(); }
std::string Common::getFlurryId() { return PlatformSide::current().getFlurryId(); }

namespace {
// Whole decimal number clamped to 32 bits; anything that is not a number reads as 0.
int32_t parseReward(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    // end has not moved when no digits were found. Digits followed by other text still count:
    // "250abc" gives 250, "abc" gives 0 and "99999999999" is clamped to 2147483647.
    if (end == text.c_str()) return 0;
    return static_cast<int32_t>(std::clamp<long long>(parsed, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}
}  // namespace

void Common::callOurMethodAfterGCM(const std::string& s1, const std::string& s2, const std::string& s3,
                                   const std::string& s4, const std::string& s5, const std::string& s6,
                                   const std::string& s7) {
    (void)s1;
    (void)s2;
    // s7 decides what kind of message it is; any other value leaves the profile untouched.
    if (s7 != "GOODIE") return;
    eng::Settings& profile = eng::Settings::getInstance();
    // One set of keys holds one reward, so a second "GOODIE" replaces the stored one and the
    // amounts do not add up.
    profile.setIntegerForKey(ProfileKeys::RN_VALUE, parseReward(s4));
    profile.setStringForKey(ProfileKeys::RN_KEY, s3);
    profile.setStringForKey(ProfileKeys::RN_IS_TITLE, s5);
    profile.setStringForKey(ProfileKeys::RN_IS_MESSAGE, s6);
    // The enabling mark is written after the reward's data and the flush comes last, so the mark
    // is not set before the values it stands for.
    profile.setIntegerForKey(ProfileKeys::RN_IS_ENABLE, 1);
    profile.flush();
}

void Common::giveRewardOnVideoAd() {
    addToIntegerKeySaturating(ProfileKeys::GOLD_SCORE, VIDEO_AD_REWARD_GOLD);
    // addToIntegerKeySaturating does not flush, so it is done here to have the gold written out
    // right away.
    eng::Settings::getInstance().flush();
}
