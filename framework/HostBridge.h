#pragma once
// The seam between the framework's calls into the hosting activity's Java code
// and whatever carries them.
//
// BVServerHelper, callActivityVoidMethod and the advertising facade say which
// Java method they want (name and JNI signature) on which registered channel;
// the installed bridge makes the call. The default bridge does nothing and
// answers false or "" (a program without a Java host, such as the desktop
// game); libfarkle_jni.so installs one that calls through JNI when the virtual
// machine loads it; tests may install a recording one.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bv {

class BVFacebook;

// The two channels the host registers: the server helper (initServerHelper)
// and the game activity (nativeInit).
enum class HostChannel { ServerHelper, Activity };

// One argument of a call, as the Java type its signature names.
struct HostArg {
    enum class Type { String, Boolean, Long, Float };

    HostArg(std::string value) : type(Type::String), text(std::move(value)) {}
    HostArg(const char* value) : type(Type::String), text(value ? value : "") {}
    HostArg(bool value) : type(Type::Boolean), flag(value) {}
    HostArg(int64_t value) : type(Type::Long), number(value) {}
    HostArg(float value) : type(Type::Float), real(value) {}

    Type type;
    std::string text;
    bool flag = false;
    int64_t number = 0;
    float real = 0;
};

using HostArgs = std::vector<HostArg>;

// Every call looks its method up by name and signature at the time of the
// call and does nothing (returning false or "") when the channel is not
// registered, the calling thread cannot reach the host, the method is missing
// or it throws. Calls come from whichever thread the caller runs on.
class HostBridge {
  public:
    virtual ~HostBridge() = default;

    virtual void callVoid(HostChannel channel, const char* name, const char* signature,
                          const HostArgs& args) {}
    virtual bool callBoolean(HostChannel channel, const char* name, const char* signature) {
        return false;
    }
    virtual std::string callString(HostChannel channel, const char* name, const char* signature,
                                   const HostArgs& args) {
        return std::string();
    }
    // A static method of the class `className` ("com/brisvane/libserver/BVServerLib"),
    // found by name at each call.
    virtual std::string callStaticString(const char* className, const char* name,
                                         const char* signature) {
        return std::string();
    }
    // Whether a call of `name` on `channel` does something for the player, so that a button
    // that would make it can be shown. Yes unless a bridge knows better: on the Java host the
    // host decides what its methods do.
    virtual bool provides(HostChannel channel, const char* name) { return true; }
    // The social bridge of the latest server-helper registration, or nullptr.
    virtual BVFacebook* facebook() { return nullptr; }
};

// The installed bridge (the do-nothing one unless another is installed).
HostBridge& hostBridge();
// Installs `bridge` (not owned; must outlive its use); nullptr restores the default.
void setHostBridge(HostBridge* bridge);

// Calls on the game-activity channel.
void callActivityVoidMethod(const std::string& name);
void callActivityVoidMethod(const std::string& name, const std::string& text);
// Keeps a string literal from choosing the bool overload.
void callActivityVoidMethod(const std::string& name, const char* text);
void callActivityVoidMethod(const std::string& name, bool flag);
bool callActivityBooleanMethod(const std::string& name);

}  // namespace bv
