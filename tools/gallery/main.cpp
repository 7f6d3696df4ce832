// Renders every screen state of tools/gallery/states.json at every size it lists, checks the
// layout of each, and writes the pictures, dumps, findings and a contact sheet (index.html).
// Usage: zd_gallery [--states FILE] [--out DIR] [--assets DIR] [--only NAME[,NAME...]]
// Exit status: 0 all clean, 1 findings or states that could not be reached, 2 bad input.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "ContactSheet.h"
#include "eng/Log.h"
#include "GalleryCamera.h"
#include "GalleryState.h"
#include "LayoutCheck.h"
#include "Picture.h"

namespace {

// Turns a list of screen states and sizes into pictures, dumps and a findings report in one pass.
// The parsed options pick the input, the output folder and a subset of states; main then shoots
// each chosen state at each size, runs the layout check on the result and keeps one entry per
// picture. The contact sheets are built only after the loop, because they need the full set of
// entries. Those entries point into the loaded state list, so the list has to stay alive and
// unchanged until the sheets are written.
struct Options {
    std::string states = ZD_SOURCE_DIR "/tools/gallery/states.json";
    std::string out = "gallery";
    std::string assets = ZD_TEST_ASSET_DIR;
    std::set<std::string> only;
};

// Flags come in pairs with a value, and the value is required before the flag's name is looked at,
// so a lone last argument fails whatever it is. A repeated flag overwrites the earlier value,
// except --only, which adds to the set.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return false;
        std::string v = argv[++i];
        if (a == "--states") o.states = v;
        else if (a == "--out") o.out = v;
        else if (a == "--assets") o.assets = v;
        else if (a == "--only") {
            std::istringstream in(v);
            for (std::string name; std::getline(in, name, ',');) o.only.insert(name);
        } else return false;
    }
    return true;
}

// "figures N, contrast min A median B" (medians of each figure's pixels against what lies
// behind them); empty when no figure is judged on the picture.
std::string figureSummary(const std::vector<FigureContrast>& contrasts) {
    if (contrasts.empty()) return "";
    std::vector<double> ratios;
    for (const FigureContrast& c : contrasts) ratios.push_back(c.ratio);
    std::sort(ratios.begin(), ratios.end());
    const size_t n = ratios.size();
    const double median = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
    char buf[96];
    std::snprintf(buf, sizeof buf, "figures %zu, contrast min %.2f median %.2f", n, ratios.front(), median);
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: zd_gallery [--states FILE] [--out DIR] [--assets DIR] [--only NAME[,NAME...]]\n");
        return 2;
    }
    std::string error;
    std::optional<GalleryStateList> list = GalleryStateList::load(options.states, error);
    if (!list) {
        std::fprintf(stderr, "zd_gallery: %s\n", error.c_str());
        return 2;
    }
    std::filesystem::create_directories(options.out);
    // The game's own log would drown the list of findings; it goes to a file.
    std::ofstream log(options.out + "/game.log", std::ios::trunc);
    eng::setLogSink([&log](const std::string& line) { log << line << '\n'; });
    const GalleryCamera camera(options.assets);
    const LayoutCheck check = LayoutCheck::fromAssetRoot(options.assets);
    std::vector<ContactEntry> entries;
    std::ofstream report(options.out + "/findings.txt", std::ios::trunc);
    // How the figures on the field stand out, picture by picture.
    std::ofstream contrasts(options.out + "/figure-contrast.txt", std::ios::trunc);
    size_t faults = 0;
    for (const GalleryState& state : list->states) {
        if (!options.only.empty() && !options.only.count(state.name)) continue;
        for (const ScreenSize& size : list->sizes) {
            ContactEntry e;
            e.state = &state;
            e.size = size;
            e.picture = state.name + "-" + size.text() + ".png";
            GalleryShot shot = camera.shoot(state, size, options.out + "/" + e.picture);
            std::ofstream(options.out + "/" + state.name + "-" + size.text() + ".json") << shot.dump.dump(1) << "\n";
            e.error = shot.error;
            e.findings = check.check(shot.dump, Picture::load(shot.picturePath), shot.figures);
            const std::string figures = figureSummary(check.figureContrasts(shot.dump, shot.figures));
            if (!figures.empty()) contrasts << e.picture << " " << figures << "\n";
            for (const LayoutFinding& f : e.findings) report << e.picture << ": " << describe(f) << "\n";
            if (!e.error.empty()) report << e.picture << ": " << e.error << "\n";
            faults += e.findings.size() + (e.error.empty() ? 0 : 1);
            std::printf("%-40s %zu finding(s)%s%s\n", e.picture.c_str(), e.findings.size(),
                        e.error.empty() ? "" : (" - " + e.error).c_str(), figures.empty() ? "" : ("; " + figures).c_str());
            entries.push_back(std::move(e));
        }
    }
    eng::resetLogSink();
    ContactSheet::write(options.out + "/index.html", list->sizes, entries);
    for (const ScreenSize& size : list->sizes)
        ContactSheet::writePicture(options.out + "/contact-" + size.text() + ".png", options.out, size, entries, 6, 300);
    std::printf("zd_gallery: %zu pictures, %zu findings; open %s/index.html\n", entries.size(), faults,
                options.out.c_str());
    return faults ? 1 : 0;
}
