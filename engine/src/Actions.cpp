/*
 * Implements timed and instant actions as functions of a progress value t from 0 to 1. step()
 * turns elapsed seconds into t and calls update(t), which sets a property of the target, often
 * from values captured in startWithTarget(), so an action must be started before it is updated.
 * Sequence, Spawn, Repeat and the eases drive their children through startWithTarget(), update()
 * and stop() directly, without step(), and so keep the time for them. clone() and reverse() return
 * new actions that have not been started.
 */
#include "eng/Actions.h"

#include <algorithm>
#include <cmath>

#include "eng/Node.h"
#include "eng/ProgressTimer.h"

namespace eng {
namespace {
// Lets 60 frames of 1/60 s (summed in floating point) count as one whole second.
constexpr double kEpsilon = 1e-6;

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Rounds to the nearest value rather than truncating: 0 to 255 at t 0.5 gives 127.5, stored as
// 128. The clamp comes before the cast, which would wrap values outside a byte.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::clamp(std::lround(lerp(a, b, t)), 0L, 255L));
}

// Bernstein form of a cubic curve: the four weights sum to 1, t 0 gives a and t 1 gives d, while b
// and c only pull the curve between them.
float cubicBezier(float a, float b, float c, float d, float t) {
    float u = 1.f - t;
    return u * u * u * a + 3.f * t * u * u * b + 3.f * t * t * u * c + t * t * t * d;
}

// Null entries are dropped here, so a list may contain them.
std::vector<RefPtr<FiniteTimeAction>> toVector(std::initializer_list<FiniteTimeAction*> list) {
    std::vector<RefPtr<FiniteTimeAction>> out;
    for (FiniteTimeAction* a : list) {
        if (a) out.emplace_back(a);
    }
    return out;
}

// A deep copy, so running a cloned composite leaves the original's children alone.
std::vector<RefPtr<FiniteTimeAction>> cloneAll(const std::vector<RefPtr<FiniteTimeAction>>& list) {
    std::vector<RefPtr<FiniteTimeAction>> out;
    for (const auto& a : list) out.push_back(a->cloneFinite());
    return out;
}

// Progress of an action that has run `elapsed` of `duration` seconds.
float progress(double elapsed, float duration) {
    // A zero duration counts as complete at once, which also keeps it out of the division below.
    // Close to the end the result is exactly 1, so the last update lands on the end value:
    // 0.9999995 s of 1 s gives 1.
    if (duration <= 0.f || elapsed + kEpsilon >= duration) return 1.f;
    return static_cast<float>(std::max(0.0, elapsed / duration));
}
}  // namespace

// --- bases -------------------------------------------------------------------------------

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Starting again resets the clock, so the same action can be rerun after it has stopped.
    elapsed_ = 0.0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    update(progress(elapsed_, duration_));
}

// Uses the same tolerance as progress(), so the action is done in the very step that passed 1 to
// update().
bool ActionInterval::isDone() const { return elapsed_ + kEpsilon >= duration_; }

bool ActionInterval::initWithDuration(float duration) {
    // A negative duration becomes 0, that is, complete on the first step.
    duration_ = std::max(0.f, duration);
    return true;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Reset so that an instant which has already fired can run again.
    done_ = false;
}

void ActionInstant::step(float dt) {
    (void)dt;
    done_ = true;
    update(1.f);
}

// --- moves -------------------------------------------------------------------------------

RefPtr<MoveTo> MoveTo::create(float duration, const Vec2& position) {
    RefPtr<MoveTo> a(new MoveTo());
    a->initWithDuration(duration);
    a->end_ = position;
    return a;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start rather than in create(), so a MoveTo later in a Sequence leaves from
    // wherever the earlier actions put the node.
    start_ = target->getPosition();
    delta_ = end_ - start_;
}

void MoveTo::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}

RefPtr<Action> MoveTo::clone() const { return MoveTo::create(duration_, end_); }
// An absolute move has no inverse; its reverse is the same move.
RefPtr<FiniteTimeAction> MoveTo::reverse() const { return MoveTo::create(duration_, end_); }

RefPtr<MoveBy> MoveBy::create(float duration, const Vec2& delta) {
    RefPtr<MoveBy> a(new MoveBy());
    a->initWithDuration(duration);
    a->delta_ = delta;
    return a;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Follow moves made by others meanwhile, so that relative moves add up.
    start_ += target_->getPosition() - previous_;
    // With start x 10 and delta 100, t 0.1 sets 20. If something else then adds 5, the update at t
    // 0.2 shifts the start to 15 and sets 35.
    previous_ = start_ + delta_ * t;
    target_->setPosition(previous_);
}

