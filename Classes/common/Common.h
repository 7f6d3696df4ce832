#pragma once
// Process-wide flags and arrays, and the small operations every screen shares: sound that
// obeys the sound setting, labels, popup animations, pausing a node tree, geometry, texts,
// random numbers, analytics, the tutorial spotlight, profile helpers and the wrappers of the
// app's platform side. Static members only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "eng/Geometry.h"
#include "eng/Ref.h"

namespace eng {
class ColorLayer;
class Label;
class Node;
class SkeletonAnimation;
class Sprite;
}  // namespace eng

class Common {
public:
    // --- process-wide state ----------------------------------------------------------------
    // Sound plays only while this is 1; launch copies "soundkey" into it.
    static int isSoundOn;
    // Set while background music has been started and not stopped.
    static bool isBackgroundMusic;
    // Frame width / height in single precision, measured at launch.
    static float applicationViewAspectRatio;
    // Every projectile in flight. Empty optional = no battle: the battle emplaces it at set-up
    // and resets it when it is left.
    static std::optional<std::vector<eng::RefPtr<eng::Node>>> arrayOfWeapon;
    // Names of the looping approach sounds now playing ("helicopter_coming.mp3"); created by
    // the battle at set-up.
    static std::optional<std::vector<std::string>> zombieComingSoundPlayNameArray;
    static bool isSceneQuitpopUpShow;
    static bool isQuitPopupOpen;
    static bool isRewardPopupOpen;
    static bool hasComeFromLevelToHome;
    static bool hasComeFromLevelToPreparation;
    // All of the above back to their values at the start of the process.
    static void resetProcessState();

    // Shared node tags.
    static constexpr int BATTLE_LAYER_TAG = 740;
    static constexpr int LOADING_LAYER_TAG = 900;
    // Action tags of the spotlight pulses.
    static constexpr int DEMO_COVER_PULSE_ACTION_TAG = 99200;
    static constexpr int DEMO_ARROW_PULSE_ACTION_TAG = 992;
    static constexpr const char* FONT_NAME = "GROBOLD.ttf";
    static constexpr const char* BUTTON_SOUND = "button.mp3";
    static constexpr const char* HELICOPTER_COMING_SOUND = "helicopter_coming.mp3";

    // --- sound (all of it goes through here so the sound setting applies) --------------------
    // Returns the effect's id, 0 when the sound is off.
    static unsigned playEffectSound(const std::string& name);
    static unsigned playLoopEffectSound(const std::string& name);
    // Unloads the effect (stopping every instance) while the sound is on.
    static void stopLoopEffectSound(const std::string& name);
    static void unloadEffectSound(const std::string& name);
    static void playBackGroundSound(const std::string& name, bool loop);
    static void stopBackGroundMusic();
    static void pauseBackGroundMusic();
    static void resumeBackGroundMusic();

    // --- labels --------------------------------------------------------------------------------
    static eng::RefPtr<eng::Label> makeLabel(const std::string& text, const std::string& font,
                                             float size, const eng::Vec2& position,
                                             const eng::Color3B& colour, bool shadow);

    // --- popup and button animations -----------------------------------------------------------
    static void openPopupAnimation(eng::Node* node);
    // Fades the node and every descendant except colour layers (popup dimmers stay).
    static void fadeOutAnimation(eng::Node* node);
    static void closePopupAnimation(eng::Node* node);
    static void buttonBezierAnimation(float duration, eng::Node* node);
    static void removeNodeFromParentWithCleanUp(eng::Node* node);

    // --- pausing a node tree ---------------------------------------------------------------------
    static void pauseActionAndScheduler(eng::Node* node);
    // A zombie resumes itself (a frozen one stays frozen) and is not descended into.
    static void resumeActionAndSchedulerForNode(eng::Node* node);

    // --- geometry --------------------------------------------------------------------------------
    // Degrees from a towards b (90 when both x are equal; +180 when b is left of a).
    static float findAngleToRotate(const eng::Vec2& a, const eng::Vec2& b);
    // The node's rectangle (the node lives in parent) in the target's space.
    static eng::Rect getBoundingBoxToNodeSpace(eng::Node* parent, eng::Node* node, eng::Node* target);

    // --- skeletons -------------------------------------------------------------------------------
    static eng::RefPtr<eng::SkeletonAnimation> getSkeletonAnimationObject(
        const std::string& json, const std::string& atlas, const std::string& animation,
        float timeScale, const eng::Vec2& position, const eng::Size& contentSize, bool loop);

