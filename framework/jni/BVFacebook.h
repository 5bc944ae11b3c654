#pragma once

#include <jni.h>

namespace bv {

// The social-sharing bridge: holds the Java social helper registered with the
// server helper. The game does not use it; the helper's callbacks are no-ops.
class BVFacebook {
  public:
    // Takes a global reference to `helper` (may be null).
    BVFacebook(JNIEnv* env, jobject helper);
    BVFacebook(const BVFacebook&) = delete;
    BVFacebook& operator=(const BVFacebook&) = delete;
    // Deletes the global reference when the thread has an environment.
    ~BVFacebook();

    jobject javaHelper() const { return helper_; }

  private:
    jobject helper_ = nullptr;
};

}  // namespace bv
