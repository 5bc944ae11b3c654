// The host bridge over JNI: every call resolves its channel, environment and
// method at the time of the call (ChannelCall) and converts its arguments to
// the JNI types its signature names.
#include <memory>
#include <mutex>

#include "framework/jni/BVFacebook.h"
#include "framework/jni/JniBridge.h"

namespace bv {
namespace {

// Any channel other than Activity falls through to the server helper's, so a new HostChannel value
// would go there silently until it gets its own case.
const JavaChannel& channelOf(HostChannel channel) {
    return channel == HostChannel::Activity ? activityChannel() : serverHelperChannel();
}

// The arguments of one call as JNI values; the Java strings live as long as
// this object. Empty (false) when a string could not be made.
class JniArgs {
  public:
    // Each argument fills the jvalue member its type names. For ("abc", true), values_[0].l holds
    // the new string's reference and values_[1].z holds JNI_TRUE. An empty list gives an empty
    // array and stays true. The types must agree with the call's signature, since nothing here
    // compares the two.
    JniArgs(JNIEnv* env, const HostArgs& args) : values_(args.size()) {
        strings_.reserve(args.size());
        for (size_t i = 0; i < args.size(); ++i) {
            const HostArg& arg = args[i];
            switch (arg.type) {
                case HostArg::Type::String:
                    strings_.emplace_back(env, arg.text);
                    // One failed string spoils the whole set. The loop still runs to its end, so
                    // callers must test the object before passing values() on.
                    if (!strings_.back()) ok_ = false;
                    values_[i].l = strings_.back().get();
                    break;
                case HostArg::Type::Boolean:
                    values_[i].z = arg.flag ? JNI_TRUE : JNI_FALSE;
                    break;
                case HostArg::Type::Long:
                    values_[i].j = static_cast<jlong>(arg.number);
                    break;
                case HostArg::Type::Float:
                    values_[i].f = arg.real;
                    break;
            }
        }
    }
    explicit operator bool() const { return ok_; }
    const jvalue* values() const { return values_.data(); }

  private:
    // Owns the references that values_ only points to, so this object must outlive the Java call
    // that reads values().
    std::vector<JavaString> strings_;
    std::vector<jvalue> values_;
    bool ok_ = true;
};

class JniHostBridge : public HostBridge {
  public:
    void callVoid(HostChannel channel, const char* name, const char* signature,
                  const HostArgs& args) override {
        ChannelCall call(channelOf(channel), name, signature);
        if (!call) return;
        JniArgs values(call.env(), args);
        if (!values) return;
        // The array form of the call is used because the number of arguments is known only at run
        // time. An exception from the method stays pending until `call` is destroyed at the end of
        // this scope, which clears it.
        call.env()->CallVoidMethodA(call.object(), call.method(), values.values());
    }

    bool callBoolean(HostChannel channel, const char* name, const char* signature) override {
        ChannelCall call(channelOf(channel), name, signature);
        if (!call) return false;
        jboolean result = call.env()->CallBooleanMethod(call.object(), call.method());
        // After a throw the returned value means nothing, so the exception is tested before
        // `result` is looked at.
        if (call.threw()) return false;
        return result == JNI_TRUE;
    }

    std::string callString(HostChannel channel, const char* name, const char* signature,
                           const HostArgs& args) override {
        ChannelCall call(channelOf(channel), name, signature);
        if (!call) return std::string();
        JniArgs values(call.env(), args);
        if (!values) return std::string();
        jobject r = call.env()->CallObjectMethodA(call.object(), call.method(), values.values());
        std::string result;
        // The exception has to be cleared before toNativeString makes further JNI calls. A method
        // that threw therefore yields "", the same answer as a missing channel or method.
        if (!call.threw()) result = toNativeString(call.env(), static_cast<jstring>(r));
        if (r) call.env()->DeleteLocalRef(r);
        return result;
    }

    // Works without a registered channel: the class is found by name, so only the thread's
    // environment is needed. A missing environment, class or method, or a throw, gives "".
    std::string callStaticString(const char* className, const char* name,
                                 const char* signature) override {
        JNIEnv* env = getEnv();
        if (!env) return std::string();
        jclass cls = env->FindClass(className);
        if (!cls) {
            // NoClassDefFoundError: the host ships without that class.
            env->ExceptionClear();
            return std::string();
        }
        std::string result;
        jmethodID method = env->GetStaticMethodID(cls, name, signature);
        if (!method) {
            // A failed lookup leaves NoSuchMethodError pending. It is cleared here because
            // DeleteLocalRef below is followed by a return to code that may call Java again.
            env->ExceptionClear();
        } else {
            auto text = static_cast<jstring>(env->CallStaticObjectMethod(cls, method));
            if (!clearJavaException(env, name)) result = toNativeString(env, text);
            if (text) env->DeleteLocalRef(text);
        }
        env->DeleteLocalRef(cls);
        return result;
    }

    // The lock covers only the reading of the pointer. The bridge keeps ownership, and the object
    // lives until the next replaceFacebook, so callers should fetch it anew for each use.
    BVFacebook* facebook() override {
        std::lock_guard<std::mutex> lock(facebookMutex_);
        return facebook_.get();
    }

    // Swaps the pointers under the lock but lets the old object's destructor run after it is
    // released, so that destructor cannot block facebook() or deadlock by calling it.
    void replaceFacebook(std::unique_ptr<BVFacebook> social) {
        std::unique_ptr<BVFacebook> old;
        {
            std::lock_guard<std::mutex> lock(facebookMutex_);
            old = std::move(facebook_);
            facebook_ = std::move(social);
        }
        // `old` goes here, outside the lock.
    }

  private:
    std::mutex facebookMutex_;
    std::unique_ptr<BVFacebook> facebook_;
};

// Built on first use, which C++ makes thread-safe. It returns the concrete type because
// registerServerHelper needs replaceFacebook, which the overrides do not include.
JniHostBridge& bridge() {
    static JniHostBridge instance;
    return instance;
}

}  // namespace

HostBridge& jniHostBridge() {
    return bridge();
}

void registerServerHelper(JNIEnv* env, jclass cls, jobject helper, jobject socialHelper) {
    serverHelperChannel().set(env, cls, helper);
    // The new social bridge is fully constructed before the swap, so facebook() keeps returning
    // the earlier one until then.
    bridge().replaceFacebook(std::make_unique<BVFacebook>(env, socialHelper));
}

}  // namespace bv
