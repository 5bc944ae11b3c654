// The Java bridge, the activity channel and the JNI exports, exercised from a
// real JVM over the host doubles in tests/jvm.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "JvmSupport.h"
#include "framework/BVServerHelper.h"
#include "framework/HostBridge.h"
#include "framework/HostSpeech.h"
#include "framework/PlayServices.h"
#include "framework/PlayServicesImpl.h"
#include "framework/jni/BVFacebook.h"
#include "framework/jni/GamesSdk.h"
#include "framework/jni/JniBridge.h"
#include "gfx/Log.h"
#include "gfx/Speech.h"

// The tests call these exports directly as C++ functions, so they are declared by hand. With C
// linkage the linker matches the name alone: a parameter list that drifts from the definition
// still links and then passes wrong arguments. Here the last two arguments are the helper object
// and the social helper, which facebook()->javaHelper() gives back.
extern "C" JNIEXPORT void JNICALL Java_com_brisvane_gfx2d_BaseGfxActivity_initServerHelper(JNIEnv*,
                                                                                           jclass,
                                                                                           jobject,
                                                                                           jobject);
extern "C" JNIEXPORT void JNICALL Java_com_brisvane_BaseGameActivity_nativeInit(JNIEnv*, jclass,
                                                                                jobject);

// The JVM calls this itself when it loads the library; the declaration lets a test call it once
// more and look at the version it returns.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*);

// POSIX leaves it to the program to declare this. It is handed to posix_spawn so that the child
// process gets the same environment.
extern char** environ;

