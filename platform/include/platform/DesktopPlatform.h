#pragma once
// The app's platform side on the desktop: the clock is the engine's, the analytics key comes
// from the environment variable ZD_ANALYTICS_KEY (empty when unset), and what a phone would
// show (ads, the cross-promotion panel, store and social links, notifications) is written to
// the platform log as one JSON line per call and shown in the window as a short notice.
#include <fstream>
#include <string>
#include <vector>

#include "eng/History.h"
#include "platform/PlatformSide.h"

class DesktopPlatform : public PlatformSide {
public:
    struct Call {
        double time = 0.0;                // game seconds
        std::string method;               // the platform method's name
        std::vector<std::string> arguments;
    };

    static DesktopPlatform& getInstance();
    // Starts the desktop side afresh (no calls, analytics records or session kept from before),
    // sets the platform log and the analytics sink file (empty paths: no file) and installs it.
    // The program calls it before the launch.
    static void configure(const std::string& platformLogPath, const std::string& analyticsLogPath);

    void registerOnBrightwall() override;
    void loadBrightwallAds() override;
    bool showBrightwallAds() override;
    void openPlayStoreOurGameDownloadLink() override;
    void showVideoAdOnDemand() override;
    void openFacebookLink() override;
    void openGooglePlayLink() override;
    void scheduleUnlockItemNotification(const std::string& text) override;
    void setNotification(int day) override;
    int getElapsedTime() override;
    std::string getFlurryId() override;

    static constexpr const char* ANALYTICS_KEY_VARIABLE = "ZD_ANALYTICS_KEY";

    // --- for tests and the harness -----------------------------------------------------------
    const std::vector<Call>& calls() const { return calls_.entries(); }
    void clearCalls() { calls_.clear(); }
    // Closes the log file and forgets the calls.
    void reset();

private:
    bool setLogPath(const std::string& path);
    void record(const std::string& method, std::vector<std::string> arguments = {});
    void notice(const std::string& text);

    std::string path_;
    std::ofstream file_;
    eng::History<Call> calls_;
};
