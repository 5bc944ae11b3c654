#pragma once
// The JVM the bridge tests run in: one per process, created before the first
// test with -Xcheck:jni, the host doubles on the class path and
// libfarkle_jni.so loaded through System.load.

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <string>
#include <vector>

namespace jvmtest {

JavaVM* vm();
JNIEnv* env();

// Everything the JVM printed (its vfprintf hook) since the process started.
std::string jvmOutput();
// Lines of jvmOutput() after `offset` that carry a -Xcheck:jni complaint.
std::vector<std::string> jniWarningsSince(size_t offset);

// Whether this JVM's -Xcheck:jni complains about a frame holding more local
// references than planned (JDK 17 does; the check was removed later).
bool checksLocalReferenceCapacity();

// A global reference to a class of the doubles ("com/brisvane/BaseGameActivity").
jclass hostClass(const char* name);
// A new instance (local reference) of a host class with a no-argument constructor.
jobject newHostObject(const char* name);

// Calls a static method; asserts nothing is pending afterwards.
void callStaticVoid(const char* cls, const char* name, const char* signature, ...);
// The same on a class already looked up; `clsName` names it in failures.
void callStaticVoidV(jclass cls, const char* clsName, const char* name, const char* signature,
                     va_list args);

// The calls the doubles recorded since the last drain, one per element.
std::vector<std::u16string> drainCalls();
void resetRecorder();
void setRecorderFlag(const char* field, bool value);
void setThrowOn(const char* method);

// A java.lang.ref.WeakReference to `object` (local reference), and whether its
// object has been collected after asking the JVM for collections.
jobject watch(jobject object);
bool isCollected(jobject weakReference);

// UTF-16 of an ASCII literal.
std::u16string u16(const std::string& ascii);

// Registers the host's two bridge channels as its activity does before the renderer starts:
// the server helper (with its social helper) and the game activity.
void registerServerHelper();
void registerGameActivity();

// Every test starts with the recorder empty and the JVM's output marked, runs in its own local
// frame, and ends without a pending exception and without a -Xcheck:jni complaint.
class JniFrameTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // What the JVM printed so far is not held against the test.
    void acceptOutputSoFar();

  private:
    size_t outputMark_ = 0;
};

// Runs the child-process checks; returns the process exit status.
int runChildMode(const std::string& mode);

}  // namespace jvmtest