RefPtr<Action> MoveBy::clone() const { return MoveBy::create(duration_, delta_); }
RefPtr<FiniteTimeAction> MoveBy::reverse() const { return MoveBy::create(duration_, -delta_); }

// --- jumps -------------------------------------------------------------------------------

namespace {
// Adds one parabola per hop to the straight travel. 4 * frac * (1 - frac) is 0 at both ends of a
// hop and 1 halfway, so the hop peaks at height. With 2 jumps, t 0.25 gives frac 0.5, the top of
// the first hop; t 1 gives frac 0, so the node lands on delta.
Vec2 jumpOffset(Vec2 delta, float height, int jumps, float t) {
    float frac = std::fmod(t * static_cast<float>(jumps), 1.f);
    return Vec2(delta.x * t, height * 4.f * frac * (1.f - frac) + delta.y * t);
}
}  // namespace

RefPtr<JumpTo> JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    RefPtr<JumpTo> a(new JumpTo());
    a->initWithDuration(duration);
    a->end_ = position;
    a->height_ = height;
    // A count of zero or less becomes one hop.
    a->jumps_ = std::max(1, jumps);
    return a;
}

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    delta_ = end_ - start_;
}

void JumpTo::update(float t) {
    if (target_) target_->setPosition(start_ + jumpOffset(delta_, height_, jumps_, t));
}

RefPtr<Action> JumpTo::clone() const { return JumpTo::create(duration_, end_, height_, jumps_); }
RefPtr<FiniteTimeAction> JumpTo::reverse() const { return JumpTo::create(duration_, end_, height_, jumps_); }

RefPtr<JumpBy> JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    RefPtr<JumpBy> a(new JumpBy());
    a->initWithDuration(duration);
    a->delta_ = delta;
    a->height_ = height;
    a->jumps_ = std::max(1, jumps);
    return a;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // Takes in outside moves the way MoveBy does, so the hops continue from the shifted start.
    start_ += target_->getPosition() - previous_;
    previous_ = start_ + jumpOffset(delta_, height_, jumps_, t);
    target_->setPosition(previous_);
}

RefPtr<Action> JumpBy::clone() const { return JumpBy::create(duration_, delta_, height_, jumps_); }
RefPtr<FiniteTimeAction> JumpBy::reverse() const {
    // Only the travel is negated; height_ stays as it is, so the hops still go the same way up.
    return JumpBy::create(duration_, -delta_, height_, jumps_);
}

// --- Bézier paths ------------------------------------------------------------------------