namespace {

using bv::BVServerHelper;
using jvmtest::drainCalls;
using jvmtest::env;
using jvmtest::u16;

// Java strings are compared as UTF-16, so expected calls written as plain literals are widened
// here. The result is compared as a whole vector: order and number of calls count, not just their
// presence.
std::vector<std::u16string> calls(std::initializer_list<const char*> ascii) {
    std::vector<std::u16string> out;
    for (const char* c : ascii) out.push_back(u16(c));
    return out;
}

// The frame checks of every JVM test, with the log captured.
class JvmTest : public jvmtest::JniFrameTest {
  protected:
    // A fatal failure in the base SetUp only returns from that function, so it has to be asked for
    // here before going on.
    void SetUp() override {
        JniFrameTest::SetUp();
        if (HasFatalFailure()) return;
        // The sink captures this fixture, so it must be taken out again before the fixture is
        // destroyed. The lock is there because a line may be logged from a thread other than the
        // test's own.
        previousSink_ = gfx::setLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(logMutex_);
            log_.push_back(line);
        });
    }
    // The old sink goes back first, so nothing logged during the base TearDown reaches this
    // fixture's log_.
    void TearDown() override {
        gfx::setLogSink(previousSink_);
        JniFrameTest::TearDown();
    }

    // Empties both channels, as before any registration.
    void unregister() {
        // These are plain C++ calls that do not pass through the JVM, which is why a null class
        // can be given. Null objects clear a channel; afterwards its operations return false or an
        // empty string and call nothing.
        Java_com_brisvane_gfx2d_BaseGfxActivity_initServerHelper(env(), nullptr, nullptr, nullptr);
        Java_com_brisvane_BaseGameActivity_nativeInit(env(), nullptr, nullptr);
    }

    // Returns a copy made under the lock, so callers can walk the lines while others are still
    // being logged.
    std::vector<std::string> log() {
        std::lock_guard<std::mutex> lock(logMutex_);
        return log_;
    }
    // Looks for the text anywhere in a line, over everything logged since SetUp. A test that needs
    // to tell an earlier line from a later one cannot do so with this.
    bool logged(const std::string& part) {
        for (const std::string& line : log())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

  private:
    gfx::LogSink previousSink_;
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

// One row of the table: a label for failure messages, the operation, and the recorder's text for
// each call it should make, in order. The text shows argument types too: strings in quotes, longs
// with an L, floats with an f. An empty list means that Java must not be called at all.
struct OperationCase {
    const char* what;
    std::function<void()> run;
    std::vector<const char*> expected;
};

// Every server-helper operation without a result, with the calls it makes.
const std::vector<OperationCase>& voidOperations() {
    // Built on first use and shared by all tests, so a row must not depend on which rows ran
    // before it. The number rows pin down conversions: score 0x80000000 must arrive as
    // 2147483648L, widened without a sign, while subscription ids stop at the 32-bit limits,
    // "99999999999" becoming 2147483647L and "abc" becoming 0L.
    static const std::vector<OperationCase> cases = {
        {"showShelf", [] { BVServerHelper::showShelf(); }, {"showShelf()"}},
        {"hideShelf", [] { BVServerHelper::hideShelf(); }, {"hideShelf()"}},
        {"closeShelf", [] { BVServerHelper::closeShelf(); }, {"closeShelf()"}},
        {"menu opened", [] { BVServerHelper::setMenuSceneOpened(true); }, {"setMenuOpened()"}},
        {"menu closed", [] { BVServerHelper::setMenuSceneOpened(false); }, {"setMenuClosed()"}},
        {"shelf on start",
         [] { BVServerHelper::setShelfOpenOnStart(true); },
         {"isShelfOpenOnStartTrue()"}},
        {"no shelf on start",
         [] { BVServerHelper::setShelfOpenOnStart(false); },
         {"isShelfOpenOnStartFalse()"}},
        {"more games", [] { BVServerHelper::openMoreGames(); }, {"openPlayStore()"}},
        {"feedback", [] { BVServerHelper::openFeedBackDialog(); }, {"openFeedBackDialog()"}},
        {"exit", [] { BVServerHelper::exitGame(); }, {"exitGame()"}},
        {"leaderboard 0", [] { BVServerHelper::showLeaderboard(0); }, {"showLeaderboardSum()"}},
        {"leaderboard 1", [] { BVServerHelper::showLeaderboard(1); }, {"showLeaderboardTop()"}},
        {"leaderboard 2", [] { BVServerHelper::showLeaderboard(2); }, {"showLeaderboardLast()"}},
        {"leaderboard 3", [] { BVServerHelper::showLeaderboard(3); }, {}},
        {"leaderboard -1", [] { BVServerHelper::showLeaderboard(-1); }, {}},
        {"score", [] { BVServerHelper::sendScore("best", 1500); }, {"sendScore(\"best\", 1500L)"}},
        {"score, top bit set",
         [] { BVServerHelper::sendScore("s", 0x80000000u); },
         {"sendScore(\"s\", 2147483648L)"}},
        {"score, all bits set",
         [] { BVServerHelper::sendScore("s", 0xFFFFFFFFu); },
         {"sendScore(\"s\", 4294967295L)"}},
        {"multitouch",
         [] { BVServerHelper::setMultitouchEnabled(true); },
         {"setMultitouchEnabled(true)"}},
        {"no multitouch",
         [] { BVServerHelper::setMultitouchEnabled(false); },
         {"setMultitouchEnabled(false)"}},
        {"toast", [] { BVServerHelper::toast("Saved"); }, {"toast(\"Saved\")"}},
        {"speak",
         [] {
             // Both values of the flag are sent, so a bridge that passed a constant would fail on
             // one of the two calls.
             BVServerHelper::speak("Play, button", true);
             BVServerHelper::speak("Round 1", false);
         },
         {"speak(\"Play, button\", true)", "speak(\"Round 1\", false)"}},
        // The game's speech channel through the host's backend: a line said interrupts, a
        // queued one waits, as the channel was asked.
        {"speech through the host",
         [] {
             // The row opens and shuts down its own speech channel because everyOperation() runs
             // it as well: repeatedly, before registration, and on a thread without a JNI
             // environment.
             gfx::Speech::useBackend(bv::openHostSpeech());
             gfx::Speech::instance().setEnabled(true);
             gfx::Speech::instance().say("Play, button");
             gfx::Speech::instance().queue("Round 1, Ann's turn");
             // This line interrupts the queued one, yet all three calls are expected in Java: the
             // native side drops nothing and leaves the interrupting to the host.
             gfx::Speech::instance().say("Rolled 1 5");
             gfx::Speech::shutdown();
         },
         {"speak(\"Play, button\", true)", "speak(\"Round 1, Ann's turn\", false)",
          "speak(\"Rolled 1 5\", true)"}},
        {"share",
         [] { BVServerHelper::shareImage("a.png", "Title", "Text"); },
         {"shareImage(\"a.png\", \"Title\", \"Text\")"}},
        {"copy",
         [] { BVServerHelper::copyFileToStorage("from", "to"); },
         {"copyFileToStorage(\"from\", \"to\")"}},
        {"details",
         [] { BVServerHelper::openApplicationDetails("pkg", "name"); },
         {"openApplicationDetails(\"pkg\", \"name\")"}},
        {"url",
         [] { BVServerHelper::openUrl("https://example.org/"); },
         {"openUrl(\"https://example.org/\")"}},
        {"subscribe digits then letters",
         [] { BVServerHelper::subscribeForNotifications("123abc"); },
         {"subscribeForNotifications(123L)"}},
        {"subscribe negative",
         [] { BVServerHelper::subscribeForNotifications("-42"); },
         {"subscribeForNotifications(-42L)"}},
        {"subscribe no digits",
         [] { BVServerHelper::subscribeForNotifications("abc"); },
         {"subscribeForNotifications(0L)"}},
        {"subscribe past 32 bits",
         [] { BVServerHelper::subscribeForNotifications("99999999999"); },
         {"subscribeForNotifications(2147483647L)"}},
        {"subscribe below 32 bits",
         [] { BVServerHelper::subscribeForNotifications("-99999999999"); },
         {"subscribeForNotifications(-2147483648L)"}},
        {"admob show", [] { BVServerHelper::showAdMobBanner(); }, {"showAdMobBanner()"}},
        {"admob hide", [] { BVServerHelper::hideAdMobBanner(); }, {"hideAdMobBanner()"}},
        {"admob reload", [] { BVServerHelper::reloadAdMobBanner(); }, {"reloadAdMobBanner()"}},
        {"interstitial load",
         [] { BVServerHelper::loadInterstitialAd(); },
         {"loadInterstitialAd()"}},
        {"interstitial show",
         [] { BVServerHelper::showInterstitialAd(); },
         {"showInterstitialAdIfReady()"}},
        {"vundle", [] { BVServerHelper::showVundleAds(); }, {"showVundlePubAds()"}},
        {"sms",
         [] { BVServerHelper::openSMSApp("Play with me"); },
         {"openSMSApp(\"\", \"Play with me\")"}},
        {"email of two",
         [] { BVServerHelper::openEmailApp("a", "b"); },
         {"openEmailApp(\"a\", \"b\", \"\")"}},
        {"email of three",
         [] { BVServerHelper::openEmailApp("to", "subject", "body"); },
         {"openEmailApp(\"to\", \"subject\", \"body\")"}},
        {"music volume",
         [] { BVServerHelper::setAdditionalBackgroundMusicVolume(0.25f); },
         {"setAdditionalBackgroundMusicVolume(0.25f)"}},
        {"music play",
         [] { BVServerHelper::playAdditionalBackgroundMusic("bg.mp3", true); },
         {"playAdditionalBackgroundMusic(\"bg.mp3\", true)"}},
        {"music stop",
         [] { BVServerHelper::stopAdditionalBackgroundMusic(); },
         {"stopAdditionalBackgroundMusic()"}},
        {"music pause",
         [] { BVServerHelper::pauseAdditionalBackgroundMusic(); },
         {"pauseAdditionalBackgroundMusic()"}},
        {"music resume",
         [] { BVServerHelper::resumeAdditionalBackgroundMusic(); },
         {"resumeAdditionalBackgroundMusic()"}},
        {"rate dialog", [] { BVServerHelper::openRateDialog("a", "b", "c", true); }, {}},
        {"itunes", [] { BVServerHelper::openiTunesPage("x"); }, {}},
    };
    return cases;
}

// Every operation of both channels, for the tests that run them all: those
// with a result, the game-activity calls, then every one without a result.
std::vector<std::function<void()>> everyOperation() {
    // Results are thrown away here. Callers of this list look only at side effects: recorded
    // calls, pending exceptions and leaked references.
    std::vector<std::function<void()>> all = {
        [] { BVServerHelper::isAdditionalBackgroundMusicPlaying(); },
        [] { BVServerHelper::getAppVesion(); },
        [] { BVServerHelper::getDeviceName(); },
        [] { BVServerHelper::getOSVersion(); },
        [] { BVServerHelper::getLanguage(); },
        [] { BVServerHelper::getDeviceId(); },
        [] { bv::callActivityVoidMethod("showAmazonBannerFullscreen"); },
        [] { bv::callActivityVoidMethod("testKey", "k"); },
        [] { bv::callActivityVoidMethod("setAmazonBannerVisible", true); },
        [] { bv::PlayServices::instance()->isAvailable(); },
    };
    for (const OperationCase& c : voidOperations()) all.push_back(c.run);
    return all;
}

// -- the harness itself

TEST_F(JvmTest, HarnessSeesCheckJniComplaints) {
    // A frame that leaks local references and a JNI call made with an
    // exception pending: both must show up in the captured output, or the
    // no-warning checks of the other tests would prove nothing.
    const size_t mark = jvmtest::jvmOutput().size();
    // Asks for room for four local references; the hundred strings created next, none of them
    // deleted, go far past that.
    ASSERT_EQ(env()->PushLocalFrame(4), 0);
    for (int i = 0; i < 100; ++i) env()->NewStringUTF("leak");
    // A failed FindClass returns null and leaves the exception pending, which sets up the
    // forbidden call two lines below.
    jclass missing = env()->FindClass("com/brisvane/NoSuchClass");
    EXPECT_EQ(missing, nullptr);
    env()->GetVersion();  // with NoClassDefFoundError pending
    // Cleared before the test goes on, since few JNI functions may be called with an exception
    // pending.
    env()->ExceptionClear();
    env()->PopLocalFrame(nullptr);
    const std::vector<std::string> warnings = jvmtest::jniWarningsSince(mark);
    bool refs = false, pending = false;
    // The matching relies on the JVM's wording of its warnings, so a JVM that phrases them
    // differently fails here instead of letting the other tests pass without checking anything.
    for (const std::string& w : warnings) {
        refs = refs || w.find("local refs") != std::string::npos;
        pending = pending || w.find("exception") != std::string::npos;
    }
    // Not every JVM reports an exceeded capacity. CallsLeaveNoLocalReferencesBehind asks the same
    // question and skips itself, so the two stay in step.
    if (jvmtest::checksLocalReferenceCapacity()) {
        EXPECT_TRUE(refs) << jvmtest::jvmOutput().substr(mark);
    }
    EXPECT_TRUE(pending) << jvmtest::jvmOutput().substr(mark);
    // Without this the fixture's own no-warning check would hold the complaints against this test.
    acceptOutputSoFar();  // provoked on purpose
}

// -- exports

TEST_F(JvmTest, OnLoadKeepsTheVirtualMachine) {
    EXPECT_EQ(bv::javaVM(), jvmtest::vm());
    // A JNIEnv belongs to one thread. The two agree because the test body runs on the thread that
    // env() serves.
    EXPECT_EQ(bv::getEnv(), env());
    // The value is JNI version 1.4, with the major number in the upper 16 bits and the minor in
    // the lower. A JVM refuses to load a library that returns a version it does not know.
    EXPECT_EQ(JNI_OnLoad(jvmtest::vm(), nullptr), 0x00010004);
}

// Goes through the Java class instead of calling the export, so the JVM has to find the native
// function by its mangled name. A misspelt export would link without complaint and fail only here.
TEST_F(JvmTest, NativePlatformAnswersGooglePlay) {
    jclass cls = env()->FindClass("com/brisvane/BaseGameActivity");
    jmethodID platform = env()->GetStaticMethodID(cls, "nativePlatform", "()Ljava/lang/String;");
    auto answer = static_cast<jstring>(env()->CallStaticObjectMethod(cls, platform));
    // Fatal on purpose: with an exception pending, the string conversion below must not make
    // further JNI calls.
    ASSERT_FALSE(env()->ExceptionCheck());
    EXPECT_EQ(bv::toNativeString(env(), answer), "GOOGLE_PLAY");
    env()->DeleteLocalRef(answer);
    env()->DeleteLocalRef(cls);
}

TEST_F(JvmTest, SocialHelperNativesAreFoundAndDoNothing) {
    // If an export is missing, the JVM throws UnsatisfiedLinkError at the call, so merely calling
    // each of them checks its name and signature.
    for (const char* name : {"notifySessionChange", "notifyMe", "notifyFriend", "notifyLike",
                             "notifyIsLikeExists", "notifyPublishImage"}) {
        jvmtest::callStaticVoid("com/brisvane/gfx2d/FacebookHelper", name, "()V");
    }
    EXPECT_TRUE(drainCalls().empty());
}

// -- server-helper channel

TEST_F(JvmTest, OperationsDoNothingBeforeRegistration) {
    // A registration stays until it is replaced, so one made earlier has to be cleared before this
    // test means anything.
    unregister();
    EXPECT_FALSE(BVServerHelper::isAdditionalBackgroundMusicPlaying());
    EXPECT_EQ(BVServerHelper::getLanguage(), "");
    EXPECT_EQ(BVServerHelper::getString("getAppVesion"), "");
    EXPECT_FALSE(bv::PlayServices::instance()->isAvailable());
    // Runs the operations above a second time along with all the others; the single drain below
    // covers both rounds, so not one of them may have reached Java.
    for (auto& op : everyOperation()) op();
    // getDeviceId needs no registration: it finds its class by name.
    EXPECT_EQ(drainCalls(), calls({"getDeviceId()"}));
}

TEST_F(JvmTest, EveryOperationCallsItsJavaMethodWithItsArguments) {
    jvmtest::registerServerHelper();
    for (const OperationCase& c : voidOperations()) {
        c.run();
        std::vector<std::u16string> expected;
        for (const char* e : c.expected) expected.push_back(u16(e));
        // Draining also empties the record, so each row is compared with its own calls only.
        EXPECT_EQ(drainCalls(), expected) << c.what;
        EXPECT_FALSE(env()->ExceptionCheck()) << c.what;
    }
    // This matters most for rows that expect no call: a failed method lookup would also leave the
    // record empty, and only the log tells the two apart.
    EXPECT_FALSE(logged("no method")) << "a signature did not match its Java method";
}

TEST_F(JvmTest, ResultsComeBackFromJava) {
    jvmtest::registerServerHelper();
    EXPECT_FALSE(BVServerHelper::isAdditionalBackgroundMusicPlaying());
    // Switched on only after a first call has returned false, so the true below must have come
    // from Java and not from a constant.
    jvmtest::setRecorderFlag("musicPlaying", true);
    EXPECT_TRUE(BVServerHelper::isAdditionalBackgroundMusicPlaying());
    EXPECT_EQ(BVServerHelper::getAppVesion(), "2.4.1");
    EXPECT_EQ(BVServerHelper::getOSVersion(), "14");
    EXPECT_EQ(BVServerHelper::getLanguage(), "de");
    // Outside the BMP: one character from a surrogate pair.
    EXPECT_EQ(BVServerHelper::getDeviceName(), "Ger\xC3\xA4t \xF0\x9F\x8E\xB2");
    // getNothing exists and is recorded below, but gives no text; getNoSuchMethod is not found and
    // leaves no record. Both must come back as an empty string.
    EXPECT_EQ(BVServerHelper::getString("getNothing"), "");
    EXPECT_EQ(BVServerHelper::getString("getNoSuchMethod"), "");
    EXPECT_EQ(drainCalls(),
              calls({"isAdditionalBackgroundMusicPlaying()", "isAdditionalBackgroundMusicPlaying()",
                     "getAppVesion()", "getOSVersion()", "getLanguage()", "getDeviceName()",
                     "getNothing()"}));
}

TEST_F(JvmTest, AnyNativeTextReachesJava) {
    jvmtest::registerServerHelper();
    // NewStringUTF expects modified UTF-8, which has no four-byte sequences, so plain UTF-8 like
    // this has to be converted to UTF-16 before it is handed to Java.
    BVServerHelper::toast("caf\xC3\xA9 \xF0\x9F\x8E\xB2");   // é and a die (U+1F3B2)
    // The explicit length keeps the NUL and the b; built from the literal alone, the string would
    // end after the a.
    BVServerHelper::toast(std::string("a\0b", 3));           // an embedded NUL
    // FF, C0 and 80 can each start nothing and become one replacement character apiece. E2 82 is
    // the beginning of a three-byte character cut short and becomes a single one, which makes four
    // in all.
    BVServerHelper::toast("bad \xFF\xC0\x80 \xE2\x82 end");  // malformed: three subparts
    // ED may not be followed by A0 in UTF-8, so the three bytes do not count as one unit and give
    // three replacement characters.
    BVServerHelper::toast("\xED\xA0\x80");                   // an encoded surrogate
    // The length 12 in the second entry counts toast, the bracket and quote, the three characters
    // with the NUL, then the closing quote and bracket: 5 + 2 + 3 + 2.
    const std::vector<std::u16string> expected = {
        u"toast(\"caf\u00e9 \U0001F3B2\")",
        std::u16string(u"toast(\"a\0b\")", 12),
        u"toast(\"bad \uFFFD\uFFFD\uFFFD \uFFFD end\")",
        u"toast(\"\uFFFD\uFFFD\uFFFD\")",
    };
    EXPECT_EQ(drainCalls(), expected);
}

TEST_F(JvmTest, ThrowingJavaMethodLeavesNoPendingException) {
    jvmtest::registerServerHelper();
    jvmtest::setThrowOn("openUrl");
    BVServerHelper::openUrl("x");
    EXPECT_FALSE(env()->ExceptionCheck());
    EXPECT_TRUE(logged("openUrl threw java.lang.IllegalStateException: thrown by openUrl"));
    // The channel must stay usable after a throw; this second call is expected in the record as
    // well.
    BVServerHelper::openUrl("y");

    // With the flag on, Java's normal answer would be true, so the false below can only come from
    // the handling of the exception.
    jvmtest::setRecorderFlag("musicPlaying", true);
    jvmtest::setThrowOn("isAdditionalBackgroundMusicPlaying");
    EXPECT_FALSE(BVServerHelper::isAdditionalBackgroundMusicPlaying());
    jvmtest::setThrowOn("getLanguage");
    EXPECT_EQ(BVServerHelper::getLanguage(), "");
    jvmtest::setThrowOn("getDeviceId");
    EXPECT_EQ(BVServerHelper::getDeviceId(), "");
    jvmtest::setThrowOn("copyFileToStorage");
    BVServerHelper::copyFileToStorage("a", "b");

    jvmtest::registerGameActivity();
    jvmtest::setThrowOn("testKey");
    bv::PlayServices::instance()->adsAmazon()->testKey("k");
    EXPECT_FALSE(env()->ExceptionCheck());

    // Calls that threw are listed too, since the recorder notes a call before throwing. Each
    // appears once: nothing is retried after a failure.
    EXPECT_EQ(drainCalls(),
              calls({"openUrl(\"x\")", "openUrl(\"y\")", "isAdditionalBackgroundMusicPlaying()",
                     "getLanguage()", "getDeviceId()", "copyFileToStorage(\"a\", \"b\")",
                     "testKey(\"k\")"}));
}

TEST_F(JvmTest, HelperWithoutTheMethodsMakesEveryCallANoOp) {
    jclass bare = jvmtest::hostClass("com/brisvane/testing/BareHelper");
    jobject helper = jvmtest::newHostObject("com/brisvane/testing/BareHelper");
    // The same bare object serves both channels, and the social helper is left null, which
    // registration must accept.
    Java_com_brisvane_gfx2d_BaseGfxActivity_initServerHelper(env(), bare, helper, nullptr);
    Java_com_brisvane_BaseGameActivity_nativeInit(env(), bare, helper);
    for (auto& op : everyOperation()) {
        op();
        // Fatal, because running the next operation with an exception pending would break the JNI
        // rules and blur which operation caused it.
        ASSERT_FALSE(env()->ExceptionCheck());
    }
    EXPECT_FALSE(BVServerHelper::isAdditionalBackgroundMusicPlaying());
    EXPECT_EQ(BVServerHelper::getLanguage(), "");
    // A failed method lookup raises NoSuchMethodError in Java. The bridge has to clear it and log
    // the name with its signature, which is the text sought here.
    EXPECT_TRUE(logged("no method showShelf()V"));
    EXPECT_EQ(drainCalls(), calls({"getDeviceId()"}));
    // The channels would otherwise hold on to the bare helper until something else is registered.
    unregister();
    env()->DeleteLocalRef(helper);
    env()->DeleteGlobalRef(bare);
}

TEST_F(JvmTest, RegistrationReplacesAndReleasesTheEarlierObjects) {
    jclass bare = jvmtest::hostClass("com/brisvane/testing/BareHelper");

    jobject oldHelper = jvmtest::newHostObject("com/brisvane/testing/BareHelper");
    jobject oldSocial = jvmtest::newHostObject("com/brisvane/gfx2d/FacebookHelper");
    jobject oldActivity = jvmtest::newHostObject("com/brisvane/testing/BareHelper");
    // Watching must not keep the object alive, or the collection checks further down could never
    // succeed.
    jobject helperRef = jvmtest::watch(oldHelper);
    jobject socialRef = jvmtest::watch(oldSocial);
    jobject activityRef = jvmtest::watch(oldActivity);
    Java_com_brisvane_gfx2d_BaseGfxActivity_initServerHelper(env(), bare, oldHelper, oldSocial);
    Java_com_brisvane_BaseGameActivity_nativeInit(env(), bare, oldActivity);
    // Fatal because the next line calls through this pointer.
    ASSERT_NE(BVServerHelper::facebook(), nullptr);
    EXPECT_TRUE(env()->IsSameObject(BVServerHelper::facebook()->javaHelper(), oldSocial));
    // Local references keep their objects alive as well. Once they are gone, only the registration
    // can hold the objects, so the checks below measure just that.
    env()->DeleteLocalRef(oldHelper);
    env()->DeleteLocalRef(oldSocial);
    env()->DeleteLocalRef(oldActivity);
    // Still held by the registration.
    EXPECT_FALSE(jvmtest::isCollected(helperRef));

    // Both channels are replaced, since the activity is held by a different one from the two
    // helpers.
    jvmtest::registerServerHelper();
    jvmtest::registerGameActivity();
    EXPECT_TRUE(jvmtest::isCollected(helperRef));
    EXPECT_TRUE(jvmtest::isCollected(socialRef));
    EXPECT_TRUE(jvmtest::isCollected(activityRef));

    // One call on each channel shows that the new objects took over and that nothing still goes to
    // the old ones.
    BVServerHelper::showShelf();
    bv::callActivityVoidMethod("showAmazonBannerFullscreen");
    EXPECT_EQ(drainCalls(), calls({"showShelf()", "showAmazonBannerFullscreen()"}));

    env()->DeleteLocalRef(helperRef);
    env()->DeleteLocalRef(socialRef);
    env()->DeleteLocalRef(activityRef);
    env()->DeleteGlobalRef(bare);
}

TEST_F(JvmTest, ThreadWithoutEnvironmentCallsNothing) {
    jvmtest::registerServerHelper();
    jvmtest::registerGameActivity();
    // Every variable starts with a value other than the expected one, so a thread that never wrote
    // its results would fail the checks.
    bool envSeen = true;
    bool playing = true;
    std::string language = "?", deviceId = "?";
    // A new std::thread is not attached to the JVM. getEnv() must report that with null and not
    // attach the thread, and each operation has to cope with it.
    std::thread detached([&] {
        envSeen = bv::getEnv() != nullptr;
        for (auto& op : everyOperation()) op();
        playing = BVServerHelper::isAdditionalBackgroundMusicPlaying();
        language = BVServerHelper::getLanguage();
        deviceId = BVServerHelper::getDeviceId();
    });
    // The thread writes to locals of this function through references, so it must have finished
    // before they are read or go out of scope.
    detached.join();
    EXPECT_FALSE(envSeen);
    EXPECT_FALSE(playing);
    EXPECT_EQ(language, "");
    EXPECT_EQ(deviceId, "");
    EXPECT_TRUE(drainCalls().empty());
}

TEST_F(JvmTest, CallsLeaveNoLocalReferencesBehind) {
    if (!jvmtest::checksLocalReferenceCapacity())
        GTEST_SKIP() << "this JVM does not check local reference capacity";
    jvmtest::registerServerHelper();
    jvmtest::registerGameActivity();
    // Each operation many times in one small frame: a leaked reference per
    // call would exceed the frame's capacity and make -Xcheck:jni complain.
    ASSERT_EQ(env()->PushLocalFrame(16), 0);
    // One reference leaked per round would make 60 in a frame that asked for 16. The test asserts
    // nothing about this itself: the JVM's warning is picked up by the fixture's check.
    for (int i = 0; i < 60; ++i) {
        for (auto& op : everyOperation()) op();
        // These two add the paths the list does not cover: a method that returns no text, and a
        // lookup that fails.
        BVServerHelper::getString("getNothing");
        BVServerHelper::getString("getNoSuchMethod");
        drainCalls();
    }
    env()->PopLocalFrame(nullptr);
}

TEST_F(JvmTest, DeviceIdComesFromTheHelperLibrary) {
    // Nothing is registered here: the class is looked up by name, so this works on a channel that
    // was never set up.
    EXPECT_EQ(BVServerHelper::getDeviceId(), "device-42");
    EXPECT_EQ(drainCalls(), calls({"getDeviceId()"}));
}

TEST_F(JvmTest, DeviceIdIsEmptyWithoutTheHelperLibrary) {
    // A JVM whose class path lacks the helper library: a process of its own.
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe, so what it prints can be read
    // below. Its standard error is left alone.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // The child is this same test program, started in another mode. The strings are arrays because
    // argv takes pointers to non-const characters.
    char self[] = "/proc/self/exe";
    char flag[] = "--child";
    char mode[] = "without-server-lib";
    char* argv[] = {self, flag, mode, nullptr};
    pid_t pid;
    ASSERT_EQ(posix_spawn(&pid, self, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to be closed before reading, or the read loop would
    // never see the end of the output, even after the child exits.
    close(out[1]);
    std::string output;
    char buffer[512];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) output.append(buffer, n);
    close(out[0]);
    int status = 0;
    // Waiting comes only after the output has been read to its end; a child blocked on a full pipe
    // would otherwise never exit.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The exit code has a meaning only for a child that exited by itself, not for one killed by a
    // signal.
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("deviceId=[]"), std::string::npos) << output;
}

// -- game-activity channel and the facade's Java calls

TEST_F(JvmTest, ActivityCallsReachTheActivity) {
    jvmtest::registerGameActivity();
    bv::callActivityVoidMethod("showAmazonBannerFullscreen");
    // A literal is a const char*, and C++ prefers turning a pointer into bool over building a
    // std::string from it. Without an overload of its own, this call would send true.
    bv::callActivityVoidMethod("testKey", "literal");  // not the flag overload
    bv::callActivityVoidMethod("testKey", std::string("string"));
    bv::callActivityVoidMethod("setAmazonBannerVisible", false);
    bv::PlayServices* services = bv::PlayServices::instance();
    // The facade has no Java calls of its own kind: showing and hiding the banner both become
    // setAmazonBannerVisible, with true or false.
    services->adsAmazon()->showBanner();
    services->adsAmazon()->hideBanner();
    services->adsAmazon()->showFullscreenBanner();
    services->adsAmazon()->testKey("0123456789abcdef0123456789abcdef");
    services->adsGoogleAdmob()->showBanner();
    services->adsGoogleAdmob()->hideBanner();
    services->adsGoogleAdmob()->requestFullscreenBanner();
    services->adsGoogleAdmob()->showFullscreenBanner();
    EXPECT_FALSE(services->isAvailable());
    // The answer changes with the flag, and the call is recorded twice below, so availability is
    // asked afresh each time and not cached.
    jvmtest::setRecorderFlag("playServicesAvailable", true);
    EXPECT_TRUE(services->isAvailable());
    EXPECT_EQ(drainCalls(),
              calls({"showAmazonBannerFullscreen()", "testKey(\"literal\")", "testKey(\"string\")",
                     "setAmazonBannerVisible(false)", "setAmazonBannerVisible(true)",
                     "setAmazonBannerVisible(false)", "showAmazonBannerFullscreen()",
                     "testKey(\"0123456789abcdef0123456789abcdef\")",
                     "setGoogleAdmobBannerVisible(true)", "setGoogleAdmobBannerVisible(false)",
                     "requestGoogleAdmobBannerFullscreen()", "showGoogleAdmobBannerFullscreen()",
                     "isPlayServicesAvailable()", "isPlayServicesAvailable()"}));
    // The server-helper channel is a different one.
    unregister();
    // With only the server helper registered, an activity call must find no receiver and must not
    // fall back to the other channel.
    jvmtest::registerServerHelper();
    bv::callActivityVoidMethod("showAmazonBannerFullscreen");
    EXPECT_TRUE(drainCalls().empty());
}

// -- lifecycle natives, looked up by the JVM, reaching the SDK seam

class RecordingSdk : public bv::games::Sdk {
  public:
    std::vector<std::string> events;
    // A global reference owned by this recorder. note() replaces it at each event, and the test
    // deletes the last one.
    jobject lastActivity = nullptr;
    JavaVM* vm = nullptr;

    void note(const std::string& e, JNIEnv* env, jobject activity) {
        events.push_back(e);
        // The natives are called on the test's thread, so they must pass on the very environment
        // they were given.
        EXPECT_EQ(env, jvmtest::env());
        if (lastActivity) env->DeleteGlobalRef(lastActivity);
        // The activity arrives as a local reference that is valid only during the native call, so
        // a global one is needed to compare it afterwards.
        lastActivity = env->NewGlobalRef(activity);
    }
    void onActivityCreated(JNIEnv* e, jobject a, jobject s) override {
        // Only the presence of the saved state goes into the event name, which is enough to show
        // that the argument was passed on and not dropped.
        note(s ? "created(state)" : "created", e, a);
    }
    void onActivityStarted(JNIEnv* e, jobject a) override { note("started", e, a); }
    void onActivityResumed(JNIEnv* e, jobject a) override { note("resumed", e, a); }
    void onActivityPaused(JNIEnv* e, jobject a) override { note("paused", e, a); }
    void onActivityStopped(JNIEnv* e, jobject a) override { note("stopped", e, a); }
    void onActivitySaveInstanceState(JNIEnv* e, jobject a, jobject b) override {
        note(b ? "save(bundle)" : "save", e, a);
    }
    void onActivityDestroyed(JNIEnv* e, jobject a) override { note("destroyed", e, a); }
    void onActivityResult(JNIEnv* e, jobject a, jint request, jint result, jobject data) override {
        note("result(" + std::to_string(request) + "," + std::to_string(result) +
                 (data ? ",data)" : ")"),
             e, a);
    }
    void initialize(JavaVM* v) override {
        // Does not go through note(), as there is neither an environment nor an activity to check
        // here.
        events.push_back("initialize");
        vm = v;
    }
};

TEST_F(JvmTest, LifecycleNativesReachTheSdk) {
    RecordingSdk sdk;
    bv::games::setSdk(&sdk);
    jobject activity = jvmtest::newHostObject("com/brisvane/BaseGameActivity");
    // The signatures take plain Objects, so any object will do as the bundle.
    jobject bundle = jvmtest::newHostObject("com/brisvane/testing/BareHelper");
    const char* cls = "com/brisvane/BaseGameActivity";
    const char* one = "(Ljava/lang/Object;)V";
    const char* two = "(Ljava/lang/Object;Ljava/lang/Object;)V";
    jvmtest::callStaticVoid(cls, "nativeOnActivityCreated", two, activity, bundle);
    jvmtest::callStaticVoid(cls, "nativeOnActivityStarted", one, activity);
    jvmtest::callStaticVoid(cls, "nativeOnActivityResumed", one, activity);
    jvmtest::callStaticVoid(cls, "nativeOnActivityPaused", one, activity);
    jvmtest::callStaticVoid(cls, "nativeOnActivitySaveInstanceState", two, activity, bundle);
    jvmtest::callStaticVoid(cls, "nativeOnActivityStopped", one, activity);
    jvmtest::callStaticVoid(cls, "nativeOnActivityResult",
                            "(Ljava/lang/Object;IILjava/lang/Object;)V", activity, jint{9001},
                            jint{-1}, bundle);
    jvmtest::callStaticVoid(cls, "nativeOnActivityDestroyed", one, activity);
    // The recorder lives on this function's stack, so it must be unset before the function
    // returns.
    bv::games::setSdk(nullptr);

    // Nobody calls initialize by name: creating the activity triggers it, after the SDK has been
    // told of the creation and before the start.
    EXPECT_EQ(sdk.events, (std::vector<std::string>{"created(state)", "initialize", "started",
                                                    "resumed", "paused", "save(bundle)", "stopped",
                                                    "result(9001,-1,data)", "destroyed"}));
    EXPECT_EQ(sdk.vm, jvmtest::vm());
    EXPECT_TRUE(env()->IsSameObject(sdk.lastActivity, activity));
    // Creating the activity has also set up the game services, which do not report a sign-in by
    // themselves.
    EXPECT_NE(bv::gameServices(), nullptr);
    EXPECT_FALSE(bv::PlayServices::instance()->isSignIn());
    // The services would outlast this test, so they are removed for those that follow.
    bv::replaceGameServices(nullptr);
    env()->DeleteGlobalRef(sdk.lastActivity);
    env()->DeleteLocalRef(bundle);
    env()->DeleteLocalRef(activity);
}

}  // namespace

