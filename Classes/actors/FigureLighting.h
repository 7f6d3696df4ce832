#pragma once
// How the battle's figures are lit: by night they are drawn from a moonlit copy of their atlas
// page (the art generator writes NAME_night.atlas beside NAME.atlas), so a zombie in dark
// clothes still stands out on the dark road.
#include <string>

#include "eng/Skeleton.h"

class FigureLighting {
public:
    // The figure NAME.json, drawn from the page for the battle's time of day; from the day's
    // page when the night's cannot be read.
    static eng::RefPtr<eng::SkeletonAnimation> create(const std::string& stem);
    // The battle about to be fought is by night (the profile's day-or-night choice).
    static bool isNight();
    // The picture of the page create(stem) draws from (the atlas's page named as the atlas).
    static std::string pagePicture(const std::string& stem);
};
