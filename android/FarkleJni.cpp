// libfarkle_jni.so: the game and every JNI entry point an Android activity
// calls. The bridge, lifecycle and social-helper natives come from the
// framework's JNI library, linked whole so that none of them is dropped; the
// renderer natives are in GfxRendererNatives.cpp and run the application the
// game registers with gfx::android::setApplicationFactory (ApplicationFactory.h).
