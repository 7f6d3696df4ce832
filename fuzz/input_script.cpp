// The input script reader on any bytes: a script or a reason, never a crash.
#include <cstdint>
#include <string>

#include "eng/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto script = eng::InputScript::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz", error);
    if (!script && error.empty()) __builtin_trap();
    return 0;
}
