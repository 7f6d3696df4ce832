#pragma once
// The talking person: the chosen hero's face slides in and types a remark letter by letter onto
// a paper (one byte every 0.04 s), "talking" while typing and "listening" afterwards. The host
// screen builds its own paper and hands over the paper's label; the ammunition popup and the
// loading screen share this.
#include <functional>
#include <string>

#include "eng/Geometry.h"

namespace eng {
class Label;
class Node;
class SkeletonAnimation;
}  // namespace eng

class TalkingPersonPresenter {
public:
    static constexpr float TYPE_INTERVAL = 0.04f;
    static constexpr float SLIDE_SECONDS = 0.5f;

    // The face skeleton word of a hero ("hero1".."hero4"; others "hero1").
    static std::string skeletonWord(int heroId);
    // The per-hero factor k of the face's scale (0.0025 for 101 ... 0.0013 for others).
    static float scaleFactor(int heroId);

    // Loads "%s_front_face.json/.atlas" for the hero, scales it uniformly by `scale`, places it
    // at `from` playing "listening" looped, adds it to the parent at z, and moves it to `to` in
    // 0.5 s; then runs onArrived (may be empty). Returns the face (owned by the parent).
    eng::SkeletonAnimation* bringTalkingPersonIn(eng::Node* parent, int z, int heroId, float scale,
                                                 const eng::Vec2& from, const eng::Vec2& to,
                                                 std::function<void()> onArrived);
    // The label the remark is typed into (owned by the host's tree).
    void setPaperLabel(eng::Label* label) { label_ = label; }
    eng::Label* getPaperLabel() const { return label_; }
    eng::SkeletonAnimation* getPerson() const { return person_; }

    // Empties the paper and types the text from its start; a running remark is dropped.
    void startTalkingAnimation(const std::string& text);
    void startListeningAnimation();
    // One typing tick: the label shows one byte more of the text.
    void updatePaperText();
    const std::string& getText() const { return text_; }
    // Forget the nodes (the host is going away).
    void detach();

private:
    eng::SkeletonAnimation* person_ = nullptr;
    eng::Label* label_ = nullptr;
    std::string text_;
};
