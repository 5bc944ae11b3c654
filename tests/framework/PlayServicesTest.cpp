/*
 * Drives the bv play-services layer through a recording SDK, with no device behind it. Calling the
 * JNI entry point makes that layer initialise the SDK and build services, and FakeSdk and
 * FakeServices write each step into one shared string log that the tests compare whole. Sign-in
 * results take the other path: finishAuth calls the captured handler, an event waits in the
 * notification centre, and drainCentre delivers it to the listener. The fixture installs the SDK
 * and the Java VM before an activity is created, and takes everything down again after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/NotificationManager.h"
#include "framework/PlayServices.h"
#include "framework/PlayServicesImpl.h"
#include "framework/jni/GamesSdk.h"
#include "framework/jni/JniBridge.h"

// Declared by hand so the tests can call the native entry point as an ordinary function. The
// parameter list has to be kept in step with the definition, because C linkage carries no
// parameter types and the linker would accept a mismatch.
extern "C" void Java_com_brisvane_BaseGameActivity_nativeOnActivityCreated(JNIEnv*, jclass, jobject,
                                                                           jobject);

namespace {

namespace games = bv::games;

// Stand-ins for JNI references: the facade only passes them on.
jobject fakeObject(uintptr_t n) {
    return reinterpret_cast<jobject>(n);
}
// An arbitrary non-null address that is only printed: it comes back as "initialize 0x7000" in the
// expected logs.
JavaVM* const kFakeVm = reinterpret_cast<JavaVM*>(uintptr_t{0x7000});

class FakeSdk;

// Writes each operation to the SDK's log, except isAuthorized, which just answers from a flag the
// test sets. The log pointer is borrowed, so the FakeSdk that owns the log must outlive these
// services; even the destructor writes to it.
class FakeServices : public games::GameServices {
  public:
    FakeServices(std::vector<std::string>* log, int serial) : log_(log), serial_(serial) {}
    ~FakeServices() override { note("destroyed"); }

    void startAuthorizationUI() override { note("startAuthorizationUI"); }
    bool isAuthorized() override { return authorized; }
    void signOut() override { note("signOut"); }
    void unlockAchievement(const std::string& id) override { note("unlock " + id); }
    void showAllAchievementsUI() override { note("showAllAchievementsUI"); }
    void submitScore(const std::string& id, int64_t score) override {
        note("submit " + id + " " + std::to_string(score));
    }
    void fetchScoreSummary(const std::string& id, games::TimeSpan span,
                           games::Collection collection, games::ScoreSummaryHandler done) override {
        note("fetch " + id + " span=" + std::to_string(static_cast<int>(span)) +
             " collection=" + std::to_string(static_cast<int>(collection)));
        // Kept instead of being called, so the test decides when the summary arrives and can check
        // that nothing is submitted before then.
        pendingSummary = std::move(done);
    }
    void showAllLeaderboardsUI() override { note("showAllLeaderboardsUI"); }

    bool authorized = false;
    games::ScoreSummaryHandler pendingSummary;

  private:
    void note(const std::string& what) {
        // The serial tells one services object from its replacement, as in "services#1 destroyed".
        log_->push_back("services#" + std::to_string(serial_) + " " + what);
    }
    std::vector<std::string>* log_;
    int serial_;
};

class FakeSdk : public games::Sdk {
  public:
    std::vector<std::string> log;
    games::GameServicesBuilder lastBuilder;
    FakeServices* lastServices = nullptr;
    int created = 0;

    void onActivityCreated(JNIEnv*, jobject activity, jobject state) override {
        log.push_back("activityCreated " + hex(activity) + " " + hex(state));
    }
    void initialize(JavaVM* vm) override { log.push_back("initialize " + hex(vm)); }
    std::unique_ptr<games::GameServices> createServices(
        const games::GameServicesBuilder& builder,
        const games::PlatformConfiguration& configuration) override {
        log.push_back("createServices log=" + std::to_string(static_cast<int>(builder.logLevel())) +
                      " activity=" + hex(configuration.activity) +
                      " started=" + (builder.onAuthActionStarted() ? "set" : "none") +
                      " finished=" + (builder.onAuthActionFinished() ? "set" : "none"));
        // Keeps a copy of the builder with its handlers, so that finishAuth can call them long
        // after creation has returned.
        lastBuilder = builder;
        // Serials start at 1 for each test, as the fixture makes a fresh FakeSdk every time.
        auto services = std::make_unique<FakeServices>(&log, ++created);
        // A non-owning pointer taken before ownership goes to the caller. It dangles once those
        // services are replaced or dropped.
        lastServices = services.get();
        return services;
    }

    // Plays the SDK's part when an authorisation ends. An activity must have been created first,
    // since that is what fills lastBuilder with handlers.
    void finishAuth(games::AuthOperation op, games::AuthStatus status) {
        lastBuilder.onAuthActionFinished()(op, status);
    }

  private:
    static std::string hex(const void* p) {
        char buffer[32];
        // The # flag adds 0x to non-zero values only, so 0xa1 prints as "0xa1" but a null
        // reference as plain "0".
        std::snprintf(buffer, sizeof buffer, "%#lx",
                      static_cast<unsigned long>(reinterpret_cast<uintptr_t>(p)));
        return buffer;
    }
};

// Records the sign-in events the centre delivers.
class SignInListener : public gfx::Ref {
  public:
    std::vector<std::string> events;
    void onOk(gfx::Ref*) { events.push_back("EVENT_SIGNIN_OK"); }
    void onError(gfx::Ref*) { events.push_back("EVENT_SIGNIN_ERROR"); }
};

class GamesServices : public testing::Test {
  protected:
    void SetUp() override {
        // The SDK is registered by pointer and has to be in place before createActivity, which
        // reaches it through the JNI entry point.
        games::setSdk(&sdk);
        bv::setJavaVM(kFakeVm);
        centre = bv::NotificationManager::instance();
        listener = new SignInListener;
        centre->addObserver(listener, bv::notificationHandler(&SignInListener::onOk),
                            bv::EVENT_SIGNIN_OK);
        centre->addObserver(listener, bv::notificationHandler(&SignInListener::onError),
                            bv::EVENT_SIGNIN_ERROR);
    }
    void TearDown() override {
        // Unregister before releasing, so the centre is not left with an observer that the release
        // may have freed.
        centre->removeAllObservers(listener);
        listener->release();
        // Drops the services while sdk still exists, because their destructor writes to its log.
        // The fixture's members go only after TearDown.
        bv::replaceGameServices(nullptr);
        bv::setJavaVM(nullptr);
        games::setSdk(nullptr);
    }
    // Runs the whole creation path as Java would. Leaving out the state passes a null reference,
    // logged as "0".
    void createActivity(uintptr_t activity, uintptr_t state = 0) {
        Java_com_brisvane_BaseGameActivity_nativeOnActivityCreated(
            nullptr, nullptr, fakeObject(activity), fakeObject(state));
    }
    // Delivers everything queued, one frame each.
    void drainCentre() {
        while (centre->pendingCount() > 0) centre->update(1.0f / 60);
    }

    FakeSdk sdk;
    bv::NotificationManager* centre = nullptr;
    SignInListener* listener = nullptr;
};

TEST_F(GamesServices, ActivityCreationRunsTheSdkStepsInOrder) {
    createActivity(0xA1, 0x5A);
    EXPECT_EQ(sdk.log, (std::vector<std::string>{
                           "activityCreated 0xa1 0x5a",
                           "initialize 0x7000",
                           "createServices log=1 activity=0xa1 started=set finished=set",
                       }));
    // The object the SDK handed out is the very one the game now uses, not a wrapper.
    EXPECT_EQ(bv::gameServices().get(), sdk.lastServices);
    // The authorisation-started handler does nothing.
    sdk.lastBuilder.onAuthActionStarted()(games::AuthOperation::SignIn);
    EXPECT_EQ(centre->pendingCount(), 0u);
}

TEST_F(GamesServices, EachSignInResultPostsOneEventAndSignOutNone) {
    createActivity(0xA1);
    sdk.finishAuth(games::AuthOperation::SignIn, games::AuthStatus::Valid);
    // Checked before draining: the result is queued, not delivered from inside the SDK's callback.
    EXPECT_EQ(centre->pendingCount(), 1u);
    drainCentre();
    EXPECT_EQ(listener->events, std::vector<std::string>{"EVENT_SIGNIN_OK"});

    listener->events.clear();
    for (games::AuthStatus failure :
         {games::AuthStatus::Canceled, games::AuthStatus::NotAuthorized,
          games::AuthStatus::NetworkError, games::AuthStatus::InternalError}) {
        sdk.finishAuth(games::AuthOperation::SignIn, failure);
        EXPECT_EQ(centre->pendingCount(), 1u);
        drainCentre();
    }
    // The list is not cleared inside the loop, so four failures must add up to exactly four error
    // events.
    EXPECT_EQ(listener->events, std::vector<std::string>(4, "EVENT_SIGNIN_ERROR"));

    listener->events.clear();
    sdk.finishAuth(games::AuthOperation::SignOut, games::AuthStatus::Valid);
    sdk.finishAuth(games::AuthOperation::SignOut, games::AuthStatus::InternalError);
    EXPECT_EQ(centre->pendingCount(), 0u);
    EXPECT_TRUE(listener->events.empty());
}

TEST_F(GamesServices, SecondActivityCreationReplacesTheServices) {
    createActivity(0xA1);
    // Compared by address only. The first services are gone after the next creation.
    FakeServices* first = sdk.lastServices;
    createActivity(0xB2);
    EXPECT_NE(sdk.lastServices, first);
    EXPECT_EQ(bv::gameServices().get(), sdk.lastServices);
    // The first creation logs three entries and the second four, so the last four of seven are the
    // second run. The destruction coming last shows that the new services are built before the old
    // ones are let go.
    const std::vector<std::string> tail(sdk.log.end() - 4, sdk.log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "activityCreated 0xb2 0",
                        "initialize 0x7000",
                        "createServices log=1 activity=0xb2 started=set finished=set",
                        "services#1 destroyed",
                    }));
}

TEST_F(GamesServices, FacadeOperationsReachTheServices) {
    createActivity(0xA1);
    bv::PlayServices* play = bv::PlayServices::instance();
    EXPECT_EQ(bv::PlayServices::instance(), play);
    EXPECT_TRUE(play->isInitialized());
    EXPECT_FALSE(play->isSignIn());
    // Flipping the flag changes the next answer, so the facade asks the services each time and
    // does not cache the state.
    sdk.lastServices->authorized = true;
    EXPECT_TRUE(play->isSignIn());
    // Drops the creation entries so the comparison below sees facade calls alone.
    sdk.log.clear();

    play->signIn();
    // The second argument leaves no trace in the expected entry: only the id reaches the services.
    play->achievements()->unlock("ach_first_farkle", 12.5f);
    play->achievements()->showUI();
    // 1 << 40 is 1099511627776, too big for 32 bits, so a narrowing anywhere on the way would
    // change the logged score.
    play->leaderboards()->sendScore("lb_best", int64_t{1} << 40);
    play->leaderboards()->showUI();
    // Neither cloud call appears in the expected log, so saving and loading never touch the game
    // services.
    play->cloudSave()->save("k", "v");
    play->cloudSave()->load("k");
    EXPECT_TRUE(play->achievements()->isAvailable());
    EXPECT_EQ(sdk.log, (std::vector<std::string>{
                           "services#1 startAuthorizationUI",
                           "services#1 unlock ach_first_farkle",
                           "services#1 showAllAchievementsUI",
                           "services#1 submit lb_best 1099511627776",
                           "services#1 showAllLeaderboardsUI",
                       }));
}

TEST_F(GamesServices, AppendScoreSubmitsTheCurrentScorePlusTheDelta) {
    createActivity(0xA1);
    sdk.log.clear();
    bv::PlayServices::instance()->leaderboards()->appendScore("lb_total", 25);
    // Stops here if no fetch was made, as calling an empty handler would throw.
    ASSERT_TRUE(sdk.lastServices->pendingSummary);
    games::ScoreSummary summary;
    summary.valid = true;
    summary.currentPlayerScore = 500;
    // Answering the fetch triggers the submission: 500 already scored plus the delta of 25 gives
    // 525.
    sdk.lastServices->pendingSummary(summary);
    EXPECT_EQ(sdk.log, (std::vector<std::string>{
                           "services#1 fetch lb_total span=3 collection=1",
                           "services#1 submit lb_total 525",
                       }));
}

TEST_F(GamesServices, OperationsWithoutServicesDoNothing) {
    bv::replaceGameServices(nullptr);
    bv::PlayServices* play = bv::PlayServices::instance();
    play->signIn();
    EXPECT_FALSE(play->isSignIn());
    play->achievements()->unlock("a");
    play->achievements()->showUI();
    play->leaderboards()->sendScore("l", 1);
    play->leaderboards()->appendScore("l", 1);
    play->leaderboards()->showUI();
    // Still empty, so no operation creates services on demand either.
    EXPECT_TRUE(sdk.log.empty());
    // No activity channel here: the availability check cannot be made.
    EXPECT_FALSE(play->isAvailable());
}

// Uses no fixture: clearing the SDK selects the built-in default, whose services exist but never
// call back.
TEST(GamesSdkDefault, DoesNothingAndReportsNobodySignedIn) {
    games::setSdk(nullptr);
    games::GameServicesBuilder builder;
    bool finished = false;
    builder.setOnAuthActionFinished(
        [&](games::AuthOperation, games::AuthStatus) { finished = true; });
    std::unique_ptr<games::GameServices> services = builder.create(games::PlatformConfiguration());
    // The default hands out a real object, so callers need no null check for it.
    ASSERT_NE(services, nullptr);
    services->startAuthorizationUI();
    EXPECT_FALSE(services->isAuthorized());
    bool summaryArrived = false;
    services->fetchScoreSummary("l", games::TimeSpan::AllTime, games::Collection::Public,
                                [&](const games::ScoreSummary&) { summaryArrived = true; });
    EXPECT_FALSE(finished);
    EXPECT_FALSE(summaryArrived);
}

}  // namespace
