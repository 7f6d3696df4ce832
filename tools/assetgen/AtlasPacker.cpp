/*
 * Collects named pictures, arranges them in rows on one page and describes the result as text.
 * Adding only stores a picture; packing chooses the page width, gives each region its x and y and
 * paints it there. The text is built from those stored positions, so it must be asked for after
 * packing: until then they are all zero. Sorting works on a list of indices, so the text lists
 * regions in the order they were added.
 */
#include "AtlasPacker.h"

#include <algorithm>
#include <numeric>
#include <sstream>

namespace assetgen {

namespace {
constexpr int kPadding = 2;
}

void AtlasPacker::add(std::string name, Canvas picture) { regions_.push_back({std::move(name), std::move(picture)}); }

Canvas AtlasPacker::pack() {
    int widest = 64;
    long area = 0;
    for (const Region& r : regions_) {
        widest = std::max(widest, r.picture.width() + 2 * kPadding);
        area += static_cast<long>(r.picture.width() + kPadding) * (r.picture.height() + kPadding);
    }
    // Doubling stops at 2048 or at the first width that takes the widest picture and whose square
    // covers the padded area: an area of 100000 gives 512, since 256 * 256 is only 65536.
    int pageWidth = 256;
    while (pageWidth < 2048 && (pageWidth < widest || static_cast<long>(pageWidth) * pageWidth < area)) pageWidth *= 2;
    // Tallest first keeps the shelves tight; ties keep the manifest's order so output never changes.
    std::vector<std::size_t> order(regions_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return regions_[a].picture.height() > regions_[b].picture.height();
    });
    int x = kPadding, y = kPadding, shelf = 0;
    for (std::size_t i : order) {
        Region& r = regions_[i];
        // On a 256 pixel page, pictures 100 wide land at x = 2 and x = 104; a third would need 206
        // + 100 + 2 = 308, so it opens a new shelf below the tallest picture of this one.
        if (x + r.picture.width() + kPadding > pageWidth) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        r.x = x;
        r.y = y;
        x += r.picture.width() + kPadding;
        shelf = std::max(shelf, r.picture.height());
    }
    Canvas page(pageWidth, y + shelf + kPadding);
    for (const Region& r : regions_) page.draw(r.picture, r.x, r.y);
    return page;
}

std::string AtlasPacker::atlasText(const std::string& pageName, int pageWidth, int pageHeight) const {
    std::ostringstream out;
    out << "\n" << pageName << "\nsize: " << pageWidth << "," << pageHeight
        << "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (const Region& r : regions_) {
        out << r.name << "\n  rotate: false\n  xy: " << r.x << ", " << r.y << "\n  size: " << r.picture.width() << ", "
            << r.picture.height() << "\n  orig: " << r.picture.width() << ", " << r.picture.height()
            << "\n  offset: 0, 0\n  index: -1\n";
    }
    return out.str();
}

}  // namespace assetgen
