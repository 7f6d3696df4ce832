#pragma once
// The warning loop while a helicopter is on its way: this battle's marker in the shared list of
// coming sounds, taken out when a helicopter dies or the battle is left.
#include <string>

class HelicopterWarning {
public:
    void reset();
    // A helicopter entered: the loop starts unless this battle's marker already stands.
    void announce();
    // A helicopter died.
    void stop();
    // The battle is left: a warning must not follow the player out.
    void silence();

private:
    // Takes the marker out and stops the loop; false when it was not there.
    bool takeMarker();

    std::string marker_;
};