    // --- texts -----------------------------------------------------------------------------------
    // "01 H : 02 M : 05 S" style; negative seconds count as 0.
    static std::string getTimeInStringFormat(int seconds, const std::string& dayWord,
                                             const std::string& hourWord,
                                             const std::string& minuteWord,
                                             const std::string& secondWord);
    // At least three digits: 7 -> "007".
    static std::string getTripleDigitStringForValue(int value);
    // Empty pieces between delimiters count; a trailing delimiter adds nothing.
    static std::vector<std::string> splitString(const std::string& text, char delimiter);
    static std::vector<std::string> splitString(const std::string& text, const std::string& delimiter);
    // The asset's lines; the text after the last line break is always the last element.
    // A missing file gives no lines (logged).
    static std::vector<std::string> fileReader(const std::string& fileName);

    // --- random numbers ----------------------------------------------------------------------------
    // low + next31() % int(high - low), from the engine's seeded generator. Bounds less than
    // 1 apart give low.
    static float getRandomNumber(float low, float high);

    // --- analytics ---------------------------------------------------------------------------------
    static void logFlurryEventWithParameters(const std::string& key, const std::string& value,
                                             const std::string& eventName);
    static void logFlurryEventWithParameters(const std::string& key, int value,
                                             const std::string& eventName);

    // --- tutorial spotlight ------------------------------------------------------------------------
    // Dims everything but the node; pulse == 1 makes the node pulse. Returns the cover.
    static eng::ColorLayer* addBlackCoverForDemo(eng::Node* node, int pulse);
    static eng::Sprite* animationStartHere(eng::Node* node, const eng::Vec2& position, float rotation);
    // Places a pointing arrow, keeping its turn, on the line through the target's middle, just
    // outside the target, at once and every frame after: it points at the target at any screen
    // size and wherever the target goes. The arrow notes its aim for the layout check (the
    // target is given the name if it has none).
    static void pointArrowAt(eng::Sprite* arrow, eng::Node* target, const std::string& targetName);
    static eng::Sprite* getDemoPopUp(eng::Node* node, const eng::Vec2& position, const std::string& message);

    // --- loading overlay -------------------------------------------------------------------------
    static void showLoadingLayerScreen(eng::Node* node);

    // --- release -----------------------------------------------------------------------------------
    template <typename T>
    static void safeRelease(eng::RefPtr<T>& object) {
        if (object) object.reset();
    }
    template <typename T>
    static void safeRelease(std::optional<T>& array) {
        if (array) array.reset();
    }
    // Drops the projectile and warning-sound lists (a battle left at quit still holds them;
    // the nodes must go while the engine is still there).
    static void releaseBattleArrays();

    // --- player profile helpers ----------------------------------------------------------------------
    // Adds amount to an integer key, saturating at the 32-bit limits instead of wrapping, and
    // returns the stored value. Gold, gems and other rewards go through this.
    static int32_t addToIntegerKeySaturating(const std::string& key, int64_t amount);
    // One-time hints and events: true the first time it is asked for a flag that is still
    // false, which it then sets; false ever after.
    static bool claimOneTimeFlag(const std::string& key);
    // a + b clamped to the 32-bit range.
    static int32_t saturatingAdd(int32_t a, int64_t b);
    // Typed reads that, like the store, give the default for a value of another type, and say
    // so in one log line.
    static int32_t getProfileInteger(const std::string& key, int32_t defaultValue = 0);
    static bool getProfileBool(const std::string& key, bool defaultValue = false);
    static double getProfileDouble(const std::string& key, double defaultValue = 0.0);
    static std::string getProfileString(const std::string& key, const std::string& defaultValue = "");
    // Logs every stored value whose type is not the one the game keeps under its key (those
    // read as the default). Each key is reported once per process, here or at a read above.
    static void checkProfileTypes();
    // Forgets which keys were reported (tests start from a clean slate).
    static void forgetReportedTypeMismatches();

    // --- the app's platform side ---------------------------------------------------------------------
    static void registerOnBrightwall();
    static void loadBrightwallAds();
    static bool showBrightwallAds();
    static void openOtherApplicationLinkToDownload();
    static void showVideoAdOnDemand();
    static void openFacebookLink();
    static void openGooglePlayLink();
    // text = title + "#" + unlock time in seconds.
    static void scheduleUnlockItemNotification(const std::string& text);
    static void setNotification(int day);
    // Whole Unix seconds.
    static int getElapsedTime();
    // The analytics key; empty when the platform has none. Never log it.
    static std::string getFlurryId();
    // A remote notification: a "GOODIE" stores its reward for the level map to pay.
    static void callOurMethodAfterGCM(const std::string& s1, const std::string& s2,
                                      const std::string& s3, const std::string& s4,
                                      const std::string& s5, const std::string& s6,
                                      const std::string& s7);
    // 500 gold for a watched video ad.
    static void giveRewardOnVideoAd();
    static constexpr int VIDEO_AD_REWARD_GOLD = 500;
};
