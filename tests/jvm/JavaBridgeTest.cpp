// The JNI bridge against a real Java VM: static fields, construction, calls and
// their errors, on the stand-in Android classes and the haptics plug-in.
#include <gtest/gtest.h>

#include <functional>

#include "tests/jvm/StandInPhone.h"

namespace {

using engine::JavaMethod;
using engine::JavaObject;
using engine::JavaResult;
using jvm_test::Bridge;
using jvm_test::StandInPhone;

constexpr std::string_view kPlayer = "com.emberdash.player.PlayerActivity";
// A field's type in the JVM's own notation: L, the class with slashes, then a semicolon. Class
// names passed on their own may use dots.
constexpr std::string_view kActivity = "Landroid/app/Activity;";
constexpr std::string_view kPlugin = "com.emberdash.haptics.VibrateController";

// In JNI a constructor is a method named <init> that returns void, whatever it constructs.
const JavaMethod kPluginConstructor("<init>", "(Landroid/app/Activity;)V");
const JavaMethod kDeviceConstructor("<init>", "()V");
const JavaMethod kHasVibrator("HasVibrator", "()Z");
const JavaMethod kTakeRecord("TakeRecord", "()Ljava/lang/String;");
const JavaMethod kConfigure("Configure", "(Ljava/lang/String;)V");

// A failed read marks the test as failed and yields a null object, so a caller that needs a real
// one still has to check. The error's message is only evaluated when the expectation fails, so
// Error() is not read on a good result.
JavaObject Activity() {
    auto activity = Bridge().GetStatic(kPlayer, "currentActivity", kActivity);
    EXPECT_TRUE(activity.Ok()) << activity.Error().message;
    return activity.Ok() ? std::move(activity.Value()) : JavaObject();
}

// The constructor's argument goes in as a pointer to a JavaObject, which must live until Construct
// returns; the local activity does.
JavaObject Plugin() {
    const JavaObject activity = Activity();
    auto plugin = Bridge().Construct(kPlugin, kPluginConstructor, &activity);
    EXPECT_TRUE(plugin.Ok()) << plugin.Error().message;
    return plugin.Ok() ? std::move(plugin.Value()) : JavaObject();
}

JavaObject Device() {
    auto device = Bridge().Construct("com.emberdash.standin.StandInDevice", kDeviceConstructor);
    EXPECT_TRUE(device.Ok()) << device.Error().message;
    return device.Ok() ? std::move(device.Value()) : JavaObject();
}

// Gives a call that wrongly succeeds a text of its own, so the comparison with the expected
// message fails readably instead of reading an error that is not there.
template <class T>
std::string ErrorOf(const JavaResult<T>& result) {
    return result.Ok() ? "(no error)" : result.Error().message;
}

TEST(JavaBridgeTest, ReadsAStaticFieldConstructsByClassNameAndCallsByNameAndSignature) {
    StandInPhone phone;
    // Set before the plug-in is made and asked, so the false below is the phone's configured
    // answer and not a failed call, which would show in Ok().
    phone.Configure("vibrator=false");
    const JavaObject plugin = Plugin();
    ASSERT_FALSE(plugin.IsNull());
    const auto answer = Bridge().CallBoolean(plugin, kHasVibrator);
    ASSERT_TRUE(answer.Ok()) << answer.Error().message;
    EXPECT_FALSE(answer.Value());
    // The record holds exactly one entry, so the question reached the phone once and constructing
    // the plug-in left no trace.
    EXPECT_EQ(phone.TakeRecord(), "hasVibrator()");

    // Slashes name the same class as dots.
    auto again =
        Bridge().GetStatic("com/emberdash/player/PlayerActivity", "currentActivity", kActivity);
    ASSERT_TRUE(again.Ok()) << again.Error().message;
    EXPECT_FALSE(again.Value().IsNull());
}

TEST(JavaBridgeTest, ANullStaticFieldIsANullObjectAndANullArgumentPassesAsNull) {
    StandInPhone phone;
    phone.Configure("activity=none");
    auto activity = Bridge().GetStatic(kPlayer, "currentActivity", kActivity);
    // A null field is a successful read: Ok() is true and the object is null. Code that needs an
    // activity must check both.
    ASSERT_TRUE(activity.Ok()) << activity.Error().message;
    EXPECT_TRUE(activity.Value().IsNull());
    // The pointer leads to a null object, which reaches Java as null. The exception comes from the
    // plug-in's constructor, so the bridge itself let the argument through.
    const auto plugin = Bridge().Construct(kPlugin, kPluginConstructor, &activity.Value());
    const std::string expected =
        "com.emberdash.haptics.VibrateController (Landroid/app/Activity;)V: "
        "java.lang.NullPointerException";
    // Only the beginning is compared, because the text after the exception's class is the VM's own
    // wording.
    EXPECT_EQ(ErrorOf(plugin).substr(0, expected.size()), expected) << ErrorOf(plugin);
}

// Each mistake is an error of its call naming what went wrong; the bridge (and
// the VM, checked by -Xcheck:jni) goes on working after it.
TEST(JavaBridgeTest, MistakesAndJavaExceptionsAreErrorsOfTheCallAndTheBridgeGoesOn) {
    StandInPhone phone;
    const JavaObject device = Device();
    const JavaObject plugin = Plugin();
    const JavaObject none;
    // error is the expected beginning of the message, not necessarily all of it.
    struct Case {
        const char* what;
        std::function<std::string()> call;
        std::string error;
    };
    // The calls are stored here and run in the loop below. Those that capture by reference use
    // device, plugin and none, which outlive the list.
    const std::vector<Case> cases = {
        {"a missing class",
         [] { return ErrorOf(Bridge().Construct("com.emberdash.Missing", kDeviceConstructor)); },
         "class com.emberdash.Missing not found: java.lang.NoClassDefFoundError: "
         "com/emberdash/Missing"},
        {"a missing static field",
         [] { return ErrorOf(Bridge().GetStatic(kPlayer, "missing", kActivity)); },
         "no static field com.emberdash.player.PlayerActivity.missing Landroid/app/Activity;: "
         "java.lang.NoSuchFieldError: missing"},
        {"a field that holds no object",
         [] { return ErrorOf(Bridge().GetStatic(kPlayer, "currentActivity", "I")); },
         "com.emberdash.player.PlayerActivity.currentActivity: only object fields can be read, "
         "not 'I'"},
        {"a missing method",
         [&] { return ErrorOf(Bridge().CallVoid(device, JavaMethod("Missing", "()V"))); },
         "no method Missing()V in com.emberdash.standin.StandInDevice: "
         "java.lang.NoSuchMethodError"},
        {"an overload that does not exist",
         [&] {
             // The argument fits the signature given, so the only mistake left is that the class
             // has no such overload and the lookup has to report it.
             return ErrorOf(Bridge().CallVoid(plugin, JavaMethod("VibrateWaveform", "([J)V"),
                                              engine::JavaArray<std::int64_t>()));
         },
         "no method VibrateWaveform([J)V in com.emberdash.haptics.VibrateController: "
         "java.lang.NoSuchMethodError"},
        {"too few arguments", [&] { return ErrorOf(Bridge().CallVoid(device, kConfigure)); },
         "Configure(Ljava/lang/String;)V takes 1 argument, given 0"},
        {"an argument of another type",
         [&] {
             // The count is right and the second argument fits, so the type check is what refuses
             // the call. It names the first mismatch, counting from 1.
             return ErrorOf(Bridge().CallVoid(plugin, JavaMethod("VibrateWaveform", "([JI)V"),
                                              std::int32_t{5}, std::int32_t{-1}));
         },
         "VibrateWaveform([JI)V: argument 1 is int, the signature wants long[]"},
        {"a long where an int is wanted",
         [&] {
             // The value 5 would fit an int, but types are matched exactly and nothing is
             // narrowed.
             return ErrorOf(Bridge().CallVoid(plugin, JavaMethod("VibratePredefined", "(I)V"),
                                              std::int64_t{5}));
         },
         "VibratePredefined(I)V: argument 1 is long, the signature wants int"},
        {"another return type",
         [&] { return ErrorOf(Bridge().CallBoolean(device, JavaMethod("Reset", "()V"))); },
         "Reset()V returns void, not boolean"},
        {"a signature the bridge cannot pass",
         [&] { return ErrorOf(Bridge().CallVoid(device, JavaMethod("Scale", "(F)V"))); },
         "Scale(F)V: the signature cannot be read, or it has a type the bridge cannot pass"},
        {"a call on a null object",
         [&] { return ErrorOf(Bridge().CallBoolean(none, kHasVibrator)); },
         "HasVibrator()Z called on a null object"},
        {"a Java exception",
         [&] {
             // The method exists and the argument fits, so this error is thrown by Java code
             // during the call. It comes back as the exception's class and message, with no method
             // name in front.
             return ErrorOf(Bridge().CallVoid(device, kConfigure, std::string_view("bogus=1")));
         },
         "java.lang.IllegalArgumentException: unknown setting 'bogus'"},
        {"a Java exception in a constructor",
         [] {
             // The cast gives the null a type, so the bridge sees a JavaObject argument. The
             // result is the same as for a pointer to a null object.
             return ErrorOf(Bridge().Construct(kPlugin, kPluginConstructor,
                                               static_cast<const JavaObject*>(nullptr)));
         },
         "com.emberdash.haptics.VibrateController (Landroid/app/Activity;)V: "
         "java.lang.NullPointerException"},
    };
    for (const Case& c : cases) {
        // The VM's own messages (after the exception's class) are not checked.
        const std::string error = c.call();
        // substr stops at the end of a shorter message, so a short or empty one fails the
        // comparison instead of throwing.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.what << ": " << error;
        // JNI forbids most calls while an exception is pending. If a case left one behind, this
        // ordinary call would fail, and the message says after which case.
        const auto next = Bridge().CallString(device, kTakeRecord, {});
        EXPECT_TRUE(next.Ok()) << "after " << c.what << ": " << ErrorOf(next);
    }
}

TEST(JavaBridgeTest, StringsCrossAsUnicodeBothWays) {
    StandInPhone phone;
    const JavaObject device = Device();
    // The phone refuses the unknown key and names it in its message: the key
    // travels into Java and back. A byte that is not UTF-8 arrives as U+FFFD.
    const auto refused =
        Bridge().CallVoid(device, kConfigure, std::string_view("\xC3\xA9\xF0\x9D\x84\x9E\xFF=1"));
    // The key has three parts. C3 A9 is a two-byte character and comes back unchanged. F0 9D 84 9E
    // lies above U+FFFF, so Java holds it as two UTF-16 units, and it must return as the same four
    // bytes. FF never occurs in UTF-8 and returns as EF BF BD, the bytes of U+FFFD.
    EXPECT_EQ(ErrorOf(refused),
              "java.lang.IllegalArgumentException: unknown setting "
              "'\xC3\xA9\xF0\x9D\x84\x9E\xEF\xBF\xBD'");
}

TEST(JavaBridgeTest, AMethodLookedUpOnOneClassIsLookedUpAgainOnAnother) {
    StandInPhone phone;
    const JavaObject device = Device();
    const JavaObject activity = Activity();
    // A method object of this test's own, so no earlier test has used it and the device is the
    // first class it is looked up on.
    const JavaMethod takeRecord("TakeRecord", "()Ljava/lang/String;");
    ASSERT_TRUE(Bridge().CallString(device, takeRecord, {}).Ok());
    // The activity has no such method: its id from the device's class must not be used.
    const std::string error = ErrorOf(Bridge().CallString(activity, takeRecord, {}));
    const std::string expected =
        "no method TakeRecord()Ljava/lang/String; in com.emberdash.player.PlayerActivity: "
        "java.lang.NoSuchMethodError";
    EXPECT_EQ(error.substr(0, expected.size()), expected) << error;
    // Back on the first class the same object works again: the failed lookup on the activity has
    // not spoiled it.
    EXPECT_TRUE(Bridge().CallString(device, takeRecord, {}).Ok());
}

TEST(JavaBridgeTest, TheProcessHasOneVmThatEveryBridgeShares) {
    // Declared first because the rest relies on a running VM, which the next line confirms.
    StandInPhone phone;
    ASSERT_TRUE(engine::JniBridge::VmRunning());
    // Options only matter to the bridge that starts the VM; this one joins it.
    engine::JniBridge second(engine::JniOptions{"/nonexistent/libjvm.so", "", {}});
    // The second bridge was given a library path that does not exist, so this read can only
    // succeed through the VM that already runs.
    auto activity = second.GetStatic(kPlayer, "currentActivity", kActivity);
    ASSERT_TRUE(activity.Ok()) << activity.Error().message;
    EXPECT_FALSE(activity.Value().IsNull());
    // An object of one bridge is not an argument for another.
    EXPECT_EQ(ErrorOf(Bridge().Construct(kPlugin, kPluginConstructor, &activity.Value())),
              "<init>(Landroid/app/Activity;)V: argument 1 is an object of another bridge");
}

TEST(JavaBridgeTest, WithoutAVmLibraryEveryCallFailsWithTheReason) {
    // Another test in the same process may have started the VM, and then the bad path below would
    // never be tried.
    if (engine::JniBridge::VmRunning())
        GTEST_SKIP() << "a VM already runs in this process (run the test on its own)";
    // Creating the bridge reports nothing. The missing library shows as the error of each call.
    engine::JniBridge bridge(engine::JniOptions{"/nonexistent/libjvm.so", "", {}});
    const std::string reason = "cannot load the Java VM library '/nonexistent/libjvm.so': ";
    // The second round shows that a failed start is reported in full again, not just the first
    // time.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::string error = ErrorOf(bridge.GetStatic(kPlayer, "currentActivity", kActivity));
        // The system loader's own text follows the colon and differs between platforms, so the
        // beginning and the hint are checked separately.
        EXPECT_EQ(error.substr(0, reason.size()), reason) << error;
        EXPECT_NE(error.find("(set JAVA_HOME to a JDK)"), std::string::npos) << error;
    }
    // The failed attempts must not count as a running VM, or later bridges would try to join one
    // that does not exist.
    EXPECT_FALSE(engine::JniBridge::VmRunning());
}

}  // namespace
