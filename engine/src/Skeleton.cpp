/*
 * Reads a skeleton description and its atlas, plays one track of animation on a pose, and draws
 * each slot's picture as a tinted quad. Files pass through a process-wide cache, so figures made
 * from the same unchanged files at the same scale share the parsed data, while each keeps its own
 * pose and animation state. update() advances the clock and marks the pose as behind; the pose
 * itself is worked out only when the figure is shown, or when draw() or findBone() needs it. A
 * figure whose files could not be read still exists, so pose and atlas may be used only after
 * isLoaded().
 */
#include "eng/Skeleton.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "eng/Files.h"
#include "eng/Log.h"
#include "eng/Renderer.h"
#include "eng/Texture.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Atlas.h"
#include "skeleton/SkeletonJsonReader.h"
#include "skeleton/SkeletonPose.h"

namespace eng {

using skeleton::AnimationData;
using skeleton::AnimationState;
using skeleton::Atlas;
using skeleton::AtlasRegion;
using skeleton::RegionAttachment;
using skeleton::SkeletonJsonReader;
using skeleton::SkeletonPose;

namespace {

// Copies are cheap and share the parsed data, which stays alive as long as a cache entry or a
// figure holds it.
struct LoadedFiles {
    std::shared_ptr<const skeleton::SkeletonData> data;
    std::shared_ptr<const Atlas> atlas;
    std::string atlasFolder;
};

// What was read stays for the next figure of its kind (the hit flash makes and drops one on
// nearly every hit), as long as both files are still what was read: same size, same time
// stamp. A stamp younger than the stamps' own coarseness could hide a rewrite made in the same
// tick, so files changed within the last two seconds are read again every time.
struct FileStamp {
    std::filesystem::file_time_type written;
    std::uintmax_t size = 0;
    bool operator==(const FileStamp&) const = default;
};

constexpr std::chrono::seconds SETTLED{2};

// Uses the error_code overloads, so a missing file yields nothing instead of throwing. Without a
// stamp the caller reads the file afresh and does not keep the result.
std::optional<FileStamp> stampOf(const std::string& path) {
    std::error_code ec;
    FileStamp stamp;
    stamp.written = std::filesystem::last_write_time(path, ec);
    if (!ec) stamp.size = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    return stamp;
}

// The stamp is compared with its own clock, as file times need not share the system clock's epoch.
// An age of 1.5 s is not settled, 3 s is; a stamp in the future gives a negative age and so is not
// settled either.
bool isSettled(const FileStamp& stamp) {
    return std::filesystem::file_time_type::clock::now() - stamp.written > SETTLED;
}

struct SharedFiles {
    LoadedFiles files;
    FileStamp json, atlas;
};

// Being local to the function, the map is built at the first call, whatever the order in which
// other statics are set up.
std::map<std::string, SharedFiles>& sharedFiles() {
    static std::map<std::string, SharedFiles> cache;
    return cache;
}

// A hit needs both stamps present and equal. Otherwise the stale entry is dropped at once; figures
// already using its data keep it through their shared pointers.
std::optional<LoadedFiles> findShared(const std::string& key, const std::optional<FileStamp>& json,
                                      const std::optional<FileStamp>& atlas) {
    auto it = sharedFiles().find(key);
    if (it == sharedFiles().end()) return std::nullopt;
    if (json && atlas && it->second.json == *json && it->second.atlas == *atlas) return it->second.files;
    sharedFiles().erase(it);
    return std::nullopt;
}

// One line for each attachment whose picture the atlas lacks; the figure still plays.
void reportMissingRegions(const std::string& jsonFile, const skeleton::SkeletonData& data, const Atlas& atlas) {
    // The set makes a region used by several attachments appear once, and in sorted order.
    std::set<std::string> missing;
    for (const auto& bySlot : data.attachments)
        for (const auto& [name, attachment] : bySlot)
            if (!atlas.findRegion(attachment.region)) missing.insert(attachment.region);
    for (const std::string& region : missing)
        logWarning("Skeleton: %s: the atlas has no region \"%s\"; it is not drawn", jsonFile.c_str(),
            region.c_str());
}

// Reads both files; logs one line and returns nothing when either is missing or malformed.
std::optional<LoadedFiles> readFiles(const std::string& jsonFile, const std::string& atlasFile,
                                     float scale) {
    Files& files = Files::getInstance();
    std::string jsonPath = files.fullPathForFilename(jsonFile);
    std::string atlasPath = files.fullPathForFilename(atlasFile);
    if (jsonPath.empty() || atlasPath.empty()) {
        logWarning("Skeleton: cannot find %s; showing a placeholder figure",
            (jsonPath.empty() ? jsonFile : atlasFile).c_str());
        return std::nullopt;
    }
    // The scale belongs to the key because the reader is given it: the same files at another scale
    // are a separate entry.
    std::string key = jsonPath + "|" + atlasPath + "|" + std::to_string(scale);
    // Stamped before the text is read: if a file is rewritten in between, the kept stamp is the
    // older one, so the next lookup mismatches and reads again. Stamping afterwards would tie old
    // content to the new stamp.
    std::optional<FileStamp> jsonStamp = stampOf(jsonPath), atlasStamp = stampOf(atlasPath);
    if (std::optional<LoadedFiles> shared = findShared(key, jsonStamp, atlasStamp)) return shared;

    std::optional<std::string> jsonText = files.getStringFromFile(jsonPath);
    std::optional<std::string> atlasText = files.getStringFromFile(atlasPath);
    std::string error;
    LoadedFiles loaded;
    if (jsonText) loaded.data = SkeletonJsonReader::read(*jsonText, scale, error);
    // Covers both an unreadable file and malformed text, since data stays null in either case. The
    // atlas is not parsed until this has passed, so a failed call logs one line.
    if (!loaded.data) {
        logWarning("Skeleton: %s is not a readable skeleton (%s); showing a placeholder figure",
            jsonFile.c_str(), jsonText ? error.c_str() : "unreadable");
        return std::nullopt;
    }
    if (atlasText) loaded.atlas = Atlas::parse(*atlasText, error);
    if (!loaded.atlas) {
        logWarning("Skeleton: %s is not a readable atlas (%s); showing a placeholder figure",
            atlasFile.c_str(), atlasText ? error.c_str() : "unreadable");
        return std::nullopt;
    }
    // Kept because relative image names in the atlas are resolved against this folder.
    loaded.atlasFolder = std::filesystem::path(atlasPath).parent_path().string();
    reportMissingRegions(jsonFile, *loaded.data, *loaded.atlas);
    if (jsonStamp && atlasStamp && isSettled(*jsonStamp) && isSettled(*atlasStamp))
        sharedFiles()[key] = {loaded, *jsonStamp, *atlasStamp};
    return loaded;
}

// Treats 0..255 as 0..1 and rounds to nearest: 200 * 100 gives (20000 + 127) / 255 = 78. With 255
// as one factor the other comes back unchanged, so white tints nothing.
uint8_t multiply(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

// The attachment's rectangle in its bone's space: translate, rotate, scale, then the
// packed picture placed inside the original's rectangle centred on the origin.
AffineTransform attachmentTransform(const RegionAttachment& a, const AtlasRegion& r) {
    float radians = a.rotation * 3.14159265358979323846f / 180.f;
    float cosine = std::cos(radians), sine = std::sin(radians);
    // The first pair is where the x axis goes, the second the y axis, the last the translation. A
    // rotation of 90 with scaleX 2 makes the first pair (0, 2).
    AffineTransform local{cosine * a.scaleX, sine * a.scaleX, -sine * a.scaleY, cosine * a.scaleY,
                          a.x, a.y};
    // From pixels of the original picture to the attachment's size; an original size of 0 falls
    // back to 1 to avoid dividing by zero. With width 50, original width 100 and offsetX 10, sx is
    // 0.5 and the left edge lies at -25 + 5 = -20.
    float sx = r.originalWidth > 0 ? a.width / static_cast<float>(r.originalWidth) : 1.f;
    float sy = r.originalHeight > 0 ? a.height / static_cast<float>(r.originalHeight) : 1.f;
    AffineTransform placed{sx, 0.f, 0.f, sy, -a.width / 2.f + static_cast<float>(r.offsetX) * sx,
                           -a.height / 2.f + static_cast<float>(r.offsetY) * sy};
    AffineTransform result = local * placed;
    // A rotated region lies a quarter turn counter-clockwise on the page: turn it back.
    if (r.rotated) result = result * AffineTransform{0.f, -1.f, 1.f, 0.f, 0.f, static_cast<float>(r.height)};
    return result;
}

// Slot colour times attachment colour times the node's colour, at the inherited opacity.
Color4B tintOf(Color4B slot, Color4B attachment, Color3B node, float alpha) {
    // Clamped below before the cast, as a float outside the byte's range has no defined
    // conversion. Slot alpha 128, attachment alpha 255 and opacity 0.5 give about 0.251, stored as
    // 64.
    float a = alpha * static_cast<float>(multiply(slot.a, attachment.a)) / 255.f;
    return Color4B(multiply(multiply(slot.r, attachment.r), node.r),
                   multiply(multiply(slot.g, attachment.g), node.g),
                   multiply(multiply(slot.b, attachment.b), node.b),
                   static_cast<uint8_t>(std::lround(std::fmin(1.f, std::fmax(0.f, a)) * 255.f)));
}

// The region's pixels of the page, as a quad in the space `toScreen` maps from.
void drawRegion(Renderer& renderer, Texture& texture, const skeleton::AtlasPage& page,
                const AtlasRegion& region, const AffineTransform& toScreen, Color4B tint) {
    // The picture on disk may differ in size from what the atlas says (a placeholder).
    float fx = page.width > 0 ? static_cast<float>(texture.getPixelsWide()) / static_cast<float>(page.width) : 1.f;
    // Only the source rectangle is scaled by these factors. If the atlas says 1024 high and the
    // texture has 512, fy is 0.5, but the quad keeps the atlas's size, so the figure is not drawn
    // smaller.
    float fy = page.height > 0 ? static_cast<float>(texture.getPixelsHigh()) / static_cast<float>(page.height) : 1.f;
    // On the page a rotated region spans its height across and its width down. For width 30 and
    // height 20 the quad is 20 by 30, and the turn in attachmentTransform, which maps (x, y) to
    // (y, height - x), brings its corner (20, 30) to (30, 0).
    float w = static_cast<float>(region.rotated ? region.height : region.width);
    float h = static_cast<float>(region.rotated ? region.width : region.height);
    Rect src(static_cast<float>(region.x) * fx, static_cast<float>(region.y) * fy, w * fx, h * fy);
    renderer.drawTexture(&texture, src, Size(w, h), toScreen, tint);
}

}  // namespace

// The pose is set exactly when files.data is, so loaded() vouches for both. The animation state
// exists either way, which lets setMix() and clearTracks() work on a figure without files.
struct SkeletonAnimation::State {
    LoadedFiles files;
    std::unique_ptr<SkeletonPose> pose;
    AnimationState animation;
    std::vector<RefPtr<Texture>> pages;  // loaded at the first draw
    std::set<int> reportedTracks;

