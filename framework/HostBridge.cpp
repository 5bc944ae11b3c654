/*
 * Routes host calls to whichever bridge is installed at that moment, falling back to a do-nothing
 * one, and wraps the activity calls with their JNI signatures.
 */
#include "framework/HostBridge.h"

#include <atomic>

namespace bv {
namespace {

std::atomic<HostBridge*> installed{nullptr};

HostBridge& defaultBridge() {
    static HostBridge bridge;
    return bridge;
}

}  // namespace

HostBridge& hostBridge() {
    HostBridge* bridge = installed.load();
    return bridge ? *bridge : defaultBridge();
}

void setHostBridge(HostBridge* bridge) {
    // The swap is atomic but does not wait: a call that already fetched the old bridge goes on
    // using it, so that bridge must outlive such calls.
    installed.store(bridge);
}

void callActivityVoidMethod(const std::string& name) {
    hostBridge().callVoid(HostChannel::Activity, name.c_str(), "()V", {});
}

void callActivityVoidMethod(const std::string& name, const std::string& text) {
    hostBridge().callVoid(HostChannel::Activity, name.c_str(), "(Ljava/lang/String;)V", {text});
}

void callActivityVoidMethod(const std::string& name, const char* text) {
    callActivityVoidMethod(name, std::string(text ? text : ""));
}

void callActivityVoidMethod(const std::string& name, bool flag) {
    // The argument's type has to agree with the signature, here Z for a boolean.
    hostBridge().callVoid(HostChannel::Activity, name.c_str(), "(Z)V", {flag});
}

bool callActivityBooleanMethod(const std::string& name) {
    return hostBridge().callBoolean(HostChannel::Activity, name.c_str(), "()Z");
}

}  // namespace bv
