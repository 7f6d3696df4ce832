package com.quorvane.root;

// A platform class gone wrong: methods missing, with other signatures, throwing, or answering
// with the wrong type. The game must shrug all of it off.
public class broken {
    public static long getElapsedTime() { return 5L; }
    public static Object getFlurryId() { return Integer.valueOf(12); }
    public static boolean showBrightwallAds() { throw new IllegalStateException("no ads today"); }
    public static void setNotification(int day) { throw new IllegalStateException("no notifications"); }
    public static void openFacebookLink(String unexpected) { }
}