RefPtr<BezierBy> BezierBy::create(float duration, const BezierConfig& config) {
    RefPtr<BezierBy> a(new BezierBy());
    a->initWithDuration(duration);
    a->config_ = config;
    return a;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

// The curve is evaluated from the origin, so the result is an offset that can be added to start_,
// which in turn follows moves made by others.
void BezierBy::update(float t) {
    if (!target_) return;
    const BezierConfig& c = config_;
    Vec2 offset(cubicBezier(0.f, c.controlPoint1.x, c.controlPoint2.x, c.endPosition.x, t),
                cubicBezier(0.f, c.controlPoint1.y, c.controlPoint2.y, c.endPosition.y, t));
    start_ += target_->getPosition() - previous_;
    previous_ = start_ + offset;
    target_->setPosition(previous_);
}

RefPtr<Action> BezierBy::clone() const { return BezierBy::create(duration_, config_); }

RefPtr<FiniteTimeAction> BezierBy::reverse() const {
    const BezierConfig& c = config_;
    // Walks the same curve from its far end: the control points swap places and are measured from
    // the old end. On one axis, end 100 with controls 20 and 70 becomes end -100 with controls -30
    // and -80.
    BezierConfig r{-c.endPosition, c.controlPoint2 - c.endPosition, c.controlPoint1 - c.endPosition};
    return BezierBy::create(duration_, r);
}

RefPtr<BezierTo> BezierTo::create(float duration, const BezierConfig& config) {
    RefPtr<BezierTo> a(new BezierTo());
    a->initWithDuration(duration);
    // absolute_ keeps the caller's coordinates, while config_ is worked out from it at each start.
    // Clones and reruns from another place therefore still reach the same point.
    a->absolute_ = config;
    return a;
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    Vec2 s = target->getPosition();
    // Rebased on the start position, because BezierBy::update() adds its result to start_: from 30
    // to an end of 100 the relative end is 70.
    config_ = {absolute_.endPosition - s, absolute_.controlPoint1 - s, absolute_.controlPoint2 - s};
}

RefPtr<Action> BezierTo::clone() const { return BezierTo::create(duration_, absolute_); }
RefPtr<FiniteTimeAction> BezierTo::reverse() const { return BezierTo::create(duration_, absolute_); }

// --- rotation and scale ------------------------------------------------------------------

RefPtr<RotateTo> RotateTo::create(float duration, float degrees) {
    RefPtr<RotateTo> a(new RotateTo());
    a->initWithDuration(duration);
    a->end_ = degrees;
    return a;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Turn the short way round.
    start_ = std::fmod(target->getRotation(), 360.f);
    delta_ = end_ - start_;
    // From 350 to 10 the difference is -340, corrected to 20, so the node turns on through 360 and
    // finishes at 370, the same pose as 10.
    if (delta_ > 180.f) delta_ -= 360.f;
    if (delta_ < -180.f) delta_ += 360.f;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RefPtr<Action> RotateTo::clone() const { return RotateTo::create(duration_, end_); }
RefPtr<FiniteTimeAction> RotateTo::reverse() const { return RotateTo::create(duration_, end_); }

RefPtr<RotateBy> RotateBy::create(float duration, float degrees) {
    RefPtr<RotateBy> a(new RotateBy());
    a->initWithDuration(duration);
    a->delta_ = degrees;
    return a;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

// Unlike MoveBy, this works from the captured start alone, so rotation set by others meanwhile is
// overwritten.
void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RefPtr<Action> RotateBy::clone() const { return RotateBy::create(duration_, delta_); }
RefPtr<FiniteTimeAction> RotateBy::reverse() const { return RotateBy::create(duration_, -delta_); }

RefPtr<ScaleTo> ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

RefPtr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    RefPtr<ScaleTo> a(new ScaleTo());
    a->initWithDuration(duration);
    a->endX_ = scaleX;
    a->endY_ = scaleY;
    return a;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}

RefPtr<Action> ScaleTo::clone() const { return ScaleTo::create(duration_, endX_, endY_); }
RefPtr<FiniteTimeAction> ScaleTo::reverse() const { return ScaleTo::create(duration_, endX_, endY_); }

RefPtr<ScaleBy> ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

RefPtr<ScaleBy> ScaleBy::create(float duration, float scaleX, float scaleY) {
    RefPtr<ScaleBy> a(new ScaleBy());
    a->initWithDuration(duration);
    a->byX_ = scaleX;
    a->byY_ = scaleY;
    return a;
}

// Turns the factors into absolute end scales at the start and leaves the rest to
// ScaleTo::update(): scale 1.5 with factor 2 heads for 3. The base call has to come first because
// it reads startX_ and startY_.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

RefPtr<Action> ScaleBy::clone() const { return ScaleBy::create(duration_, byX_, byY_); }

RefPtr<FiniteTimeAction> ScaleBy::reverse() const {
    // The inverse factor undoes the scaling, 0.5 for 2. A factor of 0 has no inverse and falls
    // back to 1, which leaves that axis unchanged.
    float rx = byX_ != 0.f ? 1.f / byX_ : 1.f;
    float ry = byY_ != 0.f ? 1.f / byY_ : 1.f;
    return ScaleBy::create(duration_, rx, ry);
}

// --- opacity and colour ------------------------------------------------------------------

RefPtr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    RefPtr<FadeTo> a(new FadeTo());
    a->initWithDuration(duration);
    a->to_ = opacity;
    return a;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}

RefPtr<Action> FadeTo::clone() const { return FadeTo::create(duration_, to_); }
RefPtr<FiniteTimeAction> FadeTo::reverse() const { return FadeTo::create(duration_, from_); }

RefPtr<FadeIn> FadeIn::create(float duration) {
    RefPtr<FadeIn> a(new FadeIn());
    a->initWithDuration(duration);
    a->to_ = 255;
    return a;
}

RefPtr<Action> FadeIn::clone() const { return FadeIn::create(duration_); }
// The reverse heads for opacity 0 whatever this action started from, where FadeTo::reverse() goes
// back to the opacity it read.
RefPtr<FiniteTimeAction> FadeIn::reverse() const { return FadeOut::create(duration_); }

RefPtr<FadeOut> FadeOut::create(float duration) {
    RefPtr<FadeOut> a(new FadeOut());
    a->initWithDuration(duration);
    a->to_ = 0;
    return a;
}

RefPtr<Action> FadeOut::clone() const { return FadeOut::create(duration_); }
RefPtr<FiniteTimeAction> FadeOut::reverse() const { return FadeIn::create(duration_); }

RefPtr<TintTo> TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    RefPtr<TintTo> a(new TintTo());
    a->initWithDuration(duration);
    a->to_ = Color3B{r, g, b};
    return a;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(Color3B{lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t),
                              lerpByte(from_.b, to_.b, t)});
}

