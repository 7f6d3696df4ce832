#include "eng/Files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "eng/Log.h"

// Look-up order for a name N (relative):
//   for each folder in (search paths in the order set, then the asset root):
//     folder/N, then folder/STEM.EXT for the other extensions of N's kind in the order of
//     the kind's list below;
//   the first regular file found wins. So a file of another format in an earlier folder beats
//   the exact name in a later one: the game's search paths decide, not the format.
// Absolute names are checked as they are (with the same extension fallback in their folder).
// Relative names whose ".." segments would climb above the folder they are looked up in are
// refused (logged) and count as missing.
namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 3> IMAGE_EXTENSIONS = {".png", ".jpg", ".jpeg"};
constexpr std::array<const char*, 3> SOUND_EXTENSIONS = {".wav", ".ogg", ".mp3"};

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The name itself, then its stem with the other extensions of its kind.
std::vector<fs::path> candidateNames(const fs::path& name) {
    std::vector<fs::path> out{name};
    std::string ext = lowerCase(name.extension().string());
    for (const auto& kind : {IMAGE_EXTENSIONS, SOUND_EXTENSIONS}) {
        if (std::find_if(kind.begin(), kind.end(), [&](const char* e) { return ext == e; }) ==
            kind.end())
            continue;
        for (const char* other : kind) {
            if (ext == other) continue;
            fs::path alternative = name;
            alternative.replace_extension(other);
            out.push_back(alternative);
        }
    }
    return out;
}

bool isRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// True when walking the name's segments never climbs above where it starts.
bool staysInside(const fs::path& name) {
    int depth = 0;
    for (const fs::path& part : name) {
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (part != "." && !part.empty()) {
            ++depth;
        }
    }
    return true;
}

std::string firstMatchIn(const fs::path& folder, const std::vector<fs::path>& names) {
    for (const fs::path& name : names) {
        fs::path full = folder.empty() ? name : folder / name;
        // Absolute, so that a path found here can be handed back to the look-up (as the
        // skeleton and atlas readers do) and names the same file again.
        if (isRegularFile(full)) return fs::absolute(full).lexically_normal().string();
    }
    return {};
}

}  // namespace

Files& Files::getInstance() {
    static Files instance = [] {
        Files files;
#ifdef ZD_DEFAULT_ASSET_DIR
        files.setAssetRoot(ZD_DEFAULT_ASSET_DIR);
#endif
        return files;
    }();
    return instance;
}

void Files::setAssetRoot(const std::string& root) {
    root_ = root;
    // "assets/" and "assets" are the same root.
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

std::string Files::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    fs::path path(name);
    if (!path.is_absolute() && !staysInside(path)) {
        logWarning("Files: refused \"%s\": it climbs out of the asset folders", name.c_str());
        return {};
    }
    // "a/b/../c" names a/c even when a/b does not exist.
    std::vector<fs::path> names = candidateNames(path.lexically_normal());
    if (path.is_absolute()) return firstMatchIn({}, names);
    fs::path root(root_);
    for (const std::string& searchPath : searchPaths_) {
        fs::path folder(searchPath);
        if (!folder.is_absolute() && !root.empty()) folder = root / folder;
        std::string found = firstMatchIn(folder, names);
        if (!found.empty()) return found;
    }
    return firstMatchIn(root, names);
}

std::optional<std::string> Files::getStringFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logWarning("Files: cannot read %s", path.c_str());
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        logWarning("Files: error while reading %s", path.c_str());
        return std::nullopt;
    }
    return std::move(bytes).str();
}

}  // namespace eng
