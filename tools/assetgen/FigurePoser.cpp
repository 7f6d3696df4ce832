/*
 * Loads a skeleton's height from its JSON, has SkeletonPreview draw it at a matching scale, and
 * cuts the result down to its ink. A file that cannot be used or a picture without ink ends in
 * nullopt.
 */
#include "FigurePoser.h"

#include "SkeletonPreview.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace assetgen {

std::optional<Canvas> FigurePoser::cropped(const Canvas& raw, int height) {
    // The bounds start inside out, so the first inked pixel sets all four and a blank picture
    // leaves x1 below x0.
    int x0 = raw.width(), y0 = raw.height(), x1 = -1, y1 = -1;
    const std::vector<std::uint8_t>& px = raw.pixels();
    for (int y = 0; y < raw.height(); ++y)
        for (int x = 0; x < raw.width(); ++x)
            if (px[(static_cast<std::size_t>(y) * raw.width() + x) * 4 + 3] > 127) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < x0 || height <= 0) return std::nullopt;
    // Both bounds are inclusive, hence the + 1: ink 80 by 100 asked for at 170 gives scale 1.7 and
    // width 136.
    const double scale = static_cast<double>(height) / (y1 - y0 + 1);
    Canvas out(std::max(1, static_cast<int>((x1 - x0 + 1) * scale + 0.5)), height);
    cairo_matrix_t m;
    cairo_matrix_init(&m, scale, 0, 0, scale, -x0 * scale, -y0 * scale);
    out.draw(raw, m);
    return out;
}

std::optional<Canvas> FigurePoser::posed(const std::string& name, const std::string& animation, int height) const {
    std::ifstream in(dir_ + "/" + name + ".json");
    // With exceptions off, a missing or broken file parses to a discarded value, which the object
    // test rejects.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    const float h = doc["skeleton"].value("height", 100.0f);
    std::string error;
    // Posed larger than asked, so the scaling down keeps the edges smooth.
    const std::optional<Canvas> raw = SkeletonPreview::pose(dir_, name, animation, 0.0f, 1.6f * height / std::max(1.0f, h), error);
    return raw ? cropped(*raw, height) : std::nullopt;
}

}  // namespace assetgen
