/*
 * Poses each zombie and hero entry from its written skeleton, draws them all on two sheets, and
 * then scores how alike every pair of silhouettes is. The figures vector links the steps: its
 * order fixes the cells on the sheets, and masks built from it share its indices. An entry that
 * cannot be posed is reported and left out of both sheets and scores.
 */
#include "FigureSheet.h"

#include "PngWriter.h"
#include "FigurePoser.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <vector>

namespace assetgen {

namespace {

constexpr int kCell = 330;     // every figure fits a cell this wide
constexpr int kFigure = 170;   // and stands this tall in it
constexpr int kCellHeight = 200;
// The caption band lies below the cell, so rows repeat every 226 pixels.
constexpr int kCaption = 26;
constexpr int kColumns = 6;

struct Posed {
    std::string name;
    bool zombie = false;
    Canvas picture{1, 1};  // kFigure tall, cropped to its ink
};

// The pose a player sees most: a zombie walking (first frame), a commando standing.
std::string idleAnimation(const SkeletonEntry& e) {
    if (e.kind == "hero") {
        // The first animation with this ending wins; a hero without one falls through to "walk".
        for (const std::string& a : e.animations)
            if (a.ends_with("_stand")) return a;
    }
    return "walk";
}

// The silhouette's mask centred in a kCell-wide band, so two figures are compared at one place.
std::vector<bool> mask(const Canvas& c) {
    // Pictures must be no taller than kFigure, because only columns are checked against the band
    // below. The posed figures are cropped to exactly that height.
    std::vector<bool> m(static_cast<std::size_t>(kCell) * kFigure, false);
    // Negative for a figure wider than the cell: at 350 wide it is -10, and the column check drops
    // ten columns on each side.
    const int left = (kCell - c.width()) / 2;
    const std::vector<std::uint8_t>& px = c.pixels();
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const int mx = x + left;
            if (mx < 0 || mx >= kCell) continue;
            if (px[(static_cast<std::size_t>(y) * c.width() + x) * 4 + 3] > 127)
                m[static_cast<std::size_t>(y) * kCell + mx] = true;
        }
    return m;
}

// Both masks must have the same length, which mask ensures by giving each one the full band. With
// 300 pixels shared out of 500 covered by either, the result is 0.6.
double overlap(const std::vector<bool>& a, const std::vector<bool>& b) {
    std::size_t both = 0, either = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    // Two empty masks score 0 instead of dividing by zero.
    return either ? static_cast<double>(both) / either : 0.0;
}

Canvas sheet(const std::vector<Posed>& figures, const TextRenderer& text, bool silhouette) {
    // Rounds up so a part-filled last row still gets its space: 13 figures need (13 + 5) / 6 = 3
    // rows.
    const int rows = static_cast<int>((figures.size() + kColumns - 1) / kColumns);
    Canvas c(kColumns * kCell, rows * (kCellHeight + kCaption));
    c.clear(Colour{255, 255, 255, 255});
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const int cx = static_cast<int>(i % kColumns) * kCell, cy = static_cast<int>(i / kColumns) * (kCellHeight + kCaption);
        Canvas figure = figures[i].picture;
        if (silhouette) {
            // Black wherever the figure has ink: only the outline is left to tell kinds apart.
            figure = Canvas(figures[i].picture.width(), figures[i].picture.height());
            figure.fillPath([](cairo_t* cr) { cairo_paint(cr); }, Paint::solid(Colour{0, 0, 0, 255}));
            std::vector<std::uint8_t> px = figures[i].picture.pixels();
            for (std::size_t p = 0; p < px.size(); p += 4) {
                // The same cut-off as in mask, so the sheet shows exactly the ink that is
                // compared, with no soft edge.
                const std::uint8_t on = px[p + 3] > 127 ? 255 : 0;
                px[p] = px[p + 1] = px[p + 2] = 0;
                px[p + 3] = on;
            }
            figure = Canvas::fromRgba(figure.width(), figure.height(), px.data(), figure.width() * 4);
        }
        // Centres the figure across the cell and leaves 15 pixels above and below it.
        c.draw(figure, cx + (kCell - figure.width()) / 2, cy + (kCellHeight - kFigure) / 2);
        text.draw(c, figures[i].name, cx + kCell / 2.0f, cy + kCellHeight + kCaption / 2.0f - 4, kCell - 8, kCaption - 6,
                  Colour{40, 40, 40, 255}, Colour{0, 0, 0, 0});
    }
    return c;
}

}  // namespace

int FigureSheet::write(const Manifest& manifest, const std::string& skeletonDir, const std::string& outDir,
                       const TextRenderer& text, float limit) {
    std::vector<Posed> figures;
    const FigurePoser poser(skeletonDir);
    for (const SkeletonEntry& e : manifest.skeletons) {
        if (e.kind != "zombie" && e.kind != "hero") continue;
        std::optional<Canvas> figure = poser.posed(e.name, idleAnimation(e), kFigure);
        if (!figure) {
            std::fprintf(stderr, "assetgen: %s: cannot pose it\n", e.name.c_str());
            continue;
        }
        // Captions are the kinds' display names, never the code names the level files use.
        std::string shown = e.kind == "hero" ? std::string("commando") : e.label;
        // Taking unsigned char matters: tolower is undefined for negative values, which a plain
        // char can hold.
        std::transform(shown.begin(), shown.end(), shown.begin(), [](unsigned char ch) { return std::tolower(ch); });
        figures.push_back({shown, e.kind == "zombie", std::move(*figure)});
    }
    PngWriter::save(sheet(figures, text, false), outDir + "/figures.png");
    PngWriter::save(sheet(figures, text, true), outDir + "/silhouettes.png");

    struct Pair {
        double iou;
        std::string a, b;
        bool zombies;
    };
    std::vector<std::vector<bool>> masks;
    for (const Posed& f : figures) masks.push_back(mask(f.picture));
    std::vector<Pair> pairs;
    // Starting j after i takes each pair once and never a figure with itself, so 4 figures give 6
    // pairs.
    for (std::size_t i = 0; i < figures.size(); ++i)
        for (std::size_t j = i + 1; j < figures.size(); ++j)
            pairs.push_back({overlap(masks[i], masks[j]), figures[i].name, figures[j].name,
                             figures[i].zombie && figures[j].zombie});
    std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.iou > y.iou; });
    int over = 0;
    std::printf("silhouette overlap (intersection over union), highest first:\n");
    for (const Pair& p : pairs) {
        // Pairs with a hero are printed but never counted, and an overlap equal to the limit still
        // passes.
        const bool bad = p.zombies && p.iou > limit;
        over += bad ? 1 : 0;
        std::printf("  %.3f  %-22s %-22s%s\n", p.iou, p.a.c_str(), p.b.c_str(), bad ? "  above the limit" : "");
    }
    std::printf("%zu figures, %zu pairs, %d zombie pairs above %.2f\n", figures.size(), pairs.size(), over, limit);
    return over;
}

}  // namespace assetgen
