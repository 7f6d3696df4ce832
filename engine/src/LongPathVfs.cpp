#include "LongPathVfs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace eng {

#ifdef __EMSCRIPTEN__

void installLongPathVfs() {}

#else

namespace {

namespace fs = std::filesystem;

sqlite3_vfs* base = nullptr;
sqlite3_vfs longPathVfs;

// Descriptors of the folders of long paths, by folder; kept open for as long as the program
// runs (a profile is opened again and again), and opened afresh when the folder was replaced.
std::mutex foldersMutex;
std::map<std::string, int> folders;

int folderDescriptor(const std::string& folder) {
    std::lock_guard<std::mutex> hold(foldersMutex);
    auto it = folders.find(folder);
    if (it != folders.end()) {
        struct stat held {}, now {};
        if (::fstat(it->second, &held) == 0 && ::stat(folder.c_str(), &now) == 0 && held.st_dev == now.st_dev &&
            held.st_ino == now.st_ino)
            return it->second;
        ::close(it->second);
        folders.erase(it);
    }
    int fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) folders.emplace(folder, fd);
    return fd;
}

int fullPathname(sqlite3_vfs*, const char* name, int outSize, char* out) {
    int rc = base->xFullPathname(base, name, outSize, out);
    if (rc == SQLITE_OK || !name || !*name) return rc;
    // Too long for SQLite: the folder by its descriptor. Links are followed first, so that the
    // journal and log go beside the file itself, as SQLite would put them.
    std::error_code ec;
    fs::path full = fs::weakly_canonical(fs::absolute(name, ec), ec);
    if (ec || !full.has_filename()) return rc;
    int fd = folderDescriptor(full.parent_path().string());
    if (fd < 0) return rc;
    int written = std::snprintf(out, static_cast<size_t>(outSize), "/proc/self/fd/%d/%s", fd, full.filename().c_str());
    return written > 0 && written < outSize ? SQLITE_OK : rc;
}

}  // namespace

void installLongPathVfs() {
    static std::once_flag once;
    std::call_once(once, [] {
        base = sqlite3_vfs_find(nullptr);
        if (!base || ::access("/proc/self/fd", X_OK) != 0) return;
        longPathVfs = *base;
        longPathVfs.zName = "zd-long-path";
        longPathVfs.pNext = nullptr;
        longPathVfs.xFullPathname = fullPathname;
        sqlite3_vfs_register(&longPathVfs, 1);
    });
}

#endif

}  // namespace eng
