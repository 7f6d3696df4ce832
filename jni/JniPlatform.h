#pragma once
// The app's platform side on the phone: static methods of the app's Java class, looked up by
// name and signature on every call. When the virtual machine, the class or the method cannot
// be found, or the method throws, the call does nothing and answers 0, false or empty text.
#include <jni.h>

#include <string>

#include "platform/PlatformSide.h"

class JniPlatform : public PlatformSide {
public:
    static constexpr const char* GAME_CLASS = "com/quorvane/root/root";

    // The side the game uses, bound to GAME_CLASS.
    static JniPlatform& getInstance();
    explicit JniPlatform(std::string className);
    // The class reference is not dropped here: at process exit the machine may be gone.
    ~JniPlatform() override = default;
    JniPlatform(const JniPlatform&) = delete;
    JniPlatform& operator=(const JniPlatform&) = delete;

    // Called from JNI_OnLoad, on the thread that loads the library: keeps the machine and a
    // global reference to the class (later threads cannot find app classes by name).
    void attach(JavaVM* vm, JNIEnv* env);
    // The Java string as standard UTF-8 (GetStringUTFChars gives Java's own variant).
    static std::string utf8Of(JNIEnv* env, jstring string);

    // Drops the class reference and forgets the machine (while it still runs).
    void detach();
    JavaVM* getJavaVM() const { return vm_; }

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

private:
    // The calling thread's environment (attaching it when needed); null without a machine.
    JNIEnv* environment() const;
    jclass gameClass(JNIEnv* env);
    // The static method, or null (with any pending exception cleared).
    jmethodID staticMethod(JNIEnv* env, jclass cls, const char* name, const char* signature);
    // True when the last call threw; the exception is described in the log and cleared.
    static bool threw(JNIEnv* env, const char* name);
    void callVoid(const char* name);
    std::string stringOf(JNIEnv* env, jobject object);
    // A new Java string holding the UTF-8 text (null, exception cleared, when it cannot be made).
    static jstring newString(JNIEnv* env, const std::string& text);

    std::string className_;
    JavaVM* vm_ = nullptr;
    jclass class_ = nullptr;  // global reference
};
