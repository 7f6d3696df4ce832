/*
 * Declares the actions that change a node over time or at one moment. The interval actions share
 * the clock in ActionInterval, and each defines or inherits an update() that receives the progress
 * from 0 to 1. Composite actions and eases hold their inner actions through RefPtr, so a whole
 * tree can run as one action. An action is made by a static create(), bound to its node by
 * startWithTarget() and then stepped until isDone(). clone() gives a copy that has not started.
 */
#pragma once
// The library of actions: interval actions (moves, jumps, Bézier paths, rotation, scale,
// fades, tint, blink, delay, progress), composition (sequence, spawn, repeat, repeat forever,
// eases) and instants (call-backs, show, hide, remove self, place).
#include <functional>
#include <initializer_list>
#include <vector>

#include "eng/Action.h"
#include "eng/Geometry.h"

namespace eng {

// A declaration is enough, because nodes appear here only as pointers.
class Node;

// An action that spreads its work over its duration.
class ActionInterval : public FiniteTimeAction {
public:
    // Action holds a single target and the subclasses keep the state of one run in their fields,
    // so one object serves one node at a time. A second node needs a clone().
    void startWithTarget(Node* target) override;
    // No interval action below overrides step(); they differ in what update() does with the
    // progress.
    void step(float dt) override;
    // Replaces the answer in Action, which is true and would make an interval action look finished
    // from the start.
    bool isDone() const override;
    float getElapsed() const { return static_cast<float>(elapsed_); }

protected:
    bool initWithDuration(float duration);
    // A double, because many small deltas are added up. At 100,000 seconds a float can only move
    // in steps of about 0.008, nearly half a frame at 60 frames a second.
    double elapsed_ = 0.0;
};

// An action that happens at once, when it is first stepped (or reached in a sequence).
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    // Starts false, so that an instant which has not run yet does not look finished.
    bool done_ = false;
};

// create() takes only the end. The start depends on where the node is when the action starts, so
// the same MoveTo gives different paths from different places.
class MoveTo : public ActionInterval {
public:
    static RefPtr<MoveTo> create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    // FiniteTimeAction declares reverse() as pure virtual, so actions with an absolute end have to
    // define it too, although undoing is described there for relative ones.
    RefPtr<FiniteTimeAction> reverse() const override;
protected:
    Vec2 start_, end_, delta_;
};

// A relative move can be undone without knowing where the node is: an offset of (30, 0) is undone
// by (-30, 0).
class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
protected:
    // update() is told only the overall progress, so whatever has to last from one call to the
    // next must be a field.
    Vec2 delta_, start_, previous_;
};

