package com.quorvane.root;

import java.util.ArrayList;
import java.util.List;

// Stands in for the app's platform class: records what the game asks of it, answers with
// fixed values, and calls the game's native entry points.
public class root {
    public static final List<String> calls = new ArrayList<>();

    public static void load(String libraryPath) { System.load(libraryPath); }
    public static String calls() { return String.join(",", calls); }
    public static void reset() { calls.clear(); }

    public static void registerOnBrightwall() { calls.add("registerOnBrightwall"); }
    public static void loadBrightwallAds() { calls.add("loadBrightwallAds"); }
    public static boolean showBrightwallAds() { calls.add("showBrightwallAds"); return true; }
    public static void openPlayStoreOurGameDownloadLink() { calls.add("openPlayStoreOurGameDownloadLink"); }
    public static void showVideoAdOnDemand() { calls.add("showVideoAdOnDemand"); }
    public static void openFacebookLink() { calls.add("openFacebookLink"); }
    public static void openGooglePlayLink() { calls.add("openGooglePlayLink"); }
    public static void scheduleUnlockItemNotification(String text) { calls.add("scheduleUnlockItemNotification:" + text); }
    public static void setNotification(int day) { calls.add("setNotification:" + day); }
    public static int getElapsedTime() { calls.add("getElapsedTime"); return 1767225600; }
    public static Object getFlurryId() { calls.add("getFlurryId"); return "jvm-analytics-key"; }

    public static native void nativeInit(int width, int height);
    public static native void nativeOurcallFromGCM(String a, String b, String c, String d, String e, String f, String g);
    public static native void nativeRewardUserForVideoAd();
    public static native void nativeVideoAdFailed();
    public static native void nativeRewardUserForDownloadingOurOtherApplication();

    // The platform side calling into the game.
    public static void notifyGame() {
        nativeOurcallFromGCM("1", "2", "gold_score", "500", "Gift", "Free gold", "GOODIE-from-java \uD83C\uDF81");
        nativeRewardUserForVideoAd();
        nativeVideoAdFailed();
        nativeRewardUserForDownloadingOurOtherApplication();
    }

    public static void startRenderer(int width, int height) { nativeInit(width, height); }
}
