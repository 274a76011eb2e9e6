// The JVM tests' Java side: the process's JNI bridge, started on the haptics
// plug-in and the stand-in Android classes with -Xcheck:jni, and the stand-in
// phone those classes pretend to be (StandInDevice.java), reset for each test.
#pragma once

#include <string>
#include <string_view>

#include "engine/platform/JavaBridge.h"
#include "engine/platform/jni/JniBridge.h"

namespace jvm_test {

// One bridge for the whole process (the VM starts at its first call).
engine::JniBridge& Bridge();
// The class path of the plug-in's and the stand-ins' jars.
std::string ClassPath();

class StandInPhone {
public:
    // The default phone (see StandInDevice.java), quiet, with an empty record.
    StandInPhone();
    // "key=value ..." settings; fails the test when the phone refuses them.
    void Configure(std::string_view settings);
    // The requests that reached the phone since the last call, one a line.
    std::string TakeRecord();

private:
    engine::JavaObject device_;
};

}  // namespace jvm_test
