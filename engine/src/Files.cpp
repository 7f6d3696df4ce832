#include "eng/Files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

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

}  // namespace

// A listing is trusted only once its folder's time stamp is older than the stamps' own
// coarseness: a file added in the same tick as the listing was taken would leave the stamp
// unchanged, so a folder changed within the last two seconds is listed again at every look.
struct Files::FolderListings {
    static constexpr std::chrono::seconds SETTLED{2};

    struct Listing {
        fs::file_time_type written;
        bool trusted = false;
        std::unordered_set<std::string> files;
    };

    std::mutex mutex;
    std::unordered_map<std::string, Listing> byFolder;

    // The regular files of the folder (one stat when its listing holds); null when the
    // folder cannot be read.
    const std::unordered_set<std::string>* filesIn(const fs::path& folder) {
        std::error_code ec;
        fs::file_time_type written = fs::last_write_time(folder, ec);
        if (ec) return nullptr;
        Listing& listing = byFolder[folder.string()];
        if (listing.trusted && listing.written == written) return &listing.files;
        listing.files.clear();
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec)) listing.files.insert(it->path().filename().string());
        listing.written = written;
        listing.trusted = !ec && fs::file_time_type::clock::now() - written > SETTLED;
        return &listing.files;
    }

    std::string firstMatchIn(const fs::path& folder, const std::vector<fs::path>& names) {
        std::lock_guard<std::mutex> lock(mutex);
        if (names.empty()) return {};
        // The names differ only in their extensions: one folder holds them all.
        const fs::path first = folder.empty() ? names.front() : folder / names.front();
        const std::unordered_set<std::string>* files = filesIn(first.parent_path().empty() ? "." : first.parent_path());
        if (!files) return {};
        for (const fs::path& name : names) {
            fs::path full = folder.empty() ? name : folder / name;
            if (!files->count(full.filename().string())) continue;
            // Absolute, so that a path found here can be handed back to the look-up (as the
            // skeleton and atlas readers do) and names the same file again.
            return fs::absolute(full).lexically_normal().string();
        }
        return {};
    }
};

Files::Files() : folders_(std::make_unique<FolderListings>()) {}
Files::~Files() = default;

void Files::forgetListings() {
    std::lock_guard<std::mutex> lock(folders_->mutex);
    folders_->byFolder.clear();
}
Files::Files(Files&&) noexcept = default;
Files& Files::operator=(Files&&) noexcept = default;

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
    if (path.is_absolute()) return folders_->firstMatchIn({}, names);
    fs::path root(root_);
    for (const std::string& searchPath : searchPaths_) {
        fs::path folder(searchPath);
        if (!folder.is_absolute() && !root.empty()) folder = root / folder;
        std::string found = folders_->firstMatchIn(folder, names);
        if (!found.empty()) return found;
    }
    return folders_->firstMatchIn(root, names);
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
