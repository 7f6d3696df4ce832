#pragma once
// The one seeded generator behind every random number of the game, so that a seeded run
// repeats exactly.
#include <cstdint>

namespace eng {

class Random {
public:
    static Random& getInstance();
    void seed(uint64_t seed);
    uint64_t getSeed() const { return seed_; }
    // How many times seed() has been called: streams derived from this one (the sounds'
    // takes) restart when it changes, even for the same seed again.
    uint64_t seedings() const { return seedings_; }
    // A non-negative 31-bit integer, like the C library's rand().
    int32_t next31();
    // Uniform in [0, 1).
    double nextDouble();

private:
    uint64_t seed_ = 1;
    uint64_t state_ = 1;
    uint64_t seedings_ = 0;
};

}  // namespace eng