RefPtr<Action> TintTo::clone() const { return TintTo::create(duration_, to_.r, to_.g, to_.b); }
RefPtr<FiniteTimeAction> TintTo::reverse() const {
    return TintTo::create(duration_, from_.r, from_.g, from_.b);
}

RefPtr<Blink> Blink::create(float duration, int times) {
    RefPtr<Blink> a(new Blink());
    a->initWithDuration(duration);
    a->times_ = std::max(1, times);
    return a;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Remembered so that a blink which finishes and one which is interrupted both give the node
    // back its earlier visibility.
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_) return;
    if (t >= 1.f) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Each blink takes one slice, hidden in its first half and shown in its second. With 2 blinks
    // the slice is 0.5: t 0.1 is hidden, t 0.3 is shown and t 0.6 is hidden again.
    float slice = 1.f / static_cast<float>(times_);
    target_->setVisible(std::fmod(t, slice) > slice / 2.f);
}

void Blink::stop() {
    // Has to come before the base stop(), which clears target_.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

RefPtr<Action> Blink::clone() const { return Blink::create(duration_, times_); }
RefPtr<FiniteTimeAction> Blink::reverse() const { return Blink::create(duration_, times_); }

// Carries nothing but a duration; in a Sequence that pushes back the start of the next child.
RefPtr<DelayTime> DelayTime::create(float duration) {
    RefPtr<DelayTime> a(new DelayTime());
    a->initWithDuration(duration);
    return a;
}

RefPtr<Action> DelayTime::clone() const { return DelayTime::create(duration_); }
RefPtr<FiniteTimeAction> DelayTime::reverse() const { return DelayTime::create(duration_); }

RefPtr<ProgressFromTo> ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    RefPtr<ProgressFromTo> a(new ProgressFromTo());
    a->initWithDuration(duration);
    a->from_ = fromPercentage;
    a->to_ = toPercentage;
    return a;
}

void ProgressFromTo::startWithTarget(Node* target) { ActionInterval::startWithTarget(target); }

void ProgressFromTo::update(float t) {
    // On a node that is not a ProgressTimer the cast gives null, and the action merely uses up its
    // time.
    if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) timer->setPercentage(lerp(from_, to_, t));
}

RefPtr<Action> ProgressFromTo::clone() const { return ProgressFromTo::create(duration_, from_, to_); }
RefPtr<FiniteTimeAction> ProgressFromTo::reverse() const {
    return ProgressFromTo::create(duration_, to_, from_);
}

// --- composition -------------------------------------------------------------------------

RefPtr<Sequence> Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(toVector(actions));
}

RefPtr<Sequence> Sequence::create(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    RefPtr<Sequence> a(new Sequence());
    // ends_ holds the finish time of each child counted from the start of the sequence: durations
    // 1, 0.5 and 2 give 1, 1.5 and 3.5. A null is left out of both lists, so one index serves
    // actions_ and ends_ alike.
    double total = 0.0;
    for (const auto& action : actions) {
        if (!action) continue;
        a->actions_.push_back(action);
        total += action->getDuration();
        a->ends_.push_back(total);
    }
    a->initWithDuration(static_cast<float>(total));
    return a;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Children are started in update() when their turn comes, not here, so each captures the
    // node's state as its predecessor left it.
    current_ = 0;
    currentStarted_ = false;
}

