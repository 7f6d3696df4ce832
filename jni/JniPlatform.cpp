/*
 * Calls static methods of one Java class and converts text between standard UTF-8 and Java's
 * UTF-16. Each call gets the current thread's environment, then the class, then the method by name
 * and signature, and clears any Java exception afterwards. A step that fails ends the call with an
 * empty, zero or false result. The VM pointer and the class reference are shared by all calls, so
 * attach must supply the VM before any of them can work.
 */
#include "JniPlatform.h"

#include <utility>

#include "eng/Log.h"

JniPlatform& JniPlatform::getInstance() {
    static JniPlatform instance(GAME_CLASS);
    return instance;
}

JniPlatform::JniPlatform(std::string className) : className_(std::move(className)) {}

void JniPlatform::detach() {
    // The reference has to go while vm_ is still set, because environment() needs it. After
    // detach, calls do nothing until the next attach.
    if (JNIEnv* env = environment(); env && class_) env->DeleteGlobalRef(class_);
    class_ = nullptr;
    vm_ = nullptr;
}

// May be called again: an earlier class reference is released and looked up anew. A null env means
// the current thread's own is used.
void JniPlatform::attach(JavaVM* vm, JNIEnv* env) {
    vm_ = vm;
    if (!env) env = environment();
    if (!env) return;
    if (class_) {
        env->DeleteGlobalRef(class_);
        class_ = nullptr;
    }
    // FindClass searches with the class loader of the Java code that called in. On a thread
    // attached from native code that is the system loader, which does not know an app's classes,
    // so the first lookup belongs in a call from Java.
    jclass local = env->FindClass(className_.c_str());
    if (!local) {
        // A failed lookup leaves an exception pending, and most JNI calls are not allowed until it
        // is cleared.
        env->ExceptionClear();
        return;
    }
    // The local reference is valid only on this thread and until the native call returns; the
    // global one can be kept in the field.
    class_ = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
}

// An environment belongs to a single thread, so it is asked for on each call and not stored. A
// thread the VM does not know yet is attached here.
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
    // Tries the lookup again if attach could not find the class earlier.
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

// Has to follow each Java call before other JNI work. When it returns true, the value the call
// returned must not be used.
bool JniPlatform::threw(JNIEnv* env, const char* name) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    eng::log("Platform: %s threw", name);
    return true;
}

void JniPlatform::callVoid(const char* name) {
    JNIEnv* env = environment();
    jclass cls = env ? gameClass(env) : nullptr;
    // Each step passes null on to the next, so the one test below covers a missing environment,
    // class or method.
    jmethodID method = cls ? staticMethod(env, cls, name, "()V") : nullptr;
    if (!method) return;
    env->CallStaticVoidMethod(cls, method);
    threw(env, name);
}

// Gives an empty string for null and for any object that is not a Java String. The caller keeps
// its reference.
std::string JniPlatform::stringOf(JNIEnv* env, jobject object) {
    if (!object) return {};
    jclass stringClass = env->FindClass("java/lang/String");
    const bool isString = stringClass && env->IsInstanceOf(object, stringClass);
    if (stringClass) env->DeleteLocalRef(stringClass);
    if (!isString) return {};
    return utf8Of(env, static_cast<jstring>(object));
}

