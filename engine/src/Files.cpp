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

#if defined(__linux__)
#include <sys/inotify.h>
#include <unistd.h>
#define ZD_FOLDER_WATCH 1
#endif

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
// Where the system reports changes to a folder (inotify), a listing is watched instead: it
// holds until its folder reports a file added, removed or renamed, or the folder itself goes,
// and each name's answer is kept too, so a look-up that finds nothing changed costs no call
// to the file system beyond one read of the (usually empty) change queue.
struct Files::FolderListings {
    static constexpr std::chrono::seconds SETTLED{2};

    struct Listing {
        fs::file_time_type written;
        bool trusted = false;
        bool watched = false;
        // The folder does not exist; its parent is watched for it to appear.
        bool missing = false;
        std::unordered_set<std::string> files;
    };

    std::mutex mutex;
    std::unordered_map<std::string, Listing> byFolder;
    // Answers kept while every folder they looked in is watched, with the folders they were
    // given for.
    std::unordered_map<std::string, std::string> answers;
    std::string answersRoot;
    std::vector<std::string> answersPaths;
    // Cleared during a look-up that read a folder without a watch (or refused its name): its
    // answer is then not kept.
    bool mayKeep = true;
#ifdef ZD_FOLDER_WATCH
    int watchFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
#else
    int watchFd = -1;
#endif

    FolderListings() = default;
    FolderListings(const FolderListings&) = delete;
    FolderListings& operator=(const FolderListings&) = delete;
    ~FolderListings() {
#ifdef ZD_FOLDER_WATCH
        if (watchFd >= 0) close(watchFd);
#endif
    }

    void forgetAll() {
        byFolder.clear();
        answers.clear();
    }

    // Drops everything kept once any watched folder has reported a change (or the queue
    // overflowed): changes are rare, so forgetting all is simpler than tracing each.
    void takeChanges() {
#ifdef ZD_FOLDER_WATCH
        if (watchFd < 0) return;
        alignas(inotify_event) char buffer[4096];
        bool changed = false;
        while (read(watchFd, buffer, sizeof buffer) > 0) changed = true;
        if (changed) forgetAll();
#endif
    }

    bool watch(const fs::path& folder) {
#ifdef ZD_FOLDER_WATCH
        if (watchFd < 0) return false;
        constexpr uint32_t EVENTS = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
        return inotify_add_watch(watchFd, folder.c_str(), EVENTS) >= 0;
#else
        (void)folder;
        return false;
#endif
    }

    // The regular files of the folder (no call when its watch holds, one stat when its
    // listing holds); null when the folder cannot be read.
    const std::unordered_set<std::string>* filesIn(const fs::path& folder) {
        auto kept = byFolder.find(folder.string());
        if (kept != byFolder.end() && kept->second.watched)
            return kept->second.missing ? nullptr : &kept->second.files;
        std::error_code ec;
        // Watched before it is read, so that nothing changed while reading goes unreported.
        const bool watched = watch(folder);
        fs::file_time_type written = fs::last_write_time(folder, ec);
        if (ec) {
            // A search path the assets do not have: known missing while its parent says so.
            Listing& listing = byFolder[folder.string()];
            listing = Listing{};
            listing.missing = true;
            listing.watched = folder.has_parent_path() && watch(folder.parent_path());
            if (!listing.watched) mayKeep = false;
            return nullptr;
        }
        Listing& listing = byFolder[folder.string()];
        if (listing.trusted && listing.written == written) return &listing.files;
        listing.files.clear();
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec)) listing.files.insert(it->path().filename().string());
        listing.written = written;
        listing.watched = watched && !ec;
        listing.trusted = !ec && fs::file_time_type::clock::now() - written > SETTLED;
        if (!listing.watched) mayKeep = false;
        return &listing.files;
    }

    std::string firstMatchIn(const fs::path& folder, const std::vector<fs::path>& names) {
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

    // The kept answer for the name looked up in these folders, if any.
    const std::string* keptAnswer(const std::string& name, const std::string& root,
                                  const std::vector<std::string>& paths) {
        takeChanges();
        if (answersRoot != root || answersPaths != paths) {
            answers.clear();
            answersRoot = root;
            answersPaths = paths;
        }
        auto it = answers.find(name);
        return it == answers.end() ? nullptr : &it->second;
    }
};

Files::Files() : folders_(std::make_unique<FolderListings>()) {}
Files::~Files() = default;

void Files::forgetListings() {
    std::lock_guard<std::mutex> lock(folders_->mutex);
    folders_->forgetAll();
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
    FolderListings& folders = *folders_;
    std::lock_guard<std::mutex> lock(folders.mutex);
    if (const std::string* kept = folders.keptAnswer(name, root_, searchPaths_)) return *kept;
    folders.mayKeep = true;
    std::string found = lookUp(name);
    // A relative root answers with absolute paths that depend on the working folder.
    if (folders.mayKeep && fs::path(root_).is_absolute()) folders.answers.emplace(name, found);
    return found;
}

std::string Files::lookUp(const std::string& name) const {
    fs::path path(name);
    if (!path.is_absolute() && !staysInside(path)) {
        logWarning("Files: refused \"%s\": it climbs out of the asset folders", name.c_str());
        folders_->mayKeep = false;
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
