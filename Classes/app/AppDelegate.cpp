/*
 * Drives the application from launch through background and foreground, and fills in a new player
 * profile. Launch is a fixed sequence: the save-failure handler, the profile, the sound flag, the
 * analytics session, the layout size and finally the first scene, with later steps reading what
 * earlier ones stored. Going to the background ends the session, stops the animation and pauses
 * the sound; coming back reverses those steps. The first-run values are split over four helpers
 * that run inside one settings transaction, whose last write marks the profile as filled.
 */
#include "app/AppDelegate.h"

#include <cstdlib>
#include <memory>

#include "app/AppEntry.h"
#include "armoury/BuyAmmoLayer.h"
#include "battle/_GamePlayLayer.h"
#include "common/Common.h"
#include "common/ProfileKeys.h"
#include "eng/Director.h"
#include "eng/Files.h"
#include "eng/Log.h"
#include "eng/MessageBox.h"
#include "eng/Scene.h"
#include "eng/SceneRegistry.h"
#include "eng/Settings.h"
#include "platform/AnalyticsSink.h"

namespace {
// Written only where the stored version reads 0, so a profile that already has a version keeps its
// own number even when this constant is raised.
constexpr int CURRENT_DATA_VERSION = 3;
}  // namespace

// The order matters. The handler is installed before ensureProfile makes the first writes, so a
// failure there can be reported. The sound flag is read after it, so a first launch sees the
// default 1. The design resolution and search paths are set before runFirstScene builds a scene
// that needs them.
bool AppDelegate::applicationDidFinishLaunching() {
    // Registered after the engine's singletons exist, so it runs before they are torn down.
    static const bool releaseAtExit = std::atexit([] { Common::releaseBattleArrays(); }) == 0;
    (void)releaseAtExit;
    // Must come before warnWhenNotSaving, which takes its pointer from this field.
    settings_ = &eng::Settings::getInstance();
    warnWhenNotSaving();
    ensureProfile();
    Common::checkProfileTypes();
    Common::isSoundOn = Common::getProfileInteger(ProfileKeys::SOUND_KEY);
    startFlurrySession();
    fixDesignResolution();
    eng::Director::getInstance().setAnimationInterval(1.0 / 60.0);
    runFirstScene();
    Common::loadBrightwallAds();
    return true;
}

// The two checks are independent: a profile with the done-flag but no version gets only the
// version, and its other values stay untouched. A missing key has to read as 0 for a new profile
// to be recognised.
void AppDelegate::ensureProfile() {
    // One transaction: a launch killed half-way leaves no done-flag without the values it
    // stands for, so the next launch writes them all again.
    eng::Settings& settings = eng::Settings::getInstance();
    settings.transaction([&settings] {
        if (Common::getProfileInteger(ProfileKeys::IS_USERDEFAULTS_SET) == 0) {
            createUserDefaultValues();
            settings.setIntegerForKey(ProfileKeys::FIRST_TIME, 1);
        }
        if (Common::getProfileInteger(ProfileKeys::KORRATHANE_VERSION) == 0) {
            settings.setIntegerForKey(ProfileKeys::KORRATHANE_VERSION, CURRENT_DATA_VERSION);
        }
    });
    // FIRST_TIME and the version are set after createUserDefaultValues has done its own flush, so
    // they need this one.
    settings.flush();
}

void AppDelegate::warnWhenNotSaving() {
    eng::Settings* settings = settings_;
    // The lambda holds a copy of the settings pointer rather than the delegate, so it stays usable
    // independently of this object.
    settings->setNotSavingHandler([settings](const std::string&) {
        // Where the storage behind the file refuses (the browser's, in a page), the game tries
        // again at each save, and a restart would lose what it still holds: the player is told
        // to stay rather than to start again.
        if (settings->notKept() && !settings->saveFailed()) {
            eng::messageBox("Progress is not being saved: the browser's storage refuses it. Free some space or "
                            "allow this site to keep data, and keep this page open: the game tries again at each save.",
                            "ALERT");
            return;
        }
        eng::messageBox("Progress is not being saved: the profile file cannot be written. "
                        "Check the free disk space and the file's permissions, then start the game again.",
                        "ALERT");
    });
}