namespace jvmtest {

int runChildMode(const std::string& mode) {
    JNIEnv* e = env();
    const std::string id = bv::BVServerHelper::getDeviceId();
    // Read straight after the first call, before anything else could clear the exception or be
    // disturbed by it.
    const bool pending = e->ExceptionCheck();
    // A second call after the first failed must behave the same.
    const std::string again = bv::BVServerHelper::getDeviceId();
    // Starts from 0, so warnings from the start of this JVM count as well, not only those from the
    // two calls.
    const std::vector<std::string> warnings = jniWarningsSince(0);
    // The parent test searches for deviceId=[] in this line, so its format must change together
    // with that check.
    std::printf("deviceId=[%s] again=[%s] pending=%d warnings=%zu\n", id.c_str(), again.c_str(),
                pending ? 1 : 0, warnings.size());
    for (const std::string& w : warnings) std::printf("%s\n", w.c_str());
    // Output to a pipe is buffered in blocks; flushing gets it to the parent however the process
    // then ends.
    std::fflush(stdout);
    // The exit code is 0 only if both ids are empty, no exception was left and the JVM gave no
    // warning. The parent therefore needs to check just this and the printed id.
    return id.empty() && again.empty() && !pending && warnings.empty() ? 0 : 1;
}

}  // namespace jvmtest