// One call can finish several children, so a long frame skips none of them. Durations 1, 0 and 2
// with t 0.5 give time 1.5: the first child gets 1 and stops, the instant fires, and the third
// gets (1.5 - 1) / 2 = 0.25.
void Sequence::update(float t) {
    const double time = static_cast<double>(t) * duration_;
    // target_ is tested on each pass, so the loop ends if a child's update has stopped this
    // sequence.
    while (target_ && current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_].get();
        if (!currentStarted_) {
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        const double begin = current_ == 0 ? 0.0 : ends_[current_ - 1];
        // A t of 1 finishes the remaining children whatever the times say, because duration_ is a
        // float and may round below the double sum in ends_.
        if (t >= 1.f || time + kEpsilon >= ends_[current_]) {
            action->update(1.f);
            action->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        action->update(progress(time - begin, action->getDuration()));
        break;
    }
}

void Sequence::stop() {
    // Earlier children were stopped in update() and later ones have not been started, so only the
    // current one can need it.
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

RefPtr<Action> Sequence::clone() const { return Sequence::create(cloneAll(actions_)); }

RefPtr<FiniteTimeAction> Sequence::reverse() const {
    std::vector<RefPtr<FiniteTimeAction>> reversed;
    // Both the order and each child are reversed: move by 10, then fade in, becomes fade out, then
    // move by -10.
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) reversed.push_back((*it)->reverse());
    return Sequence::create(reversed);
}

RefPtr<Spawn> Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(toVector(actions));
}

RefPtr<Spawn> Spawn::create(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    RefPtr<Spawn> a(new Spawn());
    float longest = 0.f;
    for (const auto& action : actions) {
        if (!action) continue;
        a->actions_.push_back(action);
        longest = std::max(longest, action->getDuration());
    }
    a->initWithDuration(longest);
    return a;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    // All children are started before any is updated, so none sees the effect of another's update
    // in its captured start.
    for (auto& action : actions_) action->startWithTarget(target);
}

void Spawn::update(float t) {
    const double time = static_cast<double>(t) * duration_;
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        // A finished child has been stopped and must not be updated again; for an instant that
        // would repeat its effect.
        if (finished_[i]) continue;
        FiniteTimeAction* action = actions_[i].get();
        // Each child runs at its own pace. With lengths 1 and 2 at t 0.5, time is 1, so the first
        // gets 1 and is stopped while the second gets 0.5.
        float local = t >= 1.f ? 1.f : progress(time, action->getDuration());
        action->update(local);
        if (local >= 1.f) {
            finished_[i] = true;
            action->stop();
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        // The size test covers a Spawn stopped before its first start, when finished_ may still be
        // empty.
        if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
    }
    // With every child marked finished, a second stop() leaves them untouched.
    finished_.assign(actions_.size(), true);
    ActionInterval::stop();
}

RefPtr<Action> Spawn::clone() const { return Spawn::create(cloneAll(actions_)); }

RefPtr<FiniteTimeAction> Spawn::reverse() const {
    std::vector<RefPtr<FiniteTimeAction>> reversed;
    for (const auto& action : actions_) reversed.push_back(action->reverse());
    return Spawn::create(reversed);
}