namespace {
// Bytes that follow a lead byte (-1: not a lead byte), and the lead's own bits.
int continuationCount(unsigned char lead) {
    // For example, 0xC3 has one byte after it, 0xE2 two and 0xF0 three, while 0x80 to 0xBF can
    // only follow a lead and give -1.
    if (lead < 0x80) return 0;
    if ((lead >> 5) == 0x6) return 1;
    if ((lead >> 4) == 0xE) return 2;
    if ((lead >> 3) == 0x1E) return 3;
    return -1;
}

// U+1F600 less 0x10000 is 0xF600; its upper ten bits give 0xD83D and its lower ten 0xDE00.
void appendUtf16(std::u16string& out, char32_t code) {
    if (code < 0x10000) {
        out.push_back(static_cast<char16_t>(code));
        return;
    }
    code -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
}

// Standard UTF-8 to UTF-16: NewStringUTF wants Java's own variant of UTF-8 and may abort on
// characters outside the basic plane or on broken bytes. Broken bytes become U+FFFD.
std::u16string utf16(const std::string& text) {
    static constexpr unsigned char LEAD_MASK[] = {0x7F, 0x1F, 0x0F, 0x07};
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = continuationCount(lead);
        // A sequence cut off by the end of the text is broken: 0xE2 0x82 alone needs index 2 with
        // a size of 2. This also keeps the loop below within the text.
        bool valid = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
        char32_t code = valid ? (lead & LEAD_MASK[extra]) : 0;
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out.push_back(u'\uFFFD');
            // Moves on by one byte only, so a good character after a broken lead survives: 0xE2
            // 0x82 "A" gives two U+FFFD and then "A".
            ++i;
            continue;
        }
        appendUtf16(out, code);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}
// U+20AC takes the three-byte branch and becomes 0xE2 0x82 0xAC.
void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// UTF-16 (with surrogate pairs) to standard UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8(const jchar* units, size_t length) {
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        char32_t code = units[i];
        const bool high = code >= 0xD800 && code <= 0xDBFF;
        const bool low = code >= 0xDC00 && code <= 0xDFFF;
        if (high && i + 1 < length && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // Reverses the split in appendUtf16: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            // The low half is used up and must not be read again as a lone surrogate.
            ++i;
        } else if (high || low) {
            code = 0xFFFD;
        }
        appendUtf8(out, code);
    }
    return out;
}
}  // namespace

// Reads the UTF-16 units because GetStringUTFChars would return Java's own variant of UTF-8. The
// units need not end in a zero, hence the separate length.
std::string JniPlatform::utf8Of(JNIEnv* env, jstring string) {
    if (!env || !string) return {};
    const jsize length = env->GetStringLength(string);
    const jchar* units = env->GetStringChars(string, nullptr);
    if (!units) {
        env->ExceptionClear();
        return {};
    }
    std::string text = utf8(units, static_cast<size_t>(length));
    env->ReleaseStringChars(string, units);
    return text;
}

// Returns a local reference that the caller must delete, or null with the exception already
// cleared.
jstring JniPlatform::newString(JNIEnv* env, const std::string& text) {
    const std::u16string wide = utf16(text);
    jstring string = env->NewString(reinterpret_cast<const jchar*>(wide.data()), static_cast<jsize>(wide.size()));
    if (!string) env->ExceptionClear();
    return string;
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
    // The exception test comes first, since the result means nothing after a throw.
    return !threw(env, "showBrightwallAds") && shown == JNI_TRUE;
}

void JniPlatform::scheduleUnlockItemNotification(const std::string& text) {
    JNIEnv* env = environment();
    jclass cls = env ? gameClass(env) : nullptr;
    jmethodID method = cls ? staticMethod(env, cls, "scheduleUnlockItemNotification", "(Ljava/lang/String;)V") : nullptr;
    if (!method) return;
    jstring argument = newString(env, text);
    if (!argument) return;
    env->CallStaticVoidMethod(cls, method, argument);
    threw(env, "scheduleUnlockItemNotification");
    // On a thread attached from native code, local references would otherwise pile up until it
    // detaches.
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

// A failure also gives 0, so callers cannot tell it from no time elapsed.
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
    // The signature must match the declared return type, Object, so stringOf checks what really
    // came back.
    jmethodID method = cls ? staticMethod(env, cls, "getFlurryId", "()Ljava/lang/Object;") : nullptr;
    if (!method) return {};
    jobject key = env->CallStaticObjectMethod(cls, method);
    if (threw(env, "getFlurryId")) return {};
    std::string text = stringOf(env, key);
    if (key) env->DeleteLocalRef(key);
    return text;
}
