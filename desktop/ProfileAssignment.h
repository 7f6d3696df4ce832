#pragma once
// One --set KEY=TYPE:VALUE of the command line: a typed profile value to write before launch.
#include <optional>
#include <string>

#include "eng/Settings.h"

struct ProfileAssignment {
    std::string key;
    eng::Settings::Type type = eng::Settings::Type::Int;
    int32_t intValue = 0;
    bool boolValue = false;
    double doubleValue = 0.0;
    std::string stringValue;

    // nullopt with the reason in error when the text is not KEY=TYPE:VALUE of a known type.
    static std::optional<ProfileAssignment> parse(const std::string& text, std::string& error);
    void applyTo(eng::Settings& settings) const;
};
