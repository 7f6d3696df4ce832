/*
 * Poses a skeleton stored as JSON, atlas text and one PNG page, and paints it through cairo
 * matrices. pose() loads the three files, works out a world matrix for each bone at the asked
 * time, then walks the slots in file order and draws each one's current attachment through its
 * bone's matrix. render() picks a zoom, calls pose() and lays the figure on a plain background
 * before saving it. Nothing is kept between calls, and an unreadable JSON or page is reported
 * through the error string.
 */
#include "SkeletonPreview.h"

#include "Canvas.h"
#include "PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>

namespace assetgen {

namespace {

using nlohmann::json;

// A picture's rectangle on the atlas page, in pixels; w and h stay 0 until a size line is read,
// and pose() passes over such a region.
struct Region {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Affine {
    float a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;  // [a b x; c d y]
    // The right-hand matrix acts first: parent * local takes a point out of the child's space,
    // then through the parent's.
    Affine operator*(const Affine& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d, a * o.x + b * o.y + x,
                c * o.x + d * o.y + y};
    }
    // Scales, then turns counter-clockwise (y is up), then shifts: at 90 degrees and scale 1 the
    // point (1, 0) goes to (tx, ty + 1).
    static Affine local(float tx, float ty, float degrees, float sx, float sy) {
        const float r = degrees * std::numbers::pi_v<float> / 180.0f;
        return {std::cos(r) * sx, -std::sin(r) * sy, std::sin(r) * sx, std::cos(r) * sy, tx, ty};
    }
};

std::map<std::string, Region> readAtlas(const std::string& path) {
    std::map<std::string, Region> regions;
    std::ifstream in(path);
    std::string line, current;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (line[0] != ' ') {
            // An unindented line without a colon names the region that the indented lines below it
            // fill; one with a colon is a page setting and clears the name.
            current = line.find(':') == std::string::npos ? line : std::string{};
            continue;
        }
        int a = 0, b = 0;
        if (std::sscanf(line.c_str(), "  xy: %d, %d", &a, &b) == 2) {
            regions[current].x = a;
            regions[current].y = b;
        } else if (std::sscanf(line.c_str(), "  size: %d, %d", &a, &b) == 2) {
            regions[current].w = a;
            regions[current].h = b;
        }
    }
    return regions;
}

// Linear value of a timeline at time t; `field` picks the number, fallback when there are no keys.
float sample(const json& keys, float t, const char* field, float fallback) {
    if (!keys.is_array() || keys.empty()) return fallback;
    float prevT = keys[0].value("time", 0.0f), prevV = keys[0].value(field, fallback);
    // The first key's value holds before its time, and the last key's value holds after the end.
    if (t <= prevT) return prevV;
    for (const json& k : keys) {
        const float kt = k.value("time", 0.0f), kv = k.value(field, fallback);
        // Here prevT < t <= kt, so the value lies on the line between both keys: from 0 at 0 s to
        // 20 at 0.5 s, t = 0.125 gives 5.
        if (t <= kt) return kt > prevT ? prevV + (kv - prevV) * (t - prevT) / (kt - prevT) : kv;
        prevT = kt;
        prevV = kv;
    }
    return prevV;
}

}  // namespace

