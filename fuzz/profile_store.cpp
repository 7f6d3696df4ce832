// The profile store opened on a damaged file (any bytes): it opens, refuses or moves the file
// aside, and what it then holds can be listed, read and written, never a crash.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "FuzzBoot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = [] {
        eng::setLogSink([](const std::string&) {});
        auto path = std::filesystem::temp_directory_path() / ("zd-fuzz-profile-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "profile.db").string();
    std::ofstream(path, std::ios::binary) << fuzz::text(data, size);
    for (bool reading : {true, false}) {
        eng::Settings store;
        if (reading) store.openForReading(path);
        else store.open(path);
        for (const eng::Settings::Entry& entry : store.allEntries()) {
            store.getIntegerForKey(entry.key);
            store.getStringForKey(entry.key);
        }
        if (!reading) {
            store.transaction([&store] {
                store.setIntegerForKey("gold_score", store.getIntegerForKey("gold_score") + 1);
                store.setStringForKey("unlocked_weapons", "1,2");
            });
            store.removeKey("first_time");
            store.flush();
        }
    }
    return 0;
}
