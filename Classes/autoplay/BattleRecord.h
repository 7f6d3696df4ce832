#pragma once
// What one battle of the built-in player comes to, for the balance report: taken from the
// profile when the battle opens and again when its result shows, written as one JSON line.
#include <array>
#include <string>

class _GamePlayLayer;

class BattleRecord {
public:
    // The profile as the battle found it: balances, ammunition, loadout, day or night.
    void open(const _GamePlayLayer& battle, const std::string& skill, unsigned long long seed);
    void countShot() { ++shots_; }
    void markFirstPlayableFrame(double gameSeconds);
    // What ended a battle that was not won.
    static constexpr const char* HERO_DEAD = "hero_dead";
    static constexpr const char* GIRL_SHOT = "girl_shot";
    static constexpr const char* OUT_OF_AMMUNITION = "out_of_ammunition";
    // The result as the popup shows it (or as the player leaves); the balances are read from
    // the profile now.
    void close(const _GamePlayLayer& battle, bool won, double gameSeconds, const std::string& ended);
    // One line of JSON, no line feed.
    std::string toJson() const;

private:
    static constexpr int WEAPONS = 7;
    std::array<int, WEAPONS> ammoAtStart_{};
    int theme_ = 1;
    int level_ = 1;
    bool night_ = false;
    std::string skill_;
    unsigned long long seed_ = 0;
    std::string weapons_;
    int hero_ = 0;
    int goldAtStart_ = 0;
    int gemsAtStart_ = 0;
    int ammoOwned_ = 0;
    int shots_ = 0;
    double startSeconds_ = -1.0;
    bool won_ = false;
    std::string ended_;
    double battleSeconds_ = 0.0;
    int healthLeft_ = 0;
    int healthMax_ = 0;
    int kills_ = 0;
    int killsNeeded_ = 0;
    int ammoUsed_ = 0;
    int gold_ = 0;
    int gems_ = 0;
};
