/*
 * Carries calls from native code into Java and brings text and exceptions back. A ChannelCall asks
 * its channel for local references, then looks the method up by name and signature; its destructor
 * clears whatever exception is left. The channels and the stored virtual machine are shared
 * between threads, so the machine pointer is atomic and each channel guards its pair of references
 * with a mutex. setJavaVM must run before any channel call, because without a machine getEnv
 * returns null and the call does nothing.
 */
#include "framework/jni/JniBridge.h"

#include <atomic>

#include "framework/jni/JavaText.h"
#include "gfx/Log.h"

namespace bv {
namespace {

std::atomic<JavaVM*> gJavaVM{nullptr};

// Throwable.toString() of an exception that is no longer pending.
std::string describe(JNIEnv* env, jthrowable error) {
    std::string text = "(unknown exception)";
    jclass cls = env->GetObjectClass(error);
    jmethodID toString = env->GetMethodID(cls, "toString", "()Ljava/lang/String;");
    if (toString) {
        // toString may itself throw, so the exception check comes before the result is read; the
        // placeholder text then stays.
        auto s = static_cast<jstring>(env->CallObjectMethod(error, toString));
        if (!env->ExceptionCheck() && s) text = toNativeString(env, s);
        if (s) env->DeleteLocalRef(s);
    }
    // A failure while describing (out of memory, a throwing toString) is
    // dropped: the original exception has been reported as far as it can be.
    if (env->ExceptionCheck()) env->ExceptionClear();
    env->DeleteLocalRef(cls);
    return text;
}

}  // namespace

void setJavaVM(JavaVM* vm) {
    gJavaVM.store(vm);
}

JavaVM* javaVM() {
    return gJavaVM.load();
}

JNIEnv* getEnv() {
    JavaVM* vm = gJavaVM.load();
    if (!vm) return nullptr;
    void* env = nullptr;
    // GetEnv only looks the environment up and never attaches the thread, so a native thread
    // unknown to Java gets null here.
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return nullptr;
    return static_cast<JNIEnv*>(env);
}

bool clearJavaException(JNIEnv* env, const char* context) {
    if (!env->ExceptionCheck()) return false;
    jthrowable error = env->ExceptionOccurred();
    // The throwable is fetched before clearing, which would lose it, and cleared before describe,
    // whose JNI calls are not allowed while an exception is pending.
    env->ExceptionClear();
    std::string text = error ? describe(env, error) : std::string("(unknown exception)");
    if (error) env->DeleteLocalRef(error);
    gfx::warn("java: %s threw %s", context, text.c_str());
    return true;
}

JavaString::JavaString(JNIEnv* env, const std::string& utf8) : env_(env), ref_(nullptr) {
    const std::u16string units = utf8ToUtf16(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is one UTF-16 unit");
    ref_ = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                          static_cast<jsize>(units.size()));
    if (!ref_) clearJavaException(env, "NewString");
}

JavaString::JavaString(JavaString&& other) noexcept : env_(other.env_), ref_(other.ref_) {
    // Leaves the source empty so that only one of the two objects deletes the local reference.
    other.ref_ = nullptr;
}

JavaString::~JavaString() {
    if (ref_) env_->DeleteLocalRef(ref_);
}

std::string toNativeString(JNIEnv* env, jstring text) {
    if (!text) return std::string();
    const jsize length = env->GetStringLength(text);
    // Sized up front because GetStringRegion copies exactly `length` units and adds no terminator.
    std::u16string units(static_cast<size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    if (clearJavaException(env, "GetStringRegion")) return std::string();
    return utf16ToUtf8(units);
}

void JavaChannel::set(JNIEnv* env, jclass cls, jobject object) {
    jclass newClass = nullptr;
    jobject newObject = nullptr;
    if (cls && object) {
        newClass = static_cast<jclass>(env->NewGlobalRef(cls));
        newObject = env->NewGlobalRef(object);
        // Both references or neither: if one allocation fails, the other is released and the
        // channel ends up empty, not half set.
        if (!newClass || !newObject) {
            clearJavaException(env, "NewGlobalRef");
            if (newClass) env->DeleteGlobalRef(newClass);
            if (newObject) env->DeleteGlobalRef(newObject);
            newClass = nullptr;
            newObject = nullptr;
        }
    }
    jclass oldClass;
    jobject oldObject;
    {
        // Only the pointer swap is locked. The old references can be deleted afterwards because
        // acquire makes its local ones under this same lock.
        std::lock_guard<std::mutex> lock(mutex_);
        oldClass = class_;
        oldObject = object_;
        class_ = newClass;
        object_ = newObject;
    }
    if (oldClass) env->DeleteGlobalRef(oldClass);
    if (oldObject) env->DeleteGlobalRef(oldObject);
}

bool JavaChannel::acquire(JNIEnv** env, jclass* cls, jobject* object) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!class_ || !object_) return false;
    JNIEnv* e = getEnv();
    if (!e) return false;
    *cls = static_cast<jclass>(e->NewLocalRef(class_));
    *object = e->NewLocalRef(object_);
    *env = e;
    return true;
}

JavaChannel& serverHelperChannel() {
    static JavaChannel channel;
    return channel;
}

JavaChannel& activityChannel() {
    static JavaChannel channel;
    return channel;
}

ChannelCall::ChannelCall(const JavaChannel& channel, const char* name, const char* signature)
    : name_(name) {
    if (!channel.acquire(&env_, &class_, &object_)) {
        env_ = nullptr;
        return;
    }
    // env_ stays set here, so the destructor still clears an exception left by a failed
    // NewLocalRef.
    if (!class_ || !object_) return;
    method_ = env_->GetMethodID(class_, name, signature);
    if (!method_) {
        // NoSuchMethodError: the host does not offer this method.
        env_->ExceptionClear();
        gfx::warn("java: no method %s%s", name, signature);
    }
}

ChannelCall::~ChannelCall() {
    if (!env_) return;
    threw();
    if (object_) env_->DeleteLocalRef(object_);
    if (class_) env_->DeleteLocalRef(class_);
}

bool ChannelCall::threw() {
    return env_ && clearJavaException(env_, name_);
}

}  // namespace bv
