// By night the battle's figures are drawn from their moonlit pages: the same figure, lighter,
// so it stands out on the dark road. A figure with no night page is drawn as by day.
#include <cmath>
#include <string>

#include "../engine/TempFolder.h"
#include "ActorFixture.h"
#include "Picture.h"
#include "actors/FigureLighting.h"
#include "actors/ShotEffects.h"
#include "common/ProfileKeys.h"
#include "eng/Settings.h"

namespace {

double linear(uint8_t c) {
    const double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(Rgb p) { return 0.2126 * linear(p.r) + 0.7152 * linear(p.g) + 0.0722 * linear(p.b); }

class FigureLightingTest : public ActorFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // The figure in its set-up pose, half the screen tall, alone on the black stage.
    Picture drawn(const std::string& stem, bool night) {
        eng::Settings::getInstance().setIntegerForKey(ProfileKeys::IS_DAY_OR_NIGHT, night ? 0 : 1);
        auto figure = FigureLighting::create(stem);
        EXPECT_TRUE(figure->isLoaded()) << stem;
        const float height = std::max(1.f, ShotEffects::figureSize(stem).height);
        figure->setScale(0.5f * H() / height);
        figure->setPosition(W() / 2.f, 0.25f * H());
        host_->addChild(figure.get(), 5);
        harness_->step();
        const std::string path = folder_ / (stem + (night ? "-night.png" : "-day.png"));
        EXPECT_TRUE(harness_->screenshot(path));
        figure->removeFromParent();
        return Picture::load(path);
    }
    TempFolder folder_;
};

TEST_P(FigureLightingTest, ByNightTheFigureIsDrawnLighterThanByDay) {
    const Picture day = drawn(GetParam(), false), night = drawn(GetParam(), true);
    ASSERT_FALSE(day.empty());
    ASSERT_EQ(day.width(), night.width());
    // The figure's pixels as the day draws it; the night draws the same shape.
    double dayLight = 0, nightLight = 0;
    long pixels = 0;
    for (int y = 0; y < day.height(); ++y)
        for (int x = 0; x < day.width(); ++x) {
            if (near(day.at(x, y), Rgb{0, 0, 0}, 8)) continue;
            dayLight += luminance(day.at(x, y));
            nightLight += luminance(night.at(x, y));
            ++pixels;
        }
    ASSERT_GT(pixels, 1000);
    EXPECT_GT(nightLight, 1.5 * dayLight) << "day " << dayLight / pixels << ", night " << nightLight / pixels;
}

// The hero, a zombie in dark clothes and one in light ones.
INSTANTIATE_TEST_SUITE_P(Figures, FigureLightingTest,
                         ::testing::Values("all_heroes_animation_american", "zombie_redindian", "zombie_bandit"));

class FigureLightingFallbackTest : public ActorFixture {};

TEST_F(FigureLightingFallbackTest, AFigureWithNoNightPageIsDrawnFromTheDaysPage) {
    eng::Settings::getInstance().setIntegerForKey(ProfileKeys::IS_DAY_OR_NIGHT, 0);
    EXPECT_TRUE(FigureLighting::isNight());
    EXPECT_TRUE(FigureLighting::create("skeleton_coin")->isLoaded());
}

}  // namespace
