/*
 * Starts a Java VM inside the test process and supplies the JNI tests with lookups, static calls,
 * access to the Java recorder and the VM's captured output. main() either runs a child mode or
 * lets a gtest environment call startJvm() before the first test; both paths fill gVm and gEnv,
 * which the JNI helpers use without checking. The VM prints through captureOutput() into gOutput,
 * where JniFrameTest marks a position before a test and searches the text behind it afterwards.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <string>

#include "JvmSupport.h"

#ifndef FARKLE_TEST_HOST_CLASSES
#error "FARKLE_TEST_HOST_CLASSES must name the compiled host doubles"
#endif

namespace jvmtest {
namespace {

JavaVM* gVm = nullptr;
// Belongs to the thread that created the VM. JNI does not allow its use on another thread, so
// helpers that go through it must run on that one.
JNIEnv* gEnv = nullptr;
// The VM can print from its own threads while a test reads gOutput.
std::mutex gOutputMutex;
std::string gOutput;

// The VM calls this in place of vfprintf. Formatting uses up a va_list, so the buffer is filled
// from a copy and the original is left for the real output at the end.
jint JNICALL captureOutput(FILE* stream, const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    char buffer[4096];
    int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (n > 0) {
        std::lock_guard<std::mutex> lock(gOutputMutex);
        // vsnprintf returns the length the full text would have had. With 5000 characters only
        // 4095 fit before the terminator, so that many are appended; the stream still receives
        // everything.
        gOutput.append(buffer, static_cast<size_t>(n) < sizeof buffer ? n : sizeof buffer - 1);
    }
    return std::vfprintf(stream ? stream : stderr, format, args);
}

// A call into the doubles that throws means the harness itself is broken.
void abortOnException() {
    if (!gEnv->ExceptionCheck()) return;
    gEnv->ExceptionDescribe();
    std::abort();
}

// Starts the JVM with `classPath` and loads the library under test into it.
bool startJvm(const std::string& classPath) {
    std::string classPathOption = "-Djava.class.path=" + classPath;
    // The array points into classPathOption, which therefore has to stay alive until the VM has
    // been created. The last entry passes the output hook as a function pointer.
    JavaVMOption options[] = {
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>(classPathOption.c_str()), nullptr},
        {const_cast<char*>("-Xmx64m"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("-XX:-UsePerfData"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureOutput)},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_10;
    args.nOptions = sizeof options / sizeof options[0];
    args.options = options;
    // An option the VM does not know makes the start fail, so the tests cannot run unnoticed
    // without one of them.
    args.ignoreUnrecognized = JNI_FALSE;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&gVm, &env, &args) != JNI_OK) return false;
    gEnv = static_cast<JNIEnv*>(env);

    // The load is made from a Java class because System.load ties a library to the class loader of
    // its caller, and native methods are looked up through that loader.
    jclass loader = gEnv->FindClass("com/brisvane/testing/NativeLoader");
    if (!loader) return false;
    jmethodID load = gEnv->GetStaticMethodID(loader, "load", "(Ljava/lang/String;)V");
    jstring path = gEnv->NewStringUTF(FARKLE_JNI_LIBRARY);
    gEnv->CallStaticVoidMethod(loader, load, path);
    if (gEnv->ExceptionCheck()) {
        gEnv->ExceptionDescribe();
        return false;
    }
    gEnv->DeleteLocalRef(path);
    gEnv->DeleteLocalRef(loader);
    return true;
}

// gtest runs this once before the first test. A fatal failure here keeps the tests from running
// against a missing VM.
class JvmEnvironment : public testing::Environment {
  public:
    void SetUp() override {
        ASSERT_TRUE(
            startJvm(std::string(FARKLE_TEST_HOST_CLASSES) + ":" + FARKLE_TEST_SERVERLIB_CLASSES))
            << "the JVM or libfarkle_jni.so could not be started";
    }
};

}  // namespace

JavaVM* vm() {
    return gVm;
}
JNIEnv* env() {
    return gEnv;
}

std::string jvmOutput() {
    std::lock_guard<std::mutex> lock(gOutputMutex);
    return gOutput;
}

// The offset is an earlier size of the output and stays valid because gOutput only grows. An
// offset at or past the end gives an empty list.
std::vector<std::string> jniWarningsSince(size_t offset) {
    std::string text = jvmOutput();
    std::vector<std::string> warnings;
    if (offset >= text.size()) return warnings;
    std::istringstream lines(text.substr(offset));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find("WARNING") != std::string::npos || line.find("FATAL") != std::string::npos)
            warnings.push_back(line);
    }
    return warnings;
}

bool checksLocalReferenceCapacity() {
    // GetVersion() carries the major version in the upper 16 bits, and 0x15 is 21. JDK 17 reports
    // 0x00110000, which is smaller, so the answer is true.
    constexpr jint kJni21 = 0x00150000;
    return gEnv->GetVersion() < kJni21;
}

// The class is turned into a global reference so that it outlives the local frame of the test that
// asked for it. The caller owns that reference.
jclass hostClass(const char* name) {
    jclass local = gEnv->FindClass(name);
    abortOnException();
    auto global = static_cast<jclass>(gEnv->NewGlobalRef(local));
    gEnv->DeleteLocalRef(local);
    return global;
}

jobject newHostObject(const char* name) {
    jclass cls = gEnv->FindClass(name);
    jmethodID init = gEnv->GetMethodID(cls, "<init>", "()V");
    jobject object = gEnv->NewObject(cls, init);
    abortOnException();
    gEnv->DeleteLocalRef(cls);
    return object;
}

namespace {

// The doubles' recorder class, looked up once (a global reference).
jclass recorder() {
    // The first use can fall inside a test's local frame, and a local reference kept here would
    // die when that frame is popped.
    static jclass cls = hostClass("com/brisvane/testing/Recorder");
    return cls;
}

}  // namespace

// A failed assertion returns from this function only, so the caller goes on and can clean up. An
// exception is reported as a test failure; ExceptionDescribe() also clears it, which makes further
// JNI calls legal.
void callStaticVoidV(jclass cls, const char* clsName, const char* name, const char* signature,
                     va_list args) {
    jmethodID method = gEnv->GetStaticMethodID(cls, name, signature);
    ASSERT_NE(method, nullptr) << name << signature;
    gEnv->CallStaticVoidMethodV(cls, method, args);
    if (gEnv->ExceptionCheck()) {
        gEnv->ExceptionDescribe();
        ADD_FAILURE() << clsName << "." << name << " threw";
    }
}

void callStaticVoid(const char* clsName, const char* name, const char* signature, ...) {
    jclass cls = gEnv->FindClass(clsName);
    ASSERT_NE(cls, nullptr) << clsName;
    va_list args;
    va_start(args, signature);
    callStaticVoidV(cls, clsName, name, signature, args);
    va_end(args);
    gEnv->DeleteLocalRef(cls);
}

void registerServerHelper() {
    jobject helper = newHostObject("com/brisvane/gfx2d/BaseGfxActivity");
    jobject social = newHostObject("com/brisvane/gfx2d/FacebookHelper");
    callStaticVoid("com/brisvane/gfx2d/BaseGfxActivity", "initServerHelper",
                   "(Ljava/lang/Object;Ljava/lang/Object;)V", helper, social);
    gEnv->DeleteLocalRef(social);
    gEnv->DeleteLocalRef(helper);
}

void registerGameActivity() {
    jobject activity = newHostObject("com/brisvane/BaseGameActivity");
    callStaticVoid("com/brisvane/BaseGameActivity", "nativeInit", "(Ljava/lang/Object;)V",
                   activity);
    gEnv->DeleteLocalRef(activity);
}

// The mark is set first, so that complaints caused by the frame and the recorder reset count
// against the test too.
void JniFrameTest::SetUp() {
    ASSERT_NE(gEnv, nullptr);
    acceptOutputSoFar();
    ASSERT_EQ(gEnv->PushLocalFrame(16), 0);
    resetRecorder();
}

// The output is searched last, after the frame is popped, so a complaint about the pop is still
// caught. A pending exception is recorded before ExceptionDescribe() clears it.
void JniFrameTest::TearDown() {
    EXPECT_FALSE(gEnv->ExceptionCheck());
    if (gEnv->ExceptionCheck()) gEnv->ExceptionDescribe();
    gEnv->PopLocalFrame(nullptr);
    for (const std::string& w : jniWarningsSince(outputMark_)) ADD_FAILURE() << "JVM: " << w;
}

void JniFrameTest::acceptOutputSoFar() {
    outputMark_ = jvmOutput().size();
}

// The recorder returns its calls as one string with a newline between them. It is copied as UTF-16
// units, so unpaired surrogates and NULs arrive unchanged.
std::vector<std::u16string> drainCalls() {
    jmethodID drain = gEnv->GetStaticMethodID(recorder(), "drain", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(gEnv->CallStaticObjectMethod(recorder(), drain));
    abortOnException();
    jsize length = gEnv->GetStringLength(text);
    std::u16string all(static_cast<size_t>(length), u'\0');
    gEnv->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(&all[0]));
    gEnv->DeleteLocalRef(text);
    std::vector<std::u16string> calls;
    // Without this check the loop would turn an empty string into one empty call.
    if (all.empty()) return calls;
    size_t start = 0;
    for (;;) {
        size_t end = all.find(u'\n', start);
        // With "a\nb" the first pass takes "a" and the second finds no newline and takes the rest,
        // "b".
        calls.push_back(all.substr(start, end == std::u16string::npos ? end : end - start));
        if (end == std::u16string::npos) break;
        start = end + 1;
    }
    return calls;
}

void resetRecorder() {
    callStaticVoid("com/brisvane/testing/Recorder", "reset", "()V");
}

void setRecorderFlag(const char* field, bool value) {
    jfieldID id = gEnv->GetStaticFieldID(recorder(), field, "Z");
    gEnv->SetStaticBooleanField(recorder(), id, value ? JNI_TRUE : JNI_FALSE);
}

void setThrowOn(const char* method) {
    jfieldID id = gEnv->GetStaticFieldID(recorder(), "throwOn", "Ljava/lang/String;");
    jstring name = gEnv->NewStringUTF(method);
    gEnv->SetStaticObjectField(recorder(), id, name);
    gEnv->DeleteLocalRef(name);
}

// The result does not keep the object alive. Other references have to be dropped before
// isCollected() can become true.
jobject watch(jobject object) {
    jmethodID method = gEnv->GetStaticMethodID(recorder(), "watch",
                                               "(Ljava/lang/Object;)Ljava/lang/ref/WeakReference;");
    jobject ref = gEnv->CallStaticObjectMethod(recorder(), method, object);
    abortOnException();
    return ref;
}

bool isCollected(jobject weakReference) {
    jmethodID method =
        gEnv->GetStaticMethodID(recorder(), "isCollected", "(Ljava/lang/ref/WeakReference;)Z");
    jboolean collected = gEnv->CallStaticBooleanMethod(recorder(), method, weakReference);
    abortOnException();
    return collected == JNI_TRUE;
}

// Each char is widened on its own, which is right for ASCII only; a multi-byte character would
// become several wrong units.
std::u16string u16(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

}  // namespace jvmtest

int main(int argc, char** argv) {
    // A child started by a test: its own JVM with a different class path.
    if (argc == 3 && std::string(argv[1]) == "--child") {
        // The exit status tells the parent what happened: 3 for a VM that did not start, 4 for an
        // unknown mode, otherwise the result of the checks. gtest is not initialised on this path.
        const std::string mode = argv[2];
        if (mode == "without-server-lib") {
            // Unlike JvmEnvironment, this leaves FARKLE_TEST_SERVERLIB_CLASSES off the class path.
            if (!jvmtest::startJvm(FARKLE_TEST_HOST_CLASSES)) return 3;
        } else {
            return 4;
        }
        return jvmtest::runChildMode(mode);
    }
    testing::InitGoogleTest(&argc, argv);
    // gtest takes ownership of the environment and deletes it.
    testing::AddGlobalTestEnvironment(new jvmtest::JvmEnvironment);
    return RUN_ALL_TESTS();
}