std::optional<Canvas> SkeletonPreview::pose(const std::string& folder, const std::string& name,
                                            const std::string& animation, float time, float zoom, std::string& error) {
    std::ifstream in(folder + "/" + name + ".json");
    // With exceptions off, a missing or broken file yields a discarded value, which fails the
    // is_object() test.
    const json doc = json::parse(in, nullptr, false);
    if (!doc.is_object()) {
        error = "cannot read " + name + ".json";
        return std::nullopt;
    }
    const auto regions = readAtlas(folder + "/" + name + ".atlas");
    SDL_Surface* loaded = IMG_Load((folder + "/" + name + ".png").c_str());
    // RGBA32 fixes four bytes a pixel in R, G, B, A order, which the pixel arithmetic below counts
    // on.
    SDL_Surface* page = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!page) {
        error = "cannot read the atlas page of " + name;
        return std::nullopt;
    }
    // An animation name the file does not have also ends in the set-up pose, since every timeline
    // is then empty.
    const json anim = animation.empty() ? json::object() : doc["animations"].value(animation, json::object());
    const json boneLines = anim.value("bones", json::object()), slotLines = anim.value("slots", json::object());

    std::map<std::string, Affine> world;
    // A parent must be listed before its children: world[] would hand back an identity matrix for
    // a bone not yet worked out.
    for (const json& b : doc["bones"]) {
        const std::string bn = b["name"];
        const json lines = boneLines.value(bn, json::object());
        const json none = json::array();
        // Keys are offsets from the set-up pose: rotation and translation add with a fallback of
        // 0, scale multiplies with a fallback of 1.
        const float rot = b.value("rotation", 0.0f) + sample(lines.value("rotate", none), time, "angle", 0.0f);
        const float tx = b.value("x", 0.0f) + sample(lines.value("translate", none), time, "x", 0.0f);
        const float ty = b.value("y", 0.0f) + sample(lines.value("translate", none), time, "y", 0.0f);
        const float sx = b.value("scaleX", 1.0f) * sample(lines.value("scale", none), time, "x", 1.0f);
        const float sy = b.value("scaleY", 1.0f) * sample(lines.value("scale", none), time, "y", 1.0f);
        const Affine local = Affine::local(tx, ty, rot, sx, sy);
        world[bn] = b.contains("parent") ? world[b["parent"].get<std::string>()] * local : local;
    }

    const float w = doc["skeleton"].value("width", 100.0f), h = doc["skeleton"].value("height", 100.0f);
    // Room above the figure for what it holds overhead.
    Canvas out(static_cast<int>(w * 2.2f * zoom) + 2, static_cast<int>(h * 2.0f * zoom) + 2);
    // For a 100 by 100 skeleton at zoom 1 the canvas is 222 by 202 and the origin sits at (111,
    // 177).
    const float ox = out.width() / 2.0f, oy = out.height() - h * 0.25f * zoom;  // skeleton origin on the canvas
    const auto* px = static_cast<const std::uint8_t*>(page->pixels);
    for (const json& slot : doc["slots"]) {
        const std::string sn = slot["name"];
        std::string att = slot.value("attachment", "");
        const json lines = slotLines.value(sn, json::object());
        // The last listed key at or before `time` wins; without one the set-up attachment stays.
        for (const json& k : lines.value("attachment", json::array()))
            if (k.value("time", 0.0f) <= time && k["name"].is_string()) att = k["name"];
        const json skin = doc["skins"]["default"].value(sn, json::object());
        if (att.empty() || !skin.contains(att) || !regions.count(att)) continue;
        const json& a = skin[att];
        const Region r = regions.at(att);
        // A region reaching past the right or bottom edge of the page is skipped, because its
        // pixels are read straight from the page's memory.
        if (r.w <= 0 || r.h <= 0 || r.x + r.w > page->w || r.y + r.h > page->h) continue;
        const Affine m = world[slot["bone"].get<std::string>()] *
                         Affine::local(a.value("x", 0.0f), a.value("y", 0.0f), a.value("rotation", 0.0f), 1, 1);
        // The region's pixel (sx, sy) sits at (sx - w/2, h/2 - sy) in the attachment's box, y up;
        // the canvas is y down with the skeleton's origin at (ox, oy).
        const float hw = r.w / 2.0f, hh = r.h / 2.0f;
        cairo_matrix_t toCanvas;
        // Cairo takes xx, yx, xy, yy, x0, y0. With an identity m and zoom 1, a 20 by 10 region has
        // its top left pixel at (ox - 10, oy - 5), so it is centred on the origin.
        cairo_matrix_init(&toCanvas, zoom * m.a, -zoom * m.c, -zoom * m.b, zoom * m.d,
                          ox + zoom * (m.x - m.a * hw + m.b * hh), oy - zoom * (m.y - m.c * hw + m.d * hh));
        // The page's pitch goes along because the region's rows lie a whole page row apart.
        const Canvas part = Canvas::fromRgba(r.w, r.h, px + r.y * page->pitch + r.x * 4, page->pitch);
        out.draw(part, toCanvas);
    }
    // px points into the page, so it can only be freed after the last slot is drawn.
    SDL_FreeSurface(page);
    return out;
}

bool SkeletonPreview::render(const std::string& folder, const std::string& name, const std::string& animation,
                             float time, const std::string& outPath, std::string& error) {
    std::ifstream in(folder + "/" + name + ".json");
    const json doc = json::parse(in, nullptr, false);
    // The size is needed before pose() can be given a zoom; for an unreadable file the 100s are
    // placeholders and pose() reports the error.
    const float w = doc.is_object() ? doc["skeleton"].value("width", 100.0f) : 100.0f;
    const float h = doc.is_object() ? doc["skeleton"].value("height", 100.0f) : 100.0f;
    // Shrinks large figures only: a longer side of 960 gives zoom 0.5, while anything up to 480 is
    // drawn one to one.
    const std::optional<Canvas> figure = pose(folder, name, animation, time, std::min(1.0f, 480.0f / std::max(w, h)), error);
    if (!figure) return false;
    Canvas out(figure->width(), figure->height());
    out.clear(Colour{200, 210, 220, 255});
    out.draw(*figure, 0, 0);
    if (!PngWriter::save(out, outPath)) {
        error = "cannot write " + outPath;
        return false;
    }
    return true;
}

}  // namespace assetgen
