#pragma once
// Skeletal animation loaded from "NAME.json" and "NAME.atlas" (with its PNG page): bones,
// slots and region attachments, rotate/translate/scale/colour/attachment timelines, played by
// name on one track. A missing or malformed file gives a figure that draws nothing but still
// runs its actions and timers (logged once).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "eng/Node.h"

namespace eng {

class SkeletonData;
class Texture;

// A bone of a posed skeleton. Local values are the pose (set-up plus animation); code may set
// them, and a value set by code holds until an animation keys that bone.
struct Bone {
    std::string name;
    int parent = -1;
    float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f;
    // World transform in the skeleton node's space, recomputed every update.
    AffineTransform world;
    float worldX() const { return world.tx; }
    float worldY() const { return world.ty; }
};

class SkeletonAnimation : public Node {
public:
    // Files are looked up through the asset search paths. scale applies to every length.
    static RefPtr<SkeletonAnimation> createWithFile(const std::string& skeletonJson,
                                                    const std::string& atlasFile,
                                                    float scale = 1.f);
    bool initWithFile(const std::string& skeletonJson, const std::string& atlasFile, float scale);
    ~SkeletonAnimation() override;

    // Plays the named animation on the track (only track 0 is drawn); an unknown name is
    // logged and leaves the pose as it is.
    void setAnimation(int trackIndex, const std::string& name, bool loop);
    // Queues an animation to start when the current one (non-looping) ends.
    void addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0.f);
    void clearTracks();
    // Cross-fade duration when switching from one named animation to another.
    void setMix(const std::string& fromAnimation, const std::string& toAnimation, float duration);
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    Bone* findBone(const std::string& name);
    bool hasAnimation(const std::string& name) const;
    // Length in seconds at time scale 1 (the largest keyframe time); 0 when unknown.
    float getAnimationDuration(const std::string& name) const;
    // Name of the animation on track 0, empty when none.
    const std::string& getCurrentAnimation() const { return currentName_; }
    bool isAnimationComplete() const;
    // True when the files loaded; false for the placeholder figure.
    bool isLoaded() const;
    // The atlas pages the figure draws from; none for the placeholder figure. A page's pixels
    // are read from its file at its first draw, or when first asked for.
    std::vector<Texture*> getPages();
    // Runs when a non-looping animation ends (and at each loop end for looping ones).
    void setCompleteListener(std::function<void(const std::string& animation)> listener) {
        completeListener_ = std::move(listener);
    }

    // Forgets every skeleton and atlas read so far (they are kept for the next figure of the
    // kind); figures alive keep theirs.
    static void forgetReadFiles();

    // Advances the animation; scheduled every frame while the node runs. A figure that is
    // hidden (itself or an ancestor) only keeps time: its pose is worked out once it is drawn
    // or its bones are asked for.
    void update(float dt) override;
    void onEnter() override;
    void draw(Renderer& renderer, const AffineTransform& transform, float alpha) override;
    std::string describeAnimation() const override { return currentName_; }
    std::string describeImage() const override { return jsonFile_; }

private:
    // Poses the figure at its animations' times if an update skipped it.
    void catchUpPose();

    struct State;
    std::unique_ptr<State> state_;
    bool poseBehind_ = false;
    std::string jsonFile_;
    std::string currentName_;
    float timeScale_ = 1.f;
    std::function<void(const std::string&)> completeListener_;
};

}  // namespace eng
