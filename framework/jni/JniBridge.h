#pragma once

#include <jni.h>

#include <mutex>
#include <string>

#include "framework/HostBridge.h"

namespace bv {

// The process's Java virtual machine, kept from the library's load for every
// later call into Java. Safe to read from any thread.
void setJavaVM(JavaVM* vm);
JavaVM* javaVM();

// The calling thread's JNI environment (JNI 1.6); nullptr when there is no
// virtual machine or the thread is not attached to it.
JNIEnv* getEnv();

// When a Java exception is pending: logs it with `context` (the Java method
// being called), clears it and returns true. Every call into Java ends with
// this, so a throwing Java method never leaves an exception pending on the
// native side, where it would make the next JNI call undefined and be rethrown
// into the calling Java frame.
bool clearJavaException(JNIEnv* env, const char* context);

// A Java string made from game text (see JavaText.h for the conversion), as a
// local reference deleted with this object. Empty (false) when the virtual
// machine could not allocate it; the failure is logged and cleared.
class JavaString {
  public:
    JavaString(JNIEnv* env, const std::string& utf8);
    JavaString(JavaString&& other) noexcept;
    JavaString(const JavaString&) = delete;
    JavaString& operator=(const JavaString&) = delete;
    JavaString& operator=(JavaString&&) = delete;
    ~JavaString();

    jstring get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

  private:
    JNIEnv* env_;
    jstring ref_;
};

// The characters of a Java string as UTF-8; "" for null.
std::string toNativeString(JNIEnv* env, jstring text);

// One registered channel: a Java class on which methods are looked up and the
// object they are invoked on, both held as global references. Registration
// may come from the activity's thread while the main thread calls through the
// channel: each call works on local references taken under a short lock, so a
// replacement never frees references a call is still using.
class JavaChannel {
  public:
    // Replaces the stored references (deleting the previous global ones).
    // A null class or object leaves the channel empty.
    void set(JNIEnv* env, jclass cls, jobject object);

    // The references for one call on the calling thread's environment, or
    // false when the channel is empty or the thread has no environment.
    bool acquire(JNIEnv** env, jclass* cls, jobject* object) const;

  private:
    mutable std::mutex mutex_;
    jclass class_ = nullptr;
    jobject object_ = nullptr;
};

// The two channels: the server helper's (registered by initServerHelper) and
// the game activity's (registered by nativeInit).
JavaChannel& serverHelperChannel();
JavaChannel& activityChannel();

// One outgoing call of an instance method: resolves the channel, the
// environment and the method (by name and signature, every time). False when
// any of them is missing; the call then does nothing. On destruction clears
// (and logs) any exception the call left and deletes the local references.
class ChannelCall {
  public:
    ChannelCall(const JavaChannel& channel, const char* name, const char* signature);
    ChannelCall(const ChannelCall&) = delete;
    ChannelCall& operator=(const ChannelCall&) = delete;
    ~ChannelCall();

    explicit operator bool() const { return method_ != nullptr; }
    JNIEnv* env() const { return env_; }
    jobject object() const { return object_; }
    jmethodID method() const { return method_; }
    // After the invocation: true when the method threw (logged and cleared).
    bool threw();

  private:
    const char* name_;
    JNIEnv* env_ = nullptr;
    jclass class_ = nullptr;
    jobject object_ = nullptr;
    jmethodID method_ = nullptr;
};

// The host bridge (HostBridge.h) over the two channels; JNI_OnLoad installs it.
HostBridge& jniHostBridge();

// The initServerHelper registration: stores `cls` and `helper` as the
// server-helper channel and builds the social bridge from `socialHelper`,
// replacing any earlier registration (and destroying its social bridge).
void registerServerHelper(JNIEnv* env, jclass cls, jobject helper, jobject socialHelper);

}  // namespace bv
