#pragma once
// What the game asks of the app's platform side: ads, the cross-promotion panel, store and
// social links, local notifications, the clock and the analytics key. The desktop program
// and the phone's native bridge each install one implementation; the game reaches it only
// through Common's wrappers.
#include <string>

class PlatformSide {
public:
    virtual ~PlatformSide() = default;

    virtual void registerOnBrightwall() = 0;
    virtual void loadBrightwallAds() = 0;
    virtual bool showBrightwallAds() = 0;
    virtual void openPlayStoreOurGameDownloadLink() = 0;
    virtual void showVideoAdOnDemand() = 0;
    virtual void openFacebookLink() = 0;
    virtual void openGooglePlayLink() = 0;
    // text = title + "#" + unlock time in seconds.
    virtual void scheduleUnlockItemNotification(const std::string& text) = 0;
    // The next daily-reward day, 1..7.
    virtual void setNotification(int day) = 0;
    // Whole seconds on the Unix-time scale; keeps counting while the app is closed.
    virtual int getElapsedTime() = 0;
    // The analytics key; empty when there is none.
    virtual std::string getFlurryId() = 0;

    // The side in use: the one installed last, or the desktop side when none was.
    static PlatformSide& current();
    // Not owned; null goes back to the desktop side.
    static void install(PlatformSide* side);
};
