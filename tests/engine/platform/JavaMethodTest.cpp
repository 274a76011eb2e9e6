// The Java bridge's signatures and argument checks, which need no Java VM.
#include <gtest/gtest.h>

#include "engine/platform/JavaBridge.h"

namespace {

using engine::JavaArgument;
using engine::JavaMethod;
using engine::JavaType;

TEST(JavaMethodTest, SignaturesAreReadIntoTheTypesTheBridgePasses) {
    struct Case {
        const char* signature;
        bool valid;
        std::vector<JavaType> parameters;
        JavaType returns;
    };
    const std::vector<Case> cases = {
        {"()V", true, {}, JavaType::Void},
        {"(JI)V", true, {JavaType::Long, JavaType::Int}, JavaType::Void},
        {"([J[II)V",
         true,
         {JavaType::LongArray, JavaType::IntArray, JavaType::Int},
         JavaType::Void},
        {"(Landroid/app/Activity;Ljava/lang/String;)Z",
         true,
         {JavaType::Object, JavaType::String},
         JavaType::Boolean},
        {"()[I", true, {}, JavaType::IntArray},
        {"()[Z", true, {}, JavaType::BooleanArray},
        {"()Ljava/lang/String;", true, {}, JavaType::String},
        {"(F)V", false, {}, JavaType::Invalid},                  // no float arguments
        {"(Z)V", false, {}, JavaType::Invalid},                  // nor boolean ones
        {"([[I)V", false, {}, JavaType::Invalid},                // nor nested arrays
        {"(Ljava/lang/String)V", false, {}, JavaType::Invalid},  // no ';'
        {"(L;)V", false, {}, JavaType::Invalid},
        {"(I", false, {}, JavaType::Invalid},
        {"(I)", false, {}, JavaType::Invalid},
        {"(I)VV", false, {}, JavaType::Invalid},
        {"I)V", false, {}, JavaType::Invalid},
        {"(IIIIIIIII)V", false, {}, JavaType::Invalid},  // more than kMaxParameters
    };
    for (const Case& c : cases) {
        const JavaMethod method("M", c.signature);
        EXPECT_EQ(method.Valid(), c.valid) << c.signature;
        // For a signature that cannot be used, the test asks for nothing beyond Valid() being
        // false; the types in those rows are fillers and are not compared.
        if (!c.valid)
            continue;
        EXPECT_EQ(std::vector<JavaType>(method.Parameters().begin(), method.Parameters().end()),
                  c.parameters)
            << c.signature;
        EXPECT_EQ(method.Returns(), c.returns) << c.signature;
    }
}

// CheckCall hands back an error when the call does not fit, so a false result means that the call
// matches. Apart from the last two, the calls go against one signature that wants long[], int[]
// and int, in that order.
TEST(JavaMethodTest, ACallMustMatchTheSignatureInCountTypeAndResult) {
    const JavaMethod waveform("VibrateWaveform", "([J[II)V");
    const std::vector<std::int64_t> timings{0, 100};
    const std::vector<std::int32_t> amplitudes{0, 255};
    const JavaArgument right[] = {engine::JavaArray<std::int64_t>(timings),
                                  engine::JavaArray<std::int32_t>(amplitudes), std::int32_t{-1}};
    EXPECT_FALSE(waveform.CheckCall(right, JavaType::Void));
    // Null arrays are arrays of their type.
    const JavaArgument nulls[] = {engine::JavaArray<std::int64_t>(),
                                  engine::JavaArray<std::int32_t>(std::nullopt), std::int32_t{0}};
    EXPECT_FALSE(waveform.CheckCall(nulls, JavaType::Void));

    // The first two arguments are both of the wrong type, but the message names the first one,
    // counting from 1.
    const JavaArgument swapped[] = {engine::JavaArray<std::int32_t>(amplitudes),
                                    engine::JavaArray<std::int64_t>(timings), std::int32_t{-1}};
    EXPECT_EQ(waveform.CheckCall(swapped, JavaType::Void)->message,
              "VibrateWaveform([J[II)V: argument 1 is int[], the signature wants long[]");
    // The two arguments that are left have the right types, so the count alone is wrong.
    EXPECT_EQ(waveform.CheckCall(std::span(right, 2), JavaType::Void)->message,
              "VibrateWaveform([J[II)V takes 3 arguments, given 2");
    EXPECT_EQ(waveform.CheckCall(right, JavaType::Boolean)->message,
              "VibrateWaveform([J[II)V returns void, not boolean");
    // Wrong in count and in type, as a string stands where a long belongs; the count is what gets
    // reported.
    const JavaArgument text[] = {std::string_view("x")};
    EXPECT_EQ(JavaMethod("Vibrate", "(JI)V").CheckCall(text, JavaType::Void)->message,
              "Vibrate(JI)V takes 2 arguments, given 1");
    // The missing argument is not mentioned: a signature that cannot be read is reported ahead of
    // the count.
    EXPECT_EQ(JavaMethod("Scale", "(F)V").CheckCall({}, JavaType::Void)->message,
              "Scale(F)V: the signature cannot be read, or it has a type the bridge cannot pass");
}

}  // namespace
