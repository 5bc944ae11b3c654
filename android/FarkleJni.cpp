// libfarkle_jni.so: the game and every JNI entry point an Android activity
// calls. The bridge, lifecycle and social-helper natives come from the
// framework library, linked whole so that none of them is dropped.
