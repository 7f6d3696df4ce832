// Box2D's own profiling timer, replaced by one that reads no clock. The world times every step
// and every island with it (a few thousand clock reads a step once hundreds of gore pieces fly,
// each its own island), only to fill a profile nobody here reads. The library calls these
// members through its procedure linkage table, so the program's definitions take their place;
// the world's profile then reads all zeros.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0.f; }
