#pragma once
// Asset look-up: the search paths the game sets, then the asset root. A name that is missing
// is tried by its stem with the other extensions of its kind (images .png/.jpg/.jpeg,
// sounds .wav/.ogg/.mp3), so art and sound may be stored in another format than the game names.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Files {
public:
    static Files& getInstance();
    Files();
    ~Files();
    Files(Files&&) noexcept;
    Files& operator=(Files&&) noexcept;

    void setAssetRoot(const std::string& root);
    const std::string& getAssetRoot() const { return root_; }
    // Folders relative to the asset root (absolute paths are used as they are).
    void setSearchPaths(const std::vector<std::string>& paths) { searchPaths_ = paths; }
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // Full path of the first match, or empty when nothing matches. Absolute names are
    // checked as they are.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    // Forgets the folder listings kept for look-ups (a look-up checks them anyway).
    void forgetListings();
    // Whole file as bytes/text; nullopt when missing or unreadable.
    std::optional<std::string> getStringFromFile(const std::string& name) const;

private:
    // The names of the files in each folder looked in, kept while the folder's own time stamp
    // says nothing was added, removed or renamed there.
    struct FolderListings;
    // The look-up itself, with the listings' lock held.
    std::string lookUp(const std::string& name) const;

    std::string root_;
    std::vector<std::string> searchPaths_;
    std::unique_ptr<FolderListings> folders_;
};

}  // namespace eng