RefPtr<Repeat> Repeat::create(FiniteTimeAction* action, unsigned times) {
    RefPtr<Repeat> a(new Repeat());
    if (!action) return nullptr;
    a->inner_ = RefPtr<FiniteTimeAction>(action);
    a->times_ = times;
    // The length is fixed here from the child's: 1 s repeated 3 times takes 3 s. With 0 times it
    // is 0, the child is not started and update() returns at once.
    a->initWithDuration(action->getDuration() * static_cast<float>(times));
    return a;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    total_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::update(float t) {
    if (total_ >= times_ || !target_) return;
    const double innerDuration = inner_->getDuration();
    const double time = static_cast<double>(t) * duration_;
    // due is the number of passes that should be complete by now. A 1 s child repeated 3 times has
    // time 1.5 at t 0.5, so due is 1: one pass is closed, the child restarts and then gets
    // progress 0.5.
    unsigned due = times_;
    if (t < 1.f && innerDuration > 0.0) {
        due = std::min<unsigned>(times_, static_cast<unsigned>((time + kEpsilon) / innerDuration));
    } else if (t < 1.f) {
        return;  // instants repeat all at once when the (empty) time has passed
    }
    while (total_ < due && target_) {
        inner_->update(1.f);
        inner_->stop();
        ++total_;
        // Restarting captures the start afresh, so a repeated MoveBy adds up from pass to pass.
        // After the last pass the child stays stopped.
        if (total_ < times_) inner_->startWithTarget(target_);
    }
    if (total_ < times_ && target_) inner_->update(progress(time - total_ * innerDuration, inner_->getDuration()));
}

void Repeat::stop() {
    // The child is running only while passes remain; setting total_ afterwards keeps a second
    // stop() from reaching it.
    if (total_ < times_) inner_->stop();
    total_ = times_;
    ActionInterval::stop();
}

bool Repeat::isDone() const { return ActionInterval::isDone(); }

// The temporary from cloneFinite() lives until create() has returned, by which time the new Repeat
// holds its own reference.
RefPtr<Action> Repeat::clone() const { return Repeat::create(inner_->cloneFinite().get(), times_); }
RefPtr<FiniteTimeAction> Repeat::reverse() const { return Repeat::create(inner_->reverse().get(), times_); }

RefPtr<RepeatForever> RepeatForever::create(ActionInterval* action) {
    // The cast selects the other overload; without it this function would call itself.
    return create(static_cast<FiniteTimeAction*>(action));
}

RefPtr<RepeatForever> RepeatForever::create(FiniteTimeAction* action) {
    if (!action) return nullptr;
    RefPtr<RepeatForever> a(new RepeatForever());
    a->inner_ = RefPtr<FiniteTimeAction>(action);
    return a;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    innerElapsed_ = 0.0;
    inner_->startWithTarget(target);
}

// Time left over from one pass is carried into the next, so the rhythm does not drift with the
// frame rate. With a 0.5 s body and dt 1.2, two passes complete and the third gets 0.2 / 0.5 =
// 0.4.
void RepeatForever::step(float dt) {
    if (!target_) return;
    const double d = inner_->getDuration();
    innerElapsed_ += dt;
    // An instant (or empty) body runs once a frame.
    if (d <= 0.0) {
        // Handled apart because with d at 0 the loop below would never use up the time, and the
        // last line would divide by zero.
        inner_->update(1.f);
        inner_->stop();
        innerElapsed_ = 0.0;
        if (target_) inner_->startWithTarget(target_);
        return;
    }
    while (innerElapsed_ + kEpsilon >= d && target_) {
        inner_->update(1.f);
        inner_->stop();
        // The tolerance can close a pass slightly early, leaving a difference just below 0; the
        // clamp keeps the next progress from going negative.
        innerElapsed_ = std::max(0.0, innerElapsed_ - d);
        if (target_) inner_->startWithTarget(target_);
    }
    if (target_) inner_->update(static_cast<float>(innerElapsed_ / d));
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

RefPtr<Action> RepeatForever::clone() const { return RepeatForever::create(inner_->cloneFinite().get()); }

// --- eases -------------------------------------------------------------------------------

bool EaseRateAction::initWithAction(FiniteTimeAction* action, float rate) {
    // On false the factories return null, so an ease they hand out has an inner action and the
    // other methods need not test for one.
    if (!action) return false;
    inner_ = RefPtr<FiniteTimeAction>(action);
    rate_ = rate;
    // An ease reshapes progress but not length: a 2 s action still takes 2 s.
    return initWithDuration(action->getDuration());
}

void EaseRateAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseRateAction::stop() {
    inner_->stop();
    ActionInterval::stop();
}

RefPtr<EaseIn> EaseIn::create(FiniteTimeAction* action, float rate) {
    RefPtr<EaseIn> a(new EaseIn());
    if (!a->initWithAction(action, rate)) return nullptr;
    return a;
}

// At rate 2, t 0.5 becomes 0.25, so the action starts slowly and speeds up. With a positive rate 0
// and 1 map to themselves, so the inner action still reaches its end value.
void EaseIn::update(float t) { inner_->update(std::pow(t, rate_)); }
RefPtr<Action> EaseIn::clone() const { return EaseIn::create(inner_->cloneFinite().get(), rate_); }
RefPtr<FiniteTimeAction> EaseIn::reverse() const {
    return EaseOut::create(inner_->reverse().get(), rate_);
}

RefPtr<EaseOut> EaseOut::create(FiniteTimeAction* action, float rate) {
    RefPtr<EaseOut> a(new EaseOut());
    if (!a->initWithAction(action, rate)) return nullptr;
    return a;
}

// The inverse exponent bends the curve the other way: at rate 2, t 0.25 becomes 0.5, a fast start
// that slows down.
void EaseOut::update(float t) { inner_->update(std::pow(t, 1.f / rate_)); }
RefPtr<Action> EaseOut::clone() const { return EaseOut::create(inner_->cloneFinite().get(), rate_); }
RefPtr<FiniteTimeAction> EaseOut::reverse() const {
    return EaseIn::create(inner_->reverse().get(), rate_);
}

RefPtr<EaseInOut> EaseInOut::create(FiniteTimeAction* action, float rate) {
    RefPtr<EaseInOut> a(new EaseInOut());
    if (!a->initWithAction(action, rate)) return nullptr;
    return a;
}

void EaseInOut::update(float t) {
    // Each half of t has its own curve, and the two meet at 0.5. At rate 2, t 0.25 gives u 0.5 and
    // 0.125, while t 0.75 gives u 1.5 and 1 - 0.5 * 0.25 = 0.875.
    float u = t * 2.f;
    inner_->update(u < 1.f ? 0.5f * std::pow(u, rate_) : 1.f - 0.5f * std::pow(2.f - u, rate_));
}

RefPtr<Action> EaseInOut::clone() const { return EaseInOut::create(inner_->cloneFinite().get(), rate_); }
RefPtr<FiniteTimeAction> EaseInOut::reverse() const {
    // The curve is symmetric about its midpoint, so the same ease serves backwards and only the
    // inner action is reversed.
    return EaseInOut::create(inner_->reverse().get(), rate_);
}

// --- instants ----------------------------------------------------------------------------

RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) {
    RefPtr<CallFunc> a(new CallFunc());
    a->fn_ = std::move(fn);
    return a;
}

void CallFunc::update(float t) {
    (void)t;
    // Runs without looking at the target; an empty function is skipped.
    if (fn_) fn_();
}

RefPtr<Action> CallFunc::clone() const { return CallFunc::create(fn_); }
// A call has no inverse, so the reverse makes the same call again.
RefPtr<FiniteTimeAction> CallFunc::reverse() const { return CallFunc::create(fn_); }

RefPtr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
    RefPtr<CallFuncN> a(new CallFuncN());
    a->fn_ = std::move(fn);
    return a;
}

