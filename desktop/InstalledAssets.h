#pragma once
// Where an installed program's assets are: beside its own folder, as the install lays them
// out (bin/zombie-defence and share/zombie-defence/), so the same files work under /usr,
// /usr/local or a player's own prefix. A program run from its build tree has none.
#include <optional>
#include <string>

class InstalledAssets {
public:
    // The asset folder of the running program's installation, if there is one.
    static std::optional<std::string> find();
    // The same for a program at programPath with the assets at relativeFromBin from its folder.
    static std::optional<std::string> findFor(const std::string& programPath, const std::string& relativeFromBin);
};
