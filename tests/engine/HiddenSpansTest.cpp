// Of a draw's kept parts, the software frame blends only the pixels no later part covers with
// solid pixels: a few hand-made frames, crowds of random parts against a pixel-by-pixel count
// of what shows, and a crowd drawn through the renderer with and without the skipping, which
// must give the same bytes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "eng/Image.h"
#include "eng/Renderer.h"
#include "eng/SdlRenderBackend.h"
#include "eng/Texture.h"
#include "sdl/HiddenSpans.h"
#include "sdl/TurnedPictureCache.h"

namespace {

// A part as the cache keeps it, reduced to what the skipping reads: each row's span of
// pixels that are not clear and its run of solid ones.
struct FakePart {
    int x = 0, y = 0, width = 0, height = 0;
    SDL_Rect clip{0, 0, 0, 0};
    std::vector<std::int32_t> spans, solid;
    eng::PixelView view() const {
        eng::PixelView v;
        v.width = width;
        v.height = height;
        v.rowSpans = spans.data();
        v.solidRuns = solid.data();
        return v;
    }
};

// Every row spans [spanFrom, spanTo) and is solid over [solidFrom, solidTo) (empty: none).
FakePart box(int x, int y, int width, int height, int spanFrom, int spanTo, int solidFrom, int solidTo,
             SDL_Rect clip) {
    FakePart part{x, y, width, height, clip, {}, {}};
    for (int r = 0; r < height; ++r) {
        part.spans.insert(part.spans.end(), {spanFrom, spanTo});
        part.solid.insert(part.solid.end(), {solidFrom, solidTo});
    }
    return part;
}

// What shows of each part, as one string a part: "row:from-to,from-to;" for every row with
// something showing; "whole" when nothing is covered, unless `spelled` asks for the rows then
// too.
std::vector<std::string> solveAll(eng::HiddenSpans& hidden, const std::vector<FakePart>& parts, int width, int height,
                                  bool spelled) {
    hidden.begin(width, height, parts.size());
    // From the last drawn to the first, as the renderer looks at them; a part whose box is
    // covered already is not looked at further, and shows nothing.
    std::vector<int> numbers(parts.size(), -1);
    for (std::size_t i = parts.size(); i-- > 0;) {
        const FakePart& p = parts[i];
        if (!hidden.covered(SDL_Rect{p.x, p.y, p.width, p.height}, p.clip)) numbers[i] = hidden.show(p.view(), p.x, p.y, p.clip);
    }
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const int n = numbers[i];
        std::vector<eng::HiddenSpans::Run> all;
        if (n < 0) {
            shown.push_back("");
            continue;
        }
        if (hidden.whole(n) && !spelled) {
            shown.push_back("whole");
            continue;
        }
        if (hidden.whole(n)) {
            const FakePart& p = parts[i];
            for (int r = 0; r < p.height; ++r) {
                const int y = p.y + r;
                const int x0 = std::max({p.x + p.spans[2 * r], p.clip.x, 0});
                const int x1 = std::min({p.x + p.spans[2 * r + 1], p.clip.x + p.clip.w, width});
                if (y < std::max(p.clip.y, 0) || y >= std::min(p.clip.y + p.clip.h, height) || x1 <= x0) continue;
                all.push_back({static_cast<std::int16_t>(y), static_cast<std::int16_t>(x0), static_cast<std::int16_t>(x1)});
            }
        } else {
            const auto [runs, count] = hidden.runs(n);
            all.assign(runs, runs + count);
        }
        std::string text;
        int row = -1;
        const eng::HiddenSpans::Run* runs = all.data();
        const std::size_t count = all.size();
        for (std::size_t k = 0; k < count; ++k) {
            if (runs[k].y != row) text += (row < 0 ? "" : ";") + std::to_string(runs[k].y) + ":";
            else text += ",";
            row = runs[k].y;
            text += std::to_string(runs[k].x0) + "-" + std::to_string(runs[k].x1);
        }
        shown.push_back(text);
    }
    return shown;
}

const SDL_Rect FRAME{0, 0, 70, 20};

struct FrameCase {
    const char* name;
    std::vector<FakePart> parts;
    std::vector<std::string> shown;
};

class HiddenSpansTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(HiddenSpansTest, OnlyWhatNoLaterSolidPixelCoversShows) {
    eng::HiddenSpans hidden;
    EXPECT_EQ(solveAll(hidden, GetParam().parts, FRAME.w, FRAME.h, false), GetParam().shown);
}