    bool loaded() const { return files.data != nullptr; }

    // Needs a loaded atlas. Returns null for an index out of range or an image that gave no
    // texture; such an entry stays empty and is tried again at the next call. The pointer is kept
    // alive by `pages`.
    Texture* page(int index) {
        if (index < 0 || static_cast<size_t>(index) >= files.atlas->pages.size()) return nullptr;
        if (pages.size() != files.atlas->pages.size()) pages.resize(files.atlas->pages.size());
        RefPtr<Texture>& texture = pages[static_cast<size_t>(index)];
        if (!texture) {
            std::filesystem::path image = files.atlas->pages[static_cast<size_t>(index)].image;
            std::filesystem::path full = image.is_absolute() ? image : std::filesystem::path(files.atlasFolder) / image;
            texture = TextureCache::getInstance().addImage(full.string());
        }
        return texture.get();
    }
};

// Missing or malformed files do not make this return null; only a failing base init does. Use
// isLoaded() to tell whether there is a figure to draw.
RefPtr<SkeletonAnimation> SkeletonAnimation::createWithFile(const std::string& skeletonJson,
                                                            const std::string& atlasFile,
                                                            float scale) {
    RefPtr<SkeletonAnimation> node(new SkeletonAnimation());
    if (!node->initWithFile(skeletonJson, atlasFile, scale)) return nullptr;
    return node;
}

bool SkeletonAnimation::initWithFile(const std::string& skeletonJson, const std::string& atlasFile,
                                     float scale) {
    if (!Node::init()) return false;
    jsonFile_ = skeletonJson;
    state_ = std::make_unique<State>();
    // A figure whose files are missing still exists: it runs its actions and timers.
    if (std::optional<LoadedFiles> files = readFiles(skeletonJson, atlasFile, scale)) {
        // The files move in first, as the pose is built from the data that state_ now holds.
        state_->files = std::move(*files);
        state_->pose = std::make_unique<SkeletonPose>(*state_->files.data);
    }
    return true;
}

// Defined here, where State is a complete type and can be destroyed.
SkeletonAnimation::~SkeletonAnimation() = default;

// Living figures keep their data; only figures created from now on read the files again.
void SkeletonAnimation::forgetReadFiles() { sharedFiles().clear(); }

bool SkeletonAnimation::isLoaded() const { return state_ && state_->loaded(); }

// Loads every page not loaded yet, so calling it early spares the first draw that work. Pages
// without a texture are left out, so positions in the result need not match the atlas's page
// indices.
std::vector<Texture*> SkeletonAnimation::getPages() {
    std::vector<Texture*> pages;
    if (!isLoaded() || !state_->files.atlas) return pages;
    for (size_t i = 0; i < state_->files.atlas->pages.size(); ++i)
        if (Texture* page = state_->page(static_cast<int>(i))) pages.push_back(page);
    return pages;
}

namespace {

// True only for track 0. insert() reports whether the number is new, so each ignored track is
// logged once per figure.
bool reportTrack(std::set<int>& reported, int track) {
    if (track == 0) return true;
    if (reported.insert(track).second) logWarning("Skeleton: only track 0 plays; track %d ignored", track);
    return false;
}

}  // namespace

// Poses the figure at once, so a draw before the next update already shows the new animation. An
// unknown name is logged and leaves the current animation running.
void SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    if (!isLoaded() || !reportTrack(state_->reportedTracks, trackIndex)) return;
    const AnimationData* animation = state_->files.data->findAnimation(name);
    if (!animation) {
        logWarning("Skeleton: %s has no animation \"%s\"", jsonFile_.c_str(), name.c_str());
        return;
    }
    state_->animation.set(*animation, loop);
    currentName_ = name;
    state_->animation.apply(*state_->pose);
    state_->pose->updateWorldTransforms();
}

void SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    if (!isLoaded() || !reportTrack(state_->reportedTracks, trackIndex)) return;
    const AnimationData* animation = state_->files.data->findAnimation(name);
    if (!animation) {
        logWarning("Skeleton: %s has no animation \"%s\"", jsonFile_.c_str(), name.c_str());
        return;
    }
    // Must be asked before add(), which may make the new entry the current one. If something is
    // already playing, update() changes currentName_ when the queue moves on.
    bool startsNow = state_->animation.current() == nullptr;
    state_->animation.add(*animation, loop, delay);
    if (startsNow) {
        currentName_ = name;
        state_->animation.apply(*state_->pose);
        state_->pose->updateWorldTransforms();
    }
}

