#pragma once
// The gallery's one page to scan: every state a row, every screen size a column, each picture
// small and linked to its full size, with the layout check's findings under it.
#include <string>
#include <vector>

#include "GalleryState.h"
#include "LayoutCheck.h"

struct ContactEntry {
    const GalleryState* state = nullptr;
    ScreenSize size;
    std::string picture;  // file name inside the gallery folder
    std::string error;
    std::vector<LayoutFinding> findings;
};

class ContactSheet {
public:
    static bool write(const std::string& path, const std::vector<ScreenSize>& sizes,
                      const std::vector<ContactEntry>& entries);
    // The same as one picture per screen size: thumbnails in rows of `columns`, a red frame
    // round any with findings. folder holds the entries' pictures.
    static bool writePicture(const std::string& path, const std::string& folder, ScreenSize size,
                             const std::vector<ContactEntry>& entries, int columns, int thumbWidth);
};
