#include "JniPlatform.h"

#include <utility>

#include "eng/Log.h"

JniPlatform& JniPlatform::getInstance() {
    static JniPlatform instance(GAME_CLASS);
    return instance;
}

JniPlatform::JniPlatform(std::string className) : className_(std::move(className)) {}

void JniPlatform::detach() {
    if (JNIEnv* env = environment(); env && class_) env->DeleteGlobalRef(class_);
    class_ = nullptr;
    vm_ = nullptr;
}

void JniPlatform::attach(JavaVM* vm, JNIEnv* env) {
    vm_ = vm;
    if (!env) env = environment();
    if (!env) return;
    if (class_) {
        env->DeleteGlobalRef(class_);
        class_ = nullptr;
    }
    jclass local = env->FindClass(className_.c_str());
    if (!local) {
        env->ExceptionClear();
        return;
    }
    class_ = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
}

JNIEnv* JniPlatform::environment() const {
    if (!vm_) return nullptr;
    JNIEnv* env = nullptr;
    const jint state = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (state == JNI_OK) return env;
    if (state == JNI_EDETACHED && vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) {
        return env;
    }
    return nullptr;
}

jclass JniPlatform::gameClass(JNIEnv* env) {
    if (!class_) attach(vm_, env);
    return class_;
}

jmethodID JniPlatform::staticMethod(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    jmethodID method = env->GetStaticMethodID(cls, name, signature);
    if (!method) {
        env->ExceptionClear();
        eng::log("Platform: %s.%s%s is not there", className_.c_str(), name, signature);
    }
    return method;
}

bool JniPlatform::threw(JNIEnv* env, const char* name) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    eng::log("Platform: %s threw", name);
    return true;
}

void JniPlatform::callVoid(const char* name) {
    JNIEnv* env = environment();
    jclass cls = env ? gameClass(env) : nullptr;
    jmethodID method = cls ? staticMethod(env, cls, name, "()V") : nullptr;
    if (!method) return;
    env->CallStaticVoidMethod(cls, method);
    threw(env, name);
}

std::string JniPlatform::stringOf(JNIEnv* env, jobject object) {
    if (!object) return {};
    jclass stringClass = env->FindClass("java/lang/String");
    const bool isString = stringClass && env->IsInstanceOf(object, stringClass);
    if (stringClass) env->DeleteLocalRef(stringClass);
    if (!isString) return {};
    const char* chars = env->GetStringUTFChars(static_cast<jstring>(object), nullptr);
    if (!chars) {
        env->ExceptionClear();
        return {};
    }
    std::string text(chars);
    env->ReleaseStringUTFChars(static_cast<jstring>(object), chars);
    return text;
}

void JniPlatform::registerOnBrightwall() { callVoid("registerOnBrightwall"); }
void JniPlatform::loadBrightwallAds() { callVoid("loadBrightwallAds"); }
void JniPlatform::openPlayStoreOurGameDownloadLink() { callVoid("openPlayStoreOurGameDownloadLink"); }
void JniPlatform::showVideoAdOnDemand() { callVoid("showVideoAdOnDemand"); }
void JniPlatform::openFacebookLink() { callVoid("openFacebookLink"); }
void JniPlatform::openGooglePlayLink() { callVoid("openGooglePlayLink"); }

bool JniPlatform::showBrightwallAds() {
    JNIEnv* env = environment();
    jclass cls = env ? gameClass(env) : nullptr;
    jmethodID method = cls ? staticMethod(env, cls, "showBrightwallAds", "()Z") : nullptr;
    if (!method) return false;
    const jboolean shown = env->CallStaticBooleanMethod(cls, method);
    return !threw(env, "showBrightwallAds") && shown == JNI_TRUE;
}

void JniPlatform::scheduleUnlockItemNotification(const std::string& text) {
    JNIEnv* env = environment();
    jclass cls = env ? gameClass(env) : nullptr;
    jmethodID method = cls ? staticMethod(env, cls, "scheduleUnlockItemNotification", "(Ljava/lang/String;)V") : nullptr;
    if (!method) return;
    jstring argument = env->NewStringUTF(text.c_str());
    if (!argument) {
        env->ExceptionClear();
        return;
    }
    env->CallStaticVoidMethod(cls, method, argument);
    threw(env, "scheduleUnlockItemNotification");
    env->DeleteLocalRef(argument);
}

void JniPlatform::setNotification(int day) {
    JNIEnv* env = environment();
    jclass cls = env ? gameClass(env) : nullptr;
    jmethodID method = cls ? staticMethod(env, cls, "setNotification", "(I)V") : nullptr;
    if (!method) return;
    env->CallStaticVoidMethod(cls, method, static_cast<jint>(day));
    threw(env, "setNotification");
}

int JniPlatform::getElapsedTime() {
    JNIEnv* env = environment();
    jclass cls = env ? gameClass(env) : nullptr;
    jmethodID method = cls ? staticMethod(env, cls, "getElapsedTime", "()I") : nullptr;
    if (!method) return 0;
    const jint seconds = env->CallStaticIntMethod(cls, method);
    return threw(env, "getElapsedTime") ? 0 : static_cast<int>(seconds);
}

std::string JniPlatform::getFlurryId() {
    JNIEnv* env = environment();
    jclass cls = env ? gameClass(env) : nullptr;
    jmethodID method = cls ? staticMethod(env, cls, "getFlurryId", "()Ljava/lang/Object;") : nullptr;
    if (!method) return {};
    jobject key = env->CallStaticObjectMethod(cls, method);
    if (threw(env, "getFlurryId")) return {};
    std::string text = stringOf(env, key);
    if (key) env->DeleteLocalRef(key);
    return text;
}