const std::vector<std::string>& AppDelegate::assetSearchPaths() {
    static const std::vector<std::string> paths = {"fonts", "audios", "skeleton", "commando_images", "levels_bg"};
    return paths;
}

// Examples: 1024 x 768 gives 1.333 and the 4:3 size, 960 x 640 gives 1.5 and the middle size, 1280
// x 720 gives 1.778 and the wide size.
eng::Size AppDelegate::designResolutionForAspectRatio(float ratio) {
    // The float ratio is compared with double constants on purpose: 16:10 (1.6f is a little
    // above 1.6) gets the wide size and 7:5 (1.4f is a little below 1.4) the 4:3 size.
    const double widened = ratio;
    if (widened < 1.4) return eng::Size(1024.f, 768.f);
    if (widened <= 1.6) return eng::Size(960.f, 640.f);
    return eng::Size(1136.f, 640.f);
}

void AppDelegate::fixDesignResolution() {
    eng::Director& director = eng::Director::getInstance();
    if (!director.hasOpenGLView()) {
        // The platform always gives a view first; without one, lay out for a common phone.
        eng::logWarning("No view at launch; using a 1136 x 640 frame");
        auto view = std::make_unique<eng::View>();
        view->setFrameSize(1136.f, 640.f);
        director.setOpenGLView(std::move(view));
    }
    // Fetched again from the director because a view made above has been moved into it, leaving
    // the local pointer empty.
    eng::View* view = director.getOpenGLView();
    const eng::Size frame = view->getFrameSize();
    // A frame of zero height would divide by zero, so the ratio already held in Common is kept
    // instead.
    const float ratio = frame.height > 0.f ? frame.width / frame.height : Common::applicationViewAspectRatio;
    Common::applicationViewAspectRatio = ratio;
    eng::log("Device Width : %f", static_cast<double>(frame.width));
    eng::log("Device Height : %f", static_cast<double>(frame.height));
    const eng::Size design = designResolutionForAspectRatio(ratio);
    eng::Files::getInstance().setSearchPaths(assetSearchPaths());
    // No-border fitting fills the frame and cuts what overflows. A 1280 x 800 frame takes the 1136
    // x 640 design at scale 1.25, the larger of 1.127 and 1.25, so 1024 of the 1136 units of width
    // are visible.
    view->setDesignResolutionSize(design.width, design.height, eng::ResolutionPolicy::NoBorder);
}

// Tries the requested scene, then the splash, then an empty scene; an unknown name is logged and
// falls through, so runWithScene is not given the null result of a failed lookup.
void AppDelegate::runFirstScene() {
    const std::string& requested = AppEntry::firstSceneName();
    eng::RefPtr<eng::Scene> scene;
    if (!requested.empty()) {
        scene = eng::SceneRegistry::create(requested);
        if (!scene) eng::logWarning("No scene \"%s\"; starting with the splash", requested.c_str());
    }
    if (!scene && eng::SceneRegistry::has("splash")) scene = eng::SceneRegistry::create("splash");
    // Only while no screen is built yet: an empty scene keeps the loop running.
    if (!scene) scene = eng::Scene::create();
    eng::Director::getInstance().runWithScene(scene);
}

void AppDelegate::applicationDidEnterBackground() {
    endFlurrySession();
    eng::Director& director = eng::Director::getInstance();
    if (eng::Scene* running = director.getRunningScene()) {
        // The cast yields null when the running scene has no child with this tag or the child is
        // of another type, so screens other than the battle get no popup.
        if (auto* battle = dynamic_cast<_GamePlayLayer*>(running->getChildByTag(Common::BATTLE_LAYER_TAG))) {
            battle->showResumePopUP();
        }
    }
    director.stopAnimation();
    Common::pauseBackGroundMusic();
    // The same test guards the restart in applicationWillEnterForeground, so the two must change
    // together or the loop could stay silent or start without having been stopped.
    if (Common::zombieComingSoundPlayNameArray && !Common::zombieComingSoundPlayNameArray->empty()) {
        Common::stopLoopEffectSound(Common::HELICOPTER_COMING_SOUND);
    }
}

