/*
 * Owns a JNI global reference to the helper from construction to destruction, or nothing when the
 * environment or helper is null.
 */
#include "framework/jni/BVFacebook.h"

#include "framework/jni/JniBridge.h"

namespace bv {

BVFacebook::BVFacebook(JNIEnv* env, jobject helper) {
    if (env && helper) helper_ = env->NewGlobalRef(helper);
}

BVFacebook::~BVFacebook() {
    if (!helper_) return;
    if (JNIEnv* env = getEnv()) env->DeleteGlobalRef(helper_);
}

}  // namespace bv
