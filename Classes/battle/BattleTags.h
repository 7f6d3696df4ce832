#pragma once
// Every tag a battle node or action carries, every key a battle timer runs under and the depths
// of the battle layer's popups, in one place: a search for a name finds every use, and no two
// uses share a number by accident. Tags are never computed from one another.
namespace BattleTags {

// Nodes.
// The zombies are numbered from here in the order they are built (dumps and tests name them).
constexpr int FIRST_ZOMBIE = 3000;
// A hidden daemon is found by this tag when the innocent hiding it dies.
constexpr int HIDDEN_DAEMON = 12356;
constexpr int WEAPON_MENU = 300;
constexpr int POWER_UP_MENU = 123;
constexpr int BONUS_COIN = 10101;

// Actions.
constexpr int RELOAD_ACTION = 5623;
constexpr int COIN_BAG_JUMP_ACTION = 2711;

// Depths on the battle layer. The pause popup stands over the power-up panel (1500), whose
// buttons would otherwise stand bright on top of the dimmed battle, and under the results
// and the victory flash.
constexpr int PAUSE_POPUP_Z = 1600;
constexpr int DEFEAT_POPUP_Z = 13000;
constexpr int VICTORY_POPUP_Z = 12000;

}  // namespace BattleTags

// The keys of the timers scheduled on the battle layer (and on the tutorial's message).
namespace BattleTimers {

constexpr const char* LEAD_IN = "callScheduler";
constexpr const char* FRAME = "tick";
constexpr const char* SECOND = "incrementTimerValue";
constexpr const char* GOLD_COUNTER = "updateGoldScore";
constexpr const char* GEMS_COUNTER = "updateCollectedGems";
constexpr const char* TUTORIAL_STEP = "startDemo";
constexpr const char* TUTORIAL_RETRY = "startDemoRetry";
constexpr const char* TUTORIAL_SECOND_TAP = "checkForSeondTapOfDemo";
constexpr const char* TUTORIAL_POWER_UP = "startDemoPowerUp";
// On the tutorial's message, which keeps beside its arrow.
constexpr const char* MESSAGE_FOLLOWS_ARROW = "followArrow";

}  // namespace BattleTimers
