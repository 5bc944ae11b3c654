// The bridge's operations as game code sees them, without a Java host: the
// default bridge answers nothing, and an installed bridge receives each call
// with its channel, method, signature and converted arguments.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "framework/BVServerHelper.h"
#include "framework/HostBridge.h"
#include "framework/PlayServices.h"

namespace {

using bv::BVServerHelper;
using bv::HostArg;
using bv::HostChannel;

// Flattens one call into a line of text: the channel word, the method name with the JNI signature
// directly behind it, then each argument after a space. Strings are quoted so an empty one still
// shows, and longs and floats carry L and f, so an argument passed with the wrong type changes the
// text and fails the comparison.
std::string describe(HostChannel channel, const char* name, const char* signature,
                     const bv::HostArgs& args) {
    std::ostringstream out;
    out << (channel == HostChannel::Activity ? "activity " : "helper ") << name << signature;
    for (const HostArg& a : args) {
        // The type tag decides which field of the argument is read. A type without a case here
        // would add nothing to the line.
        switch (a.type) {
            case HostArg::Type::String:
                out << " \"" << a.text << '"';
                break;
            case HostArg::Type::Boolean:
                out << (a.flag ? " true" : " false");
                break;
            case HostArg::Type::Long:
                out << ' ' << a.number << 'L';
                break;
            case HostArg::Type::Float:
                out << ' ' << a.real << 'f';
                break;
        }
    }
    return out.str();
}

// Answers with fixed values, true, "answer" and "id", that differ from the false and empty results
// expected without a host. A test can therefore tell that a result came through this object.
class RecordingBridge : public bv::HostBridge {
  public:
    std::vector<std::string> calls;

    void callVoid(HostChannel channel, const char* name, const char* signature,
                  const bv::HostArgs& args) override {
        calls.push_back(describe(channel, name, signature, args));
    }
    bool callBoolean(HostChannel channel, const char* name, const char* signature) override {
        // This kind of call carries no arguments, so the line ends with the signature.
        calls.push_back(describe(channel, name, signature, {}));
        return true;
    }
    std::string callString(HostChannel channel, const char* name, const char* signature,
                           const bv::HostArgs& args) override {
        calls.push_back(describe(channel, name, signature, args));
        return "answer";
    }
    std::string callStaticString(const char* className, const char* name,
                                 const char* signature) override {
        // A static call names a class instead of a channel, so the line is built here and not by
        // describe().
        calls.push_back(std::string("static ") + className + "." + name + signature);
        return "id";
    }
};

class HostBridgeTest : public testing::Test {
  protected:
    // The bridge is installed as a raw pointer to a member of this fixture. It has to be taken out
    // before the fixture is destroyed, or a later test would call a dead recorder.
    void TearDown() override { bv::setHostBridge(nullptr); }
    RecordingBridge recorder;
};

TEST_F(HostBridgeTest, WithoutAJavaHostEveryOperationDoesNothingAndAnswersEmpty) {
    BVServerHelper::showShelf();
    BVServerHelper::toast("hello");
    BVServerHelper::openFeedBackDialog();
    bv::PlayServices::instance()->adsAmazon()->showFullscreenBanner();
    EXPECT_FALSE(BVServerHelper::isAdditionalBackgroundMusicPlaying());
    EXPECT_EQ("", BVServerHelper::getLanguage());
    EXPECT_EQ("", BVServerHelper::getDeviceId());
    EXPECT_EQ(nullptr, BVServerHelper::facebook());
    EXPECT_FALSE(bv::PlayServices::instance()->isAvailable());
    EXPECT_FALSE(bv::callActivityBooleanMethod("isPlayServicesAvailable"));
}

TEST_F(HostBridgeTest, OperationsReachTheInstalledBridgeOnTheirChannel) {
    bv::setHostBridge(&recorder);
    BVServerHelper::showShelf();
    // The flag picks the Java method: false arrives as setMenuClosed with no argument.
    BVServerHelper::setMenuSceneOpened(false);
    // The largest 32-bit unsigned value has to widen to 4294967295; a detour through a signed int
    // would give -1.
    BVServerHelper::sendScore("best", 0xFFFFFFFFu);
    // The id is text here but a long in Java: parsing stops at the x and yields -42.
    BVServerHelper::subscribeForNotifications("-42x");
    // One argument becomes two strings, an empty one first and the text second.
    BVServerHelper::openSMSApp("hi");
    BVServerHelper::playAdditionalBackgroundMusic("bg.mp3", true);
    BVServerHelper::setAdditionalBackgroundMusicVolume(0.5f);
    // Has no line in the expected list below: this call must not reach the bridge at all.
    BVServerHelper::showLeaderboard(7);
    EXPECT_TRUE(BVServerHelper::isAdditionalBackgroundMusicPlaying());
    EXPECT_EQ("answer", BVServerHelper::getLanguage());
    EXPECT_EQ("id", BVServerHelper::getDeviceId());
    bv::PlayServices::instance()->adsAmazon()->testKey("k");
    bv::callActivityVoidMethod("setAmazonBannerVisible", true);
    // Comparing the whole list also catches a missing, extra or reordered call.
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{
                  "helper showShelf()V",
                  "helper setMenuClosed()V",
                  "helper sendScore(Ljava/lang/String;J)V \"best\" 4294967295L",
                  "helper subscribeForNotifications(J)V -42L",
                  "helper openSMSApp(Ljava/lang/String;Ljava/lang/String;)V \"\" \"hi\"",
                  "helper playAdditionalBackgroundMusic(Ljava/lang/String;Z)V \"bg.mp3\" true",
                  "helper setAdditionalBackgroundMusicVolume(F)V 0.5f",
                  "helper isAdditionalBackgroundMusicPlaying()Z",
                  "helper getLanguage()Ljava/lang/String;",
                  "static com/brisvane/libserver/BVServerLib.getDeviceId()Ljava/lang/String;",
                  "activity testKey(Ljava/lang/String;)V \"k\"",
                  "activity setAmazonBannerVisible(Z)V true",
              }));
}

}  // namespace
