#pragma once
// Short outlined messages ("Reloading gun", "Out of ammo") stacked near the top of the
// screen; at most three show, and every two seconds the oldest fades away.
#include <string>
#include <vector>

#include "eng/ColorLayer.h"
#include "eng/Label.h"

class ErrorMessageLayer : public eng::ColorLayer {
public:
    static constexpr size_t MAX_MESSAGES = 3;
    static constexpr float FADE_INTERVAL = 2.f;
    static constexpr float FADE_DURATION = 1.f;
    static constexpr int MESSAGE_Z_ORDER = 5;

    static eng::RefPtr<ErrorMessageLayer> create();
    bool init() override;

    // Shows one message centred at height y, newest lowest.
    void makeErrorMessageLabel(const std::string& text, float y, const std::string& font,
                               float size, const eng::Color3B& colour);

    // Shown messages, oldest first.
    std::vector<eng::RefPtr<eng::Label>> messages;

private:
    static eng::RefPtr<eng::Label> makeOutlinedLabel(const std::string& text,
                                                     const std::string& font, float size,
                                                     const eng::Color3B& colour);
    void dropOldestIfFull();
    void dropSameText(const std::string& text);
    void layoutMessages(float y);
    void startFadeTimer();
    void fadeOldest();
};
