// The native entry points the phone's platform side calls, and the creation of the
// application object (through the first renderer initialisation).
#include <jni.h>

#include <string>

#include "JniPlatform.h"
#include "app/AppEntry.h"
#include "eng/Log.h"
#include "eng/Settings.h"

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) env = nullptr;
    JniPlatform& platform = JniPlatform::getInstance();
    platform.attach(vm, env);
    PlatformSide::install(&platform);
    return JNI_VERSION_1_4;
}

// The renderer's first initialisation with the surface size in pixels: creates the
// application object and runs the launch. Later calls (a recreated surface) run no game code.
JNIEXPORT void JNICALL Java_com_quorvane_root_root_nativeInit(JNIEnv* /*env*/, jclass /*cls*/, jint width,
                                                              jint height) {
    eng::Settings& profile = eng::Settings::getInstance();
    if (profile.getPath().empty()) profile.open(eng::Settings::defaultPath());
    AppEntry::rendererInit(static_cast<int>(width), static_cast<int>(height));
}

// A remote notification arrives on the platform's thread; only its type is logged here.
JNIEXPORT void JNICALL Java_com_quorvane_root_root_nativeOurcallFromGCM(JNIEnv* env, jclass /*cls*/, jstring,
                                                                        jstring, jstring, jstring, jstring,
                                                                        jstring, jstring seventh) {
    eng::log("%s", JniPlatform::utf8Of(env, seventh).c_str());
}

JNIEXPORT void JNICALL Java_com_quorvane_root_root_nativeRewardUserForVideoAd(JNIEnv* /*env*/, jclass /*cls*/) {}

JNIEXPORT void JNICALL Java_com_quorvane_root_root_nativeVideoAdFailed(JNIEnv* /*env*/, jclass /*cls*/) {}

JNIEXPORT void JNICALL Java_com_quorvane_root_root_nativeRewardUserForDownloadingOurOtherApplication(
    JNIEnv* /*env*/, jclass /*cls*/) {}

}  // extern "C"