void AppDelegate::applicationWillEnterForeground() {
    startFlurrySession();
    eng::Director::getInstance().startAnimation();
    // Pausing is unconditional but resuming depends on this flag, so music that is switched off
    // stays off.
    if (Common::isBackgroundMusic) Common::resumeBackGroundMusic();
    if (Common::zombieComingSoundPlayNameArray && !Common::zombieComingSoundPlayNameArray->empty()) {
        Common::playLoopEffectSound(Common::HELICOPTER_COMING_SOUND);
    }
}

void AppDelegate::resetProcessState() {
    Common::resetProcessState();
    BuyAmmoLayer::IS_BUY_AMMO_LAYER_OPEN = false;
    _GamePlayLayer::resetProcessState();
}

// The key is asked for at each start, at launch and at each return to the foreground.
void AppDelegate::startFlurrySession() { AnalyticsSink::getInstance().startSession(Common::getFlurryId()); }

void AppDelegate::endFlurrySession() { AnalyticsSink::getInstance().endSession(); }

// --- first-run defaults --------------------------------------------------------------------------

namespace {
using Keys = ProfileKeys;

void setBools(eng::Settings& profile, std::initializer_list<const char*> keys, bool value) {
    for (const char* key : keys) profile.setBoolForKey(key, value);
}

// Of 101 to 103 only 101 starts with status 1, matching the hero that writeWeaponsAndHero selects.
void writeEconomyAndProgress(eng::Settings& profile) {
    profile.setIntegerForKey(Keys::SOUND_KEY, 1);
    profile.setIntegerForKey(Keys::GOLD_SCORE, 3000);
    profile.setIntegerForKey(Keys::GEMS_SCORE, 200);
    profile.setIntegerForKey(Keys::POWER_UP_COUNT, 0);
    profile.setIntegerForKey(Keys::CURRENT_TIP, 0);
    profile.setIntegerForKey(Keys::CURRENT_SELECTED_THEME, 1);
    for (int theme = Keys::FIRST_THEME; theme <= Keys::LAST_THEME; ++theme) {
        profile.setIntegerForKey(Keys::themeUnlockedLevel(theme), 1);
    }
    profile.setBoolForKey(Keys::IS_RATE_US_SHOW, false);
    profile.setIntegerForKey(Keys::GAME_PLAYED_COUNT, 0);
    profile.setIntegerForKey(Keys::unlockStatus(101), 1);
    profile.setIntegerForKey(Keys::unlockStatus(102), 0);
    profile.setIntegerForKey(Keys::unlockStatus(103), 0);
}

void writeBattleItems(eng::Settings& profile) {
    // The list is rebuilt, not extended: defaults written again over an old profile must not
    // repeat the identifiers.
    profile.setStringForKey(Keys::UNLOCKED_DEFENCE, "");
    for (int item = Keys::FIRST_DEFENCE; item <= Keys::LAST_DEFENCE; ++item) {
        // The limits here and for the count differ: item 302 gets status 1 and count 2, item 303
        // status 0 and count 2, item 304 status 0 and count 0.
        profile.setIntegerForKey(Keys::format(Keys::DEFENCE_FORMAT, item), item <= 302 ? 1 : 0);
        for (const char* upgrade : {Keys::DEFENCE_ATTACK_FORMAT, Keys::DEFENCE_HEALTH_FORMAT,
                                    Keys::DEFENCE_AREA_FORMAT, Keys::DEFENCE_COOLDOWN_FORMAT}) {
            profile.setIntegerForKey(Keys::format(upgrade, item), 1);
        }
        profile.setIntegerForKey(Keys::defenceCount(item), item <= 303 ? 2 : 0);
        // Each pass reads back the list the previous one stored, so reads must see writes of the
        // transaction still open.
        const std::string unlocked = profile.getStringForKey(Keys::UNLOCKED_DEFENCE);
        profile.setStringForKey(Keys::UNLOCKED_DEFENCE, Keys::appendToList(unlocked, item));
    }
}

// Weapon 1 alone starts with ammunition, 200 rounds, and both weapon lists hold just "1"; changing
// the starting weapon means changing all three.
void writeWeaponsAndHero(eng::Settings& profile) {
    for (int weapon = Keys::FIRST_WEAPON; weapon <= Keys::LAST_WEAPON; ++weapon) {
        profile.setIntegerForKey(Keys::weaponAmmoCount(weapon), weapon == 1 ? 200 : 0);
    }
    profile.setIntegerForKey(Keys::ENGEGED_HERO_TYPE, 101);
    profile.setStringForKey(Keys::UNLOCKED_WEAPONS, "1");
    profile.setStringForKey(Keys::SELECTED_WEAPONS, "1");
    profile.setBoolForKey(Keys::IS_TUTORIAL_ON, true);
    profile.setDoubleForKey(Keys::LAST_REWARD_TIME, 0.0);
    profile.setBoolForKey(Keys::NEW_HERO_UNLOCKED_BUT_NOT_VIEWED, true);
    profile.setIntegerForKey(Keys::SELECTED_HERO, 101);
}

// A key left out here keeps its old value when the defaults are written over an existing profile.
void writeOneTimeFlags(eng::Settings& profile) {
    setBools(profile,
             {Keys::IS_DEMO_START, Keys::IS_DEMO_ZOMBIE_TAP, Keys::IS_DEMO_ZOMBIE_TAP_SECOND,
              Keys::IS_COLLECT_GOLD_COIN, Keys::IS_POWER_UP_SHOWN, Keys::IS_GOLD_COIN_BAG_COLLECTED,
              Keys::IS_DEMO_GAME_OVER, Keys::IS_DEMO_FIRST_LOOSE, Keys::IS_DEMO_FIRST_WIN,
              Keys::IS_WEAPON_UNLOCK_SHOWN, Keys::IS_BUY_AMMO_POP_UP_SHOWN, Keys::IS_BUY_AMMO_BACK_CLICK,
              Keys::IS_BUY_AMMO_SHOWN, Keys::IS_WEAPON_SELECT, Keys::IS_FISRT_TIME_START_CLICK,
              Keys::IS_WEAPON_UNSELECT},
             false);
    profile.setIntegerForKey(Keys::PREPARATION_SCREEN_VISIT_COUNT, 0);
    setBools(profile,
             {Keys::IS_HERO_ROOM_VISIT, Keys::IS_POWER_UP_SCREEN_VISIT, Keys::IS_LEVEL_SCREEN_VISIT,
              Keys::IS_FISRT_LEVEL_RESULT, Keys::IS_ONE_MORE_GAME_RESULT, Keys::IS_SHOW_FIGHT_PRE_SCENE},
             false);
    profile.setBoolForKey(Keys::IS_OUR_AD_REWARDED, true);
    profile.setBoolForKey(Keys::AD_REWARD_BTN_CLICKED, false);
}
}  // namespace

// Leaves FIRST_TIME and the data version alone; ensureProfile adds those, so a direct call does
// not set them.
void AppDelegate::createUserDefaultValues() {
    eng::Settings& profile = eng::Settings::getInstance();
    profile.transaction([&profile] {
        writeEconomyAndProgress(profile);
        writeBattleItems(profile);
        writeWeaponsAndHero(profile);
        writeOneTimeFlags(profile);
        // Last: it says every value above is there.
        profile.setIntegerForKey(Keys::IS_USERDEFAULTS_SET, 1);
    });
    profile.flush();
}
