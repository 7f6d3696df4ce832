/*
 * Reads the atlas text line by line into pages and regions. A line without a colon starts a page
 * if it is the first or follows a blank line, and otherwise a region; a line with a colon is a
 * field of whichever was started last. A field value that cannot be read throws a ParseError,
 * which parse turns into a message with the line number and a null result. Unknown field names are
 * ignored.
 */
#include "skeleton/Atlas.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace eng::skeleton {
namespace {

struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string trim(const std::string& s) {
    // The carriage return is included so that files with Windows line endings read the same.
    size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// "2, 2" -> {2, 2}; exactly `count` whole numbers or a ParseError.
std::vector<int> integers(const std::string& key, const std::string& value, size_t count) {
    std::vector<int> out;
    std::stringstream in(value);
    std::string field;
    while (std::getline(in, field, ',')) {
        field = trim(field);
        char* end = nullptr;
        long n = std::strtol(field.c_str(), &end, 10);
        // strtol stops at the first character it cannot use, so 12px leaves end at the p and is
        // refused. The limits also catch values that strtol clamped, and keep the cast to int
        // exact.
        if (field.empty() || *end != '\0' || n < -1000000 || n > 1000000)
            throw ParseError("bad value for " + key + ": " + value);
        out.push_back(static_cast<int>(n));
    }
    if (out.size() < count) throw ParseError("too few values for " + key + ": " + value);
    return out;
}

void pageField(AtlasPage& page, const std::string& key, const std::string& value) {
    if (key == "size") {
        std::vector<int> v = integers(key, value, 2);
        page.width = v[0];
        page.height = v[1];
    }
    // format, filter, repeat, pma, scale: nothing for us to do.
}

void regionField(AtlasRegion& region, const std::string& key, const std::string& value) {
    if (key == "rotate") {
        region.rotated = value == "true" || value == "90";
    } else if (key == "xy") {
        std::vector<int> v = integers(key, value, 2);
        region.x = v[0];
        region.y = v[1];
    } else if (key == "size") {
        std::vector<int> v = integers(key, value, 2);
        region.width = v[0];
        region.height = v[1];
    } else if (key == "bounds") {
        std::vector<int> v = integers(key, value, 4);
        region.x = v[0];
        region.y = v[1];
        region.width = v[2];
        region.height = v[3];
    } else if (key == "orig") {
        std::vector<int> v = integers(key, value, 2);
        region.originalWidth = v[0];
        region.originalHeight = v[1];
    } else if (key == "offset") {
        std::vector<int> v = integers(key, value, 2);
        region.offsetX = v[0];
        region.offsetY = v[1];
    } else if (key == "offsets") {
        std::vector<int> v = integers(key, value, 4);
        region.offsetX = v[0];
        region.offsetY = v[1];
        region.originalWidth = v[2];
        region.originalHeight = v[3];
    }
}

// A region without "orig" is its own original.
void finishRegion(AtlasRegion& region) {
    // Runs only once the next region starts or the text ends, because orig or offsets may come
    // after size. A 64 x 32 region without them gets an original of 64 x 32.
    if (region.originalWidth == 0 && region.originalHeight == 0) {
        region.originalWidth = region.width;
        region.originalHeight = region.height;
    }
}

}  // namespace

std::shared_ptr<const Atlas> Atlas::parse(const std::string& text, std::string& error) {
    auto atlas = std::make_shared<Atlas>();
    std::stringstream in(text);
    std::string raw;
    bool expectPage = true;  // at the start and after a blank line
    bool inRegion = false;
    int lineNumber = 0;
    try {
        while (std::getline(in, raw)) {
            ++lineNumber;
            std::string line = trim(raw);
            if (line.empty()) {
                expectPage = true;
                continue;
            }
            size_t colon = line.find(':');
            if (colon == std::string::npos) {
                if (expectPage) {
                    atlas->pages.push_back({line, 0, 0});
                    // Without this, the header lines of a second page would go to the last region
                    // of the page before.
                    inRegion = false;
                    expectPage = false;
                } else {
                    if (!atlas->regions.empty()) finishRegion(atlas->regions.back());
                    AtlasRegion region;
                    region.name = line;
                    // expectPage stays true until a page is added, so at least one page exists
                    // here and the index is 0 or more.
                    region.page = static_cast<int>(atlas->pages.size()) - 1;
                    atlas->regions.push_back(region);
                    inRegion = true;
                }
                continue;
            }
            // After a blank line no new page is open yet, so a field there has no owner.
            if (atlas->pages.empty() || expectPage)
                throw ParseError("a field outside any page or region");
            std::string key = trim(line.substr(0, colon));
            std::string value = trim(line.substr(colon + 1));
            if (inRegion) regionField(atlas->regions.back(), key, value);
            else pageField(atlas->pages.back(), key, value);
        }
    } catch (const ParseError& e) {
        error = "line " + std::to_string(lineNumber) + ": " + e.what();
        return nullptr;
    }
    if (!atlas->regions.empty()) finishRegion(atlas->regions.back());
    if (atlas->pages.empty()) {
        error = "no page";
        return nullptr;
    }
    return atlas;
}

// With duplicate names the first in file order wins. The pointer refers into regions, so it lasts
// only as long as the atlas and its unchanged list.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    for (const AtlasRegion& region : regions)
        if (region.name == name) return &region;
    return nullptr;
}

}  // namespace eng::skeleton
