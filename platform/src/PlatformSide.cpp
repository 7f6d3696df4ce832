/*
 * Keeps one process-wide pointer to the installed side; while it is null, callers get the desktop
 * side.
 */
#include "platform/PlatformSide.h"

#include "platform/DesktopPlatform.h"

namespace {
PlatformSide*& installed() {
    static PlatformSide* side = nullptr;
    return side;
}
}  // namespace

PlatformSide& PlatformSide::current() {
    PlatformSide* side = installed();
    return side ? *side : DesktopPlatform::getInstance();
}

void PlatformSide::install(PlatformSide* side) { installed() = side; }