// Stops the playing without resetting bones or slots; that is what setToSetupPose() is for.
void SkeletonAnimation::clearTracks() {
    if (state_) state_->animation.clear();
    currentName_.clear();
}

void SkeletonAnimation::setMix(const std::string& fromAnimation, const std::string& toAnimation,
                               float duration) {
    if (state_) state_->animation.setMix(fromAnimation, toAnimation, duration);
}

void SkeletonAnimation::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void SkeletonAnimation::setBonesToSetupPose() {
    if (isLoaded()) state_->pose->setBonesToSetupPose();
}

void SkeletonAnimation::setSlotsToSetupPose() {
    if (isLoaded()) state_->pose->setSlotsToSetupPose();
}

// Catches up first, so that the caller sees current values and a pending apply does not later
// overwrite what the caller sets on the bone. A later update applies the animation again. The
// pointer leads into the figure's own pose and must not outlive it.
Bone* SkeletonAnimation::findBone(const std::string& name) {
    if (!isLoaded()) return nullptr;
    catchUpPose();
    for (Bone& bone : state_->pose->bones())
        if (bone.name == name) return &bone;
    return nullptr;
}

bool SkeletonAnimation::hasAnimation(const std::string& name) const {
    return isLoaded() && state_->files.data->findAnimation(name) != nullptr;
}