void CallFuncN::update(float t) {
    (void)t;
    // Needs a target as well as a function, since the node the action runs on is the argument.
    if (fn_ && target_) fn_(target_);
}

RefPtr<Action> CallFuncN::clone() const { return CallFuncN::create(fn_); }
RefPtr<FiniteTimeAction> CallFuncN::reverse() const { return CallFuncN::create(fn_); }

RefPtr<Show> Show::create() { return RefPtr<Show>(new Show()); }
void Show::update(float t) {
    (void)t;
    if (target_) target_->setVisible(true);
}
RefPtr<Action> Show::clone() const { return Show::create(); }
// The reverse is simply the opposite instant; the visibility the node had before is not recorded.
RefPtr<FiniteTimeAction> Show::reverse() const { return Hide::create(); }

RefPtr<Hide> Hide::create() { return RefPtr<Hide>(new Hide()); }
void Hide::update(float t) {
    (void)t;
    if (target_) target_->setVisible(false);
}
RefPtr<Action> Hide::clone() const { return Hide::create(); }
RefPtr<FiniteTimeAction> Hide::reverse() const { return Show::create(); }

RefPtr<RemoveSelf> RemoveSelf::create() { return RefPtr<RemoveSelf>(new RemoveSelf()); }
void RemoveSelf::update(float t) {
    (void)t;
    // When ActionManager steps this, it holds references to the node and the action until the step
    // is over, so neither is freed while this call is still running.
    if (target_) target_->removeFromParentAndCleanup(true);
}
RefPtr<Action> RemoveSelf::clone() const { return RemoveSelf::create(); }
RefPtr<FiniteTimeAction> RemoveSelf::reverse() const { return RemoveSelf::create(); }

RefPtr<Place> Place::create(const Vec2& position) {
    RefPtr<Place> a(new Place());
    a->position_ = position;
    return a;
}
void Place::update(float t) {
    (void)t;
    // Takes effect in a single update, so a relative move that follows in a Sequence starts from
    // position_.
    if (target_) target_->setPosition(position_);
}
RefPtr<Action> Place::clone() const { return Place::create(position_); }
// The earlier position is not kept, so the reverse places the node at the same point.
RefPtr<FiniteTimeAction> Place::reverse() const { return Place::create(position_); }

}  // namespace eng
