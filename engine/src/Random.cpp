#include "eng/Random.h"

namespace eng {

// splitmix64: a 64-bit counter pushed through a strong mixer. Tiny, fast, passes the usual
// statistical batteries, and any seed (even 0) gives a good stream.
namespace {
uint64_t splitmix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

Random& Random::getInstance() {
    static Random instance;
    return instance;
}

void Random::seed(uint64_t seed) {
    seed_ = seed;
    state_ = seed;
    ++seedings_;
}

int32_t Random::next31() { return static_cast<int32_t>(splitmix64(state_) >> 33); }

double Random::nextDouble() {
    return static_cast<double>(splitmix64(state_) >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace eng