class JumpTo : public ActionInterval {
public:
    static RefPtr<JumpTo> create(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
protected:
    Vec2 end_, start_, delta_;
    float height_ = 0.f;
    int jumps_ = 1;
};

// JumpBy and JumpTo both derive straight from ActionInterval and have separate update() methods,
// so a change to the shape of the jump has to be made in both.
class JumpBy : public ActionInterval {
public:
    static RefPtr<JumpBy> create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
protected:
    Vec2 delta_, start_, previous_;
    float height_ = 0.f;
    int jumps_ = 1;
};

// Control points and end of a cubic Bézier path.
struct BezierConfig {
    // The end comes before the control points, so a braced list must be written as end, control 1,
    // control 2. The start is not part of the struct. Whether the points are offsets or positions
    // depends on the action they are given to.
    Vec2 endPosition;
    Vec2 controlPoint1;
    Vec2 controlPoint2;
};

// Points relative to the start position.
class BezierBy : public ActionInterval {
public:
    static RefPtr<BezierBy> create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
protected:
    BezierConfig config_;
    Vec2 start_, previous_;
};

// Points in the parent's space.
class BezierTo : public BezierBy {
public:
    static RefPtr<BezierTo> create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
protected:
    // Kept apart from the inherited config_, since BezierBy, whose update() is used here too,
    // takes its points relative to the start. With the node at (100, 50), an absolute end of (300,
    // 50) is the offset (200, 0).
    BezierConfig absolute_;
};

class RotateTo : public ActionInterval {
public:
    static RefPtr<RotateTo> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
protected:
    float end_ = 0.f, start_ = 0.f, delta_ = 0.f;
};

// The angle is a turn and not a final heading. From 30 degrees, RotateBy with 90 ends at 120,
// while RotateTo with 90 ends at 90.
class RotateBy : public ActionInterval {
public:
    static RefPtr<RotateBy> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
protected:
    float delta_ = 0.f, start_ = 0.f;
};

class ScaleTo : public ActionInterval {
public:
    static RefPtr<ScaleTo> create(float duration, float scale);
    static RefPtr<ScaleTo> create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
protected:
    // 1 is the neutral factor, at which a node has its natural size.
    float endX_ = 1.f, endY_ = 1.f, startX_ = 1.f, startY_ = 1.f;
};

// Has no update() of its own: the factors become end values when the action starts, and ScaleTo's
// update() works towards them. From a scale of 2, a factor of 1.5 means an end of 3.
class ScaleBy : public ScaleTo {
public:
    static RefPtr<ScaleBy> create(float duration, float scale);
    static RefPtr<ScaleBy> create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
protected:
    float byX_ = 1.f, byY_ = 1.f;
};

class FadeTo : public ActionInterval {
public:
    // Opacity is a byte from 0 to 255. A larger number wraps on the way in, so 256 arrives as 0.
    static RefPtr<FadeTo> create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
protected:
    // The difference between the two does not fit their type: a fade from 200 to 50 changes by
    // -150, so it has to be worked out in a wider one.
    uint8_t to_ = 255, from_ = 255;
};

class FadeIn : public FadeTo {
public:
    // Hides FadeTo::create(), so the form with an opacity cannot be called through this class.
    static RefPtr<FadeIn> create(float duration);
    // Overridden although the fading is inherited: a copy made by FadeTo's clone() would also
    // bring FadeTo's reverse() with it.
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static RefPtr<FadeOut> create(float duration);
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
};

class TintTo : public ActionInterval {
public:
    static RefPtr<TintTo> create(float duration, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
protected:
    // Three channels and no alpha, so opacity is left to the fades.
    Color3B to_, from_;
};

// Toggles visibility `times` times over the duration; restores it at the end.
class Blink : public ActionInterval {
public:
    static RefPtr<Blink> create(float duration, int times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // An action can be stopped half-way, at a moment when the node is hidden. originalVisible_
    // keeps what has to be put back.
    void stop() override;
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
protected:
    int times_ = 1;
    bool originalVisible_ = true;
};

class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float duration);
    // Only the time counts here: ActionInterval's clock decides when the delay is over.
    void update(float t) override { (void)t; }
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
};

// Animates a ProgressTimer's percentage.
class ProgressFromTo : public ActionInterval {
public:
    // Both ends are given, so the run does not depend on the percentage shown before it.
    static RefPtr<ProgressFromTo> create(float duration, float fromPercentage, float toPercentage);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
protected:
    float from_ = 0.f, to_ = 100.f;
};

// One after the other. Instants inside run in the frame their turn comes.
class Sequence : public ActionInterval {
public:
    // The list holds plain pointers, while actions_ holds RefPtr, so the sequence shares in owning
    // its parts.
    static RefPtr<Sequence> create(std::initializer_list<FiniteTimeAction*> actions);
    static RefPtr<Sequence> create(const std::vector<RefPtr<FiniteTimeAction>>& actions);
    void startWithTarget(Node* target) override;
    // An early stop has to reach the part under way, because some actions, such as Blink, have
    // something to restore.
    void stop() override;
    // One call can carry the time past several ends. With parts that end at 1, 1 and 3 seconds,
    // going from 0.9 to 1.1 completes two of them.
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
protected:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    // Parts of 1, 0 and 2 seconds have the ends 1, 1 and 3. An instant shares its end with the
    // part before it.
    std::vector<double> ends_;  // cumulative end time of each action
    size_t current_ = 0;
    // Tells a part whose turn has come from one already under way, since a part is to be started
    // once per run.
    bool currentStarted_ = false;
};

// All at once; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static RefPtr<Spawn> create(std::initializer_list<FiniteTimeAction*> actions);
    static RefPtr<Spawn> create(const std::vector<RefPtr<FiniteTimeAction>>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
protected:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    // One flag for each entry of actions_, at the same index, because shorter parts end before the
    // spawn does. Of parts lasting 1 and 3 seconds, the first is over at a third of the spawn's
    // progress.
    std::vector<bool> finished_;
};

class Repeat : public ActionInterval {
public:
    static RefPtr<Repeat> create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    // The progress covers all rounds together. Three rounds of a 2-second action last 6 seconds,
    // so 0.5 is the middle of the second round.
    void update(float t) override;
    // Has its own test for the end, in place of ActionInterval's.
    bool isDone() const override;
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
protected:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned total_ = 0;
};

// Derives from Action and not from FiniteTimeAction, so it has no duration and no reverse(), and
// it cannot be put into a Sequence, Spawn, Repeat or ease.
class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(ActionInterval* action);
    // Takes the finite actions that are not intervals, such as a CallFunc; an ActionInterval
    // pointer picks the overload above.
    static RefPtr<RepeatForever> create(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    // Ends only by being stopped or removed.
    bool isDone() const override { return false; }
    RefPtr<Action> clone() const override;
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
protected:
    RefPtr<FiniteTimeAction> inner_;
    // Action keeps no clock, so the time spent in the inner action is held here.
    double innerElapsed_ = 0.0;
};

// Eases reshape the progress of the inner action with the given rate.
class EaseRateAction : public ActionInterval {
public:
    // The inner action is not stepped by the manager, which knows only the ease, so its start and
    // stop have to come from here.
    void startWithTarget(Node* target) override;
    void stop() override;
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
protected:
    bool initWithAction(FiniteTimeAction* action, float rate);
    RefPtr<FiniteTimeAction> inner_;
    float rate_ = 1.f;
};

// EaseIn, EaseOut and EaseInOut share their fields, start and stop through EaseRateAction; each
// has its own update() to shape the progress.
class EaseIn : public EaseRateAction {
public:
    static RefPtr<EaseIn> create(FiniteTimeAction* action, float rate);
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
};

class EaseOut : public EaseRateAction {
public:
    static RefPtr<EaseOut> create(FiniteTimeAction* action, float rate);
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
};

class EaseInOut : public EaseRateAction {
public:
    static RefPtr<EaseInOut> create(FiniteTimeAction* action, float rate);
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
};

class CallFunc : public ActionInstant {
public:
    // The action keeps the function and all it captures. A plain pointer captured in it must stay
    // valid for as long as the action can still run.
    static RefPtr<CallFunc> create(std::function<void()> fn);
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
protected:
    std::function<void()> fn_;
};

// The call-back receives the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    // With the node passed in, the function need not capture it, so one function can serve actions
    // on several nodes.
    static RefPtr<CallFuncN> create(std::function<void(Node*)> fn);
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
protected:
    std::function<void(Node*)> fn_;
};

class Show : public ActionInstant {
public:
    static RefPtr<Show> create();
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
};

class Hide : public ActionInstant {
public:
    static RefPtr<Hide> create();
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
};

// Removes the target from its parent with clean-up.
class RemoveSelf : public ActionInstant {
public:
    // Belongs at the end of a sequence, since parts after it would act on a node that has already
    // left its parent.
    static RefPtr<RemoveSelf> create();
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
};

class Place : public ActionInstant {
public:
    static RefPtr<Place> create(const Vec2& position);
    void update(float t) override;
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
protected:
    // Only the new position is kept, so the action itself cannot tell where the node was before.
    Vec2 position_;
};

}  // namespace eng
