#pragma once
// A PNG read back for checks: pixels by position (origin top-left) and comparison.
#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

class Picture {
public:
    // An empty picture (width 0) when the file cannot be read.
    static Picture load(const std::string& path);
    // Writes a solid image with a frame of another colour, for tests that need art.
    static bool writeTestImage(const std::string& path, int width, int height, Rgb fill, Rgb frame);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0; }
    Rgb at(int x, int y) const;
    // Largest difference of one channel between the pictures (255 when sizes differ), and
    // how many pixels differ at all.
    int maxDifference(const Picture& other) const;
    long differingPixels(const Picture& other) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<Rgb> pixels_;
};

// Whether two colours are within `tolerance` on every channel.
bool near(Rgb a, Rgb b, int tolerance);
