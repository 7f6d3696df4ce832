// The atlas reader on any bytes: an atlas or a reason, never a crash.
#include <cstdint>
#include <string>

#include "skeleton/Atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto atlas = eng::skeleton::Atlas::parse(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!atlas && error.empty()) __builtin_trap();
    return 0;
}