// 0 also stands for an unknown name or a figure without files; hasAnimation() tells these apart
// from an empty animation.
float SkeletonAnimation::getAnimationDuration(const std::string& name) const {
    if (!isLoaded()) return 0.f;
    const AnimationData* animation = state_->files.data->findAnimation(name);
    return animation ? animation->duration : 0.f;
}

// A figure without files counts as complete, so code waiting for the end of an animation does not
// wait forever.
bool SkeletonAnimation::isAnimationComplete() const {
    return !isLoaded() || state_->animation.isComplete();
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

namespace {

// One hidden ancestor is enough to hide the node, so the whole chain of parents is walked.
bool isShown(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

}  // namespace

// However many updates passed while the figure was hidden, one apply brings the pose to the
// present time. Callers check isLoaded() first, as the pose is used unchecked here.
void SkeletonAnimation::catchUpPose() {
    if (!poseBehind_) return;
    poseBehind_ = false;
    state_->animation.apply(*state_->pose);
    state_->pose->updateWorldTransforms();
}

void SkeletonAnimation::update(float dt) {
    if (!isLoaded()) return;
    // Time runs on while the figure is hidden, so completions are still reported when due. With
    // timeScale_ 2, a dt of 0.016 advances the animation by 0.032.
    std::vector<std::string> completed = state_->animation.update(dt * timeScale_);
    const AnimationState::Entry* current = state_->animation.current();
    // Read back after the update, since a queued animation may have taken over, and before the
    // listener runs, so that it sees the new name.
    currentName_ = current ? current->animation->name : std::string();
    poseBehind_ = true;
    if (isShown(this)) catchUpPose();
    // Last, as a listener may start another animation or take the figure off the stage.
    if (!completeListener_) return;
    auto listener = completeListener_;  // survives the listener replacing itself
    // Works on local copies only: no member is read between calls, whatever a listener does to the
    // figure.
    for (const std::string& name : completed) listener(name);
}

void SkeletonAnimation::draw(Renderer& renderer, const AffineTransform& transform, float alpha) {
    if (!isLoaded()) return;
    catchUpPose();
    SkeletonPose& pose = *state_->pose;
    // Bones moved by code since the last update show at once.
    pose.updateWorldTransforms();
    const skeleton::SkeletonData& data = *state_->files.data;
    // Slots are drawn in index order, so a later slot covers an earlier one.
    for (size_t i = 0; i < pose.slots().size(); ++i) {
        const skeleton::SlotPose& slot = pose.slots()[i];
        if (slot.attachment.empty()) continue;
        // Any missing link, be it attachment, region or texture, skips this slot alone; the others
        // are still drawn.
        const RegionAttachment* attachment = data.findAttachment(static_cast<int>(i), slot.attachment);
        const AtlasRegion* region = attachment ? state_->files.atlas->findRegion(attachment->region) : nullptr;
        Texture* texture = region ? state_->page(region->page) : nullptr;
        if (!texture) continue;
        const AffineTransform& bone = pose.bones()[static_cast<size_t>(data.slots[i].bone)].world;
        // The rightmost transform acts first: from the region's quad into the bone's space, from
        // there into the skeleton's, and last through the node's transform.
        drawRegion(renderer, *texture, state_->files.atlas->pages[static_cast<size_t>(region->page)],
                   *region, transform * bone * attachmentTransform(*attachment, *region),
                   tintOf(slot.color, attachment->color, getColor(), alpha));
    }
}

}  // namespace eng