const FrameCase FRAMES[] = {
    {"ASolidPartOverAnother",
     {box(0, 0, 10, 2, 0, 10, 0, 10, FRAME), box(3, 0, 4, 2, 0, 4, 0, 4, FRAME)},
     {"0:0-3,7-10;1:0-3,7-10", "whole"}},
    // Only the solid run covers; the translucent pixels around it do not.
    {"OnlyTheSolidRunCovers",
     {box(0, 0, 10, 1, 0, 10, 0, 10, FRAME), box(1, 0, 8, 1, 0, 8, 2, 6, FRAME)},
     {"0:0-3,7-10", "whole"}},
    // Three quarters or more showing: cheaper drawn whole than round the pixels covered.
    {"MostlyShowingIsDrawnWhole",
     {box(0, 0, 10, 1, 0, 10, 0, 10, FRAME), box(2, 0, 6, 1, 0, 6, 2, 4, FRAME)},
     {"whole", "whole"}},
    {"ATranslucentPartHidesNothing",
     {box(0, 0, 10, 2, 0, 10, 0, 10, FRAME), box(0, 0, 10, 2, 0, 10, 0, 0, FRAME)},
     {"whole", "whole"}},
    {"WhollyBehind",
     {box(2, 2, 4, 3, 0, 4, 0, 4, FRAME), box(0, 0, 10, 10, 0, 10, 0, 10, FRAME)},
     {"", "whole"}},
    // The part on top is clipped to its left half: its right half covers nothing.
    {"CoveredOnlyInsideTheLaterPartsClip",
     {box(0, 0, 10, 1, 0, 10, 0, 10, FRAME), box(0, 0, 10, 1, 0, 10, 0, 10, SDL_Rect{0, 0, 5, 20})},
     {"0:5-10", "whole"}},
    // A part drawn earlier never covers one drawn later.
    {"AnEarlierPartCoversNothing",
     {box(0, 0, 10, 1, 0, 10, 0, 10, FRAME), box(0, 0, 10, 1, 0, 10, 0, 10, FRAME)},
     {"", "whole"}},
    // Past the frame's right edge (70, not a whole number of 64-pixel words) and its foot.
    {"AtTheFramesEdges",
     {box(60, 17, 12, 5, 0, 12, 0, 12, FRAME), box(62, 18, 20, 2, 0, 20, 0, 20, FRAME)},
     {"17:60-70;18:60-62;19:60-62", "whole"}},
};
INSTANTIATE_TEST_SUITE_P(Frames, HiddenSpansTest, ::testing::ValuesIn(FRAMES),
                         [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

// Crowds of random parts (ragged spans, some translucent, some clipped, some past the
// frame's edges) against a count pixel by pixel: a pixel of a part shows when it is inside
// its span and clip and no later part has it inside its solid run and clip; a part of which
// three quarters or more shows is drawn whole. One draw after
// another, as a renderer's are, so nothing covered in one may be left over for the next.
TEST(HiddenSpansCrowdTest, WhatShowsIsWhatAPixelByPixelCountFinds) {
    std::mt19937 pick(27);
    eng::HiddenSpans hidden;
    for (const SDL_Rect frame : {SDL_Rect{0, 0, 130, 37}, SDL_Rect{0, 0, 64, 16}, SDL_Rect{0, 0, 200, 90}}) {
        for (int crowd = 0; crowd < 20; ++crowd) {
            std::vector<FakePart> parts(1 + pick() % 60);
            for (FakePart& p : parts) {
                p.width = 1 + static_cast<int>(pick() % 50);
                p.height = 1 + static_cast<int>(pick() % 30);
                p.x = static_cast<int>(pick() % static_cast<unsigned>(frame.w + 40)) - 20;
                p.y = static_cast<int>(pick() % static_cast<unsigned>(frame.h + 30)) - 15;
                p.clip = pick() % 4 ? frame
                                    : SDL_Rect{static_cast<int>(pick() % 40), static_cast<int>(pick() % 20),
                                               static_cast<int>(pick() % 120), static_cast<int>(pick() % 60)};
                const bool translucent = pick() % 5 == 0;
                for (int r = 0; r < p.height; ++r) {
                    const int from = static_cast<int>(pick() % static_cast<unsigned>(p.width));
                    const int to = from + static_cast<int>(pick() % static_cast<unsigned>(p.width - from + 1));
                    const int solidFrom = from + (to > from ? static_cast<int>(pick() % static_cast<unsigned>(to - from)) : 0);
                    const int solidTo = translucent ? solidFrom : solidFrom + static_cast<int>(pick() % static_cast<unsigned>(to - solidFrom + 1));
                    p.spans.insert(p.spans.end(), {from, to});
                    p.solid.insert(p.solid.end(), {solidFrom, solidTo});
                }
            }
            // The count: which part a pixel shows of, and which of its pixels each part shows.
            auto inside = [&](const SDL_Rect& clip, int x, int y) {
                return x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h && x >= 0 &&
                       x < frame.w && y >= 0 && y < frame.h;
            };
            std::vector<std::string> want;
            for (std::size_t i = 0; i < parts.size(); ++i) {
                const FakePart& p = parts[i];
                // The runs of the part's pixels that pass the test, spelled as solveAll does.
                auto spell = [&](auto passes, long& count) {
                    std::string text;
                    int lastRow = -1;
                    for (int r = 0; r < p.height; ++r) {
                        const int y = p.y + r;
                        int runFrom = -1;
                        for (int x = p.x + p.spans[2 * r]; x <= p.x + p.spans[2 * r + 1]; ++x) {
                            const bool on = x < p.x + p.spans[2 * r + 1] && inside(p.clip, x, y) && passes(x, y, r);
                            count += on;
                            if (on && runFrom < 0) runFrom = x;
                            if (!on && runFrom >= 0) {
                                text += (lastRow == y ? "," : (lastRow < 0 ? "" : ";") + std::to_string(y) + ":") +
                                        std::to_string(runFrom) + "-" + std::to_string(x);
                                lastRow = y;
                                runFrom = -1;
                            }
                        }
                    }
                    return text;
                };
                auto uncovered = [&](int x, int y, int) {
                    for (std::size_t j = i + 1; j < parts.size(); ++j) {
                        const FakePart& q = parts[j];
                        const int qr = y - q.y;
                        if (qr < 0 || qr >= q.height || !inside(q.clip, x, y)) continue;
                        if (x >= q.x + q.solid[2 * qr] && x < q.x + q.solid[2 * qr + 1] &&
                            x >= q.x + q.spans[2 * qr] && x < q.x + q.spans[2 * qr + 1])
                            return false;
                    }
                    return true;
                };
                long shown = 0, all = 0;
                const std::string visible = spell(uncovered, shown);
                const std::string whole = spell([](int, int, int) { return true; }, all);
                // A part three quarters of which shows is drawn whole.
                want.push_back(shown * 4 >= all * 3 ? whole : visible);
            }
            ASSERT_EQ(solveAll(hidden, parts, frame.w, frame.h, true), want) << "frame " << frame.w << "x" << frame.h << ", crowd " << crowd;
        }
    }
}

// A picture solid in the middle with a soft edge, and a translucent one like a shadow.
eng::Image figure(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    eng::Image image(20, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 20; ++x) {
            const int edge = std::min(std::min(x, 19 - x), std::min(y, 29 - y));
            const auto a = static_cast<std::uint8_t>(edge >= 3 ? 255 : edge * 80);
            image.row(y)[x] = eng::Image::argb(static_cast<std::uint8_t>(r + x), static_cast<std::uint8_t>(g + y), b, a);
        }
    return image;
}

eng::Image shadow() {
    eng::Image image(24, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 24; ++x) image.row(y)[x] = eng::Image::argb(0, 0, 0, static_cast<std::uint8_t>(20 + x * 4 + y));
    return image;
}

struct CrowdCase {
    const char* name;
    Uint32 format;
    std::optional<eng::Rect> clip;
};

class HiddenSpansDrawTest : public ::testing::TestWithParam<CrowdCase> {};

// A crowd of stretched, turned, mirrored and skewed figures over their shadows, some faded or
// tinted, some past the frame's edges, drawn over a solid stretched ground: with the covered pixels
// skipped the frame has the very bytes it has with every part blended whole.
TEST_P(HiddenSpansDrawTest, SkippingCoveredPixelsGivesTheSameBytes) {
    constexpr int W = 150, H = 90;
    eng::RefPtr<eng::Texture> body = eng::TextureCache::getInstance().addPixels(figure(120, 40, 90), "crowd-body");
    eng::RefPtr<eng::Texture> other = eng::TextureCache::getInstance().addPixels(figure(30, 160, 20), "crowd-other");
    eng::RefPtr<eng::Texture> under = eng::TextureCache::getInstance().addPixels(shadow(), "crowd-shadow");
    eng::Image groundPixels(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) groundPixels.row(y)[x] = eng::Image::argb(static_cast<std::uint8_t>(x * 30), 90, static_cast<std::uint8_t>(y * 30), 255);
    eng::RefPtr<eng::Texture> ground = eng::TextureCache::getInstance().addPixels(std::move(groundPixels), "crowd-ground");
    std::vector<std::uint8_t> frames[2];
    for (const bool skip : {true, false}) {
        eng::HiddenSpans::skipCovered = skip;
        SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, GetParam().format);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(frame);
        {
            eng::Renderer renderer(std::make_unique<eng::SdlRenderBackend>(sdl, frame));
            renderer.setDesignToPixels({1.f, 0.f, 0.f, -1.f, 0.f, static_cast<float>(H)});
            // Two frames, so the second draws from parts the first made.
            for (int round = 0; round < 2; ++round) {
                renderer.clear(eng::Color4B(40, 90, 160, 255));
                renderer.drawTexture(ground.get(), eng::Rect(0, 0, 8, 8), eng::Size(8, 8),
                                     eng::AffineTransform::scaling(W / 8.f + 0.3f, H / 8.f + 0.2f), eng::Color4B(255, 255, 255, 255));
                if (GetParam().clip) renderer.pushClip(*GetParam().clip);
                std::mt19937 pick(5);
                for (int i = 0; i < 120; ++i) {
                    const float x = static_cast<float>(pick() % (W + 30)) - 15.f, y = static_cast<float>(pick() % (H + 30)) - 15.f;
                    const float scale = 0.6f + static_cast<float>(pick() % 100) / 100.f;
                    const float turn = pick() % 3 == 0 ? static_cast<float>(pick() % 628) / 100.f : 0.f;
                    const float mirror = pick() % 4 == 0 ? -1.f : 1.f;
                    const eng::Color4B tint = pick() % 6 == 0 ? eng::Color4B(200, 120, 255, 170) : eng::Color4B(255, 255, 255, 255);
                    renderer.drawTexture(under.get(), eng::Rect(0, 0, 24, 8), eng::Size(24, 8),
                                         eng::AffineTransform::translation(x - 4.f, y - 3.f) * eng::AffineTransform::scaling(scale * 1.2f, scale),
                                         eng::Color4B(255, 255, 255, 255));
                    // Some skewed, which are sampled straight into the frame rather than kept.
                    const eng::AffineTransform skew = i % 5 == 0 ? eng::AffineTransform::rotation(0.4f) *
                                                                       eng::AffineTransform::scaling(1.6f, 0.8f) *
                                                                       eng::AffineTransform::rotation(0.5f)
                                                                 : eng::AffineTransform();
                    renderer.drawTexture(i % 2 ? body.get() : other.get(), eng::Rect(0, 0, 20, 30), eng::Size(20, 30),
                                         eng::AffineTransform::translation(x, y) * skew * eng::AffineTransform::rotation(turn) *
                                             eng::AffineTransform::scaling(mirror * scale, scale),
                                         tint);
                }
                if (GetParam().clip) renderer.popClip();
                renderer.present();
            }
        }
        const auto* bytes = static_cast<const std::uint8_t*>(frame->pixels);
        frames[skip ? 0 : 1].assign(bytes, bytes + static_cast<std::size_t>(frame->pitch) * frame->h);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(frame);
    }
    eng::HiddenSpans::skipCovered = true;
    ASSERT_EQ(frames[0].size(), frames[1].size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < frames[0].size(); ++i) differ += frames[0][i] != frames[1][i];
    EXPECT_EQ(differ, 0u);
}

const CrowdCase CROWDS[] = {
    {"OffscreenFrame", SDL_PIXELFORMAT_ARGB8888, std::nullopt},
    {"WindowFrame", SDL_PIXELFORMAT_RGB888, std::nullopt},
    {"Clipped", SDL_PIXELFORMAT_ARGB8888, eng::Rect(20, 10, 90, 50)},
};
INSTANTIATE_TEST_SUITE_P(Crowds, HiddenSpansDrawTest, ::testing::ValuesIn(CROWDS),
                         [](const ::testing::TestParamInfo<CrowdCase>& info) { return std::string(info.param.name); });

}  // namespace
