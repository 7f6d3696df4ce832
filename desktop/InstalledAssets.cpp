#include "InstalledAssets.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// The build defines where the install puts the assets; a build that installs nowhere
// (the browser's) looks nowhere.
#ifdef ZD_INSTALLED_ASSETS_FROM_BIN
constexpr const char* ASSETS_FROM_BIN = ZD_INSTALLED_ASSETS_FROM_BIN;
#else
constexpr const char* ASSETS_FROM_BIN = "";
#endif
// Every asset root has its level scripts: a folder without them is not ours.
constexpr const char* MARKER = "levels";
}  // namespace

std::optional<std::string> InstalledAssets::find() {
    std::error_code ec;
    // The kernel's own link names the program's file whatever the folder it was started from.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec || *ASSETS_FROM_BIN == '\0') return std::nullopt;
    return findFor(self.string(), ASSETS_FROM_BIN);
}

std::optional<std::string> InstalledAssets::findFor(const std::string& programPath, const std::string& relativeFromBin) {
    std::error_code ec;
    fs::path root = (fs::path(programPath).parent_path() / relativeFromBin).lexically_normal();
    if (!fs::is_directory(root / MARKER, ec)) return std::nullopt;
    return root.string();
}
