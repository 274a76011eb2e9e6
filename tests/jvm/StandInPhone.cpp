#include "tests/jvm/StandInPhone.h"

#include <gtest/gtest.h>

namespace jvm_test {

std::string ClassPath() {
    return RUNNER_JAVA_CLASS_PATH;
}

engine::JniBridge& Bridge() {
    static engine::JniBridge bridge(engine::JniOptions{"", ClassPath(), {"-Xcheck:jni"}});
    return bridge;
}

StandInPhone::StandInPhone() {
    static const engine::JavaMethod constructor("<init>", "()V");
    static const engine::JavaMethod reset("Reset", "()V");
    auto made = Bridge().Construct("com.emberdash.standin.StandInDevice", constructor);
    if (!made.Ok()) {
        ADD_FAILURE() << "no stand-in phone: " << made.Error().message;
        return;
    }
    device_ = std::move(made.Value());
    const auto done = Bridge().CallVoid(device_, reset);
    EXPECT_TRUE(done.Ok()) << done.Error().message;
    // Set after the reset, as a change on top of the default phone.
    Configure("echo=false");
}

void StandInPhone::Configure(std::string_view settings) {
    static const engine::JavaMethod configure("Configure", "(Ljava/lang/String;)V");
    const auto done = Bridge().CallVoid(device_, configure, settings);
    EXPECT_TRUE(done.Ok()) << settings << ": " << done.Error().message;
}

std::string StandInPhone::TakeRecord() {
    static const engine::JavaMethod take("TakeRecord", "()Ljava/lang/String;");
    auto record = Bridge().CallString(device_, take, {});
    if (!record.Ok()) {
        ADD_FAILURE() << record.Error().message;
        return "";
    }
    // A Java null becomes "(null)", so no test can mistake it for an empty record.
    return record.Value().value_or("(null)");
}

}  // namespace jvm_test
