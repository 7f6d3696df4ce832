// Box2D's own profiling timer, replaced by one that reads no clock. The world times every step
// and every island with it (a few thousand clock reads a step once hundreds of gore pieces fly,
// each its own island), only to fill a profile nobody here reads. The library calls these
// members through its procedure linkage table, so the program's definitions take their place;
// the world's profile then reads all zeros.
#include <box2d/b2_timer.h>

// The clock fields exist only where Box2D's header declares them (not in the browser build).
b2Timer::b2Timer()
#if defined(__linux__) || defined(__APPLE__)
    : m_start_sec(0), m_start_usec(0)
#endif
{
}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0.f; }
