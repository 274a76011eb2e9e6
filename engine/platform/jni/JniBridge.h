// The Java bridge over JNI: the desktop's and Android's way to the plug-ins'
// Java side (see JavaBridge.h for the operations and their error rules).
//
// One Java VM per process, never destroyed (HotSpot cannot make a second one):
// on the desktop the first bridge call starts it (or joins one that is already
// running, JNI_GetCreatedJavaVMs), on Android the host gives its own
// (OnHostVm). Starting loads the VM library at run time, so a program linked
// with this bridge runs without Java until a call needs it; the library is the
// first that exists of
//   1. JniOptions::vmLibrary,
//   2. $JAVA_HOME/lib/server/libjvm.so,
//   3. the JDK found when the build was configured,
//   4. "libjvm.so" through the loader's search path.
// The VM is started with -Djava.class.path=<classPath> and -Xrs (it leaves
// SIGINT, SIGTERM and SIGQUIT to the program; it still owns SIGSEGV, which it
// uses for its own checks) plus JniOptions::vmOptions. If it cannot start, every
// call of the bridge fails with the reason; a start is tried once per process.
//
// Each call runs in its own JNI local frame, so the local references it makes
// are freed when it returns; objects handed out are global references, freed
// by JavaObject::Release. Classes are looked up once per bridge and kept as
// global references; method ids are kept in the JavaMethod. After every JNI
// call that can raise, a pending exception is taken (described by its
// toString(), then cleared) before anything else touches the VM. Strings cross
// as UTF-16, converted from and to UTF-8 (invalid bytes become U+FFFD). The
// classes of object arguments are not checked against the signature.
//
// Classes are found with FindClass, that is with the class loader of the Java
// code that called into native code, or the system loader on a thread with no
// Java frames: on the desktop that is the class path. On Android the app's own
// classes (the plug-in) are found only from native code that Java called (the
// game's main thread), not from a thread that native code made and attached.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/JavaBridge.h"

namespace engine {

struct JniOptions {
    std::string vmLibrary;               // empty: looked for as above
    std::string classPath;               // the VM's class path, entries separated by ':'
    std::vector<std::string> vmOptions;  // more options for the VM ("-Xcheck:jni")
};

class JniBridge final : public JavaBridge {
public:
    // A bridge that starts the process's VM at its first call, or joins the running one.
    explicit JniBridge(JniOptions options);
    // A bridge on a VM that the host made (`javaVm` is its JavaVM*).
    static std::unique_ptr<JniBridge> OnHostVm(void* javaVm);
    // Frees the bridge's classes; the VM goes on. Objects of the bridge must be released first.
    ~JniBridge() override;
    JniBridge(const JniBridge&) = delete;
    JniBridge& operator=(const JniBridge&) = delete;

    JavaResult<JavaObject> GetStatic(std::string_view className, std::string_view field,
                                     std::string_view signature) override;
    JavaResult<JavaObject> Construct(std::string_view className, const JavaMethod& constructor,
                                     std::span<const JavaArgument> arguments) override;
    JavaResult<void> CallVoid(const JavaObject& target, const JavaMethod& method,
                              std::span<const JavaArgument> arguments) override;
    JavaResult<bool> CallBoolean(const JavaObject& target, const JavaMethod& method,
                                 std::span<const JavaArgument> arguments) override;
    JavaResult<std::optional<std::vector<std::int32_t>>> CallIntArray(
        const JavaObject& target, const JavaMethod& method,
        std::span<const JavaArgument> arguments) override;
    JavaResult<std::optional<std::vector<bool>>> CallBooleanArray(
        const JavaObject& target, const JavaMethod& method,
        std::span<const JavaArgument> arguments) override;
    JavaResult<std::optional<std::string>> CallString(
        const JavaObject& target, const JavaMethod& method,
        std::span<const JavaArgument> arguments) override;

    using JavaBridge::CallBoolean;
    using JavaBridge::CallVoid;
    using JavaBridge::Construct;

    // The VM library that a bridge without JniOptions::vmLibrary loads (2. to 4. above).
    static std::string DefaultVmLibrary();
    // Whether this process has a running VM (made by a bridge, or given by the host).
    static bool VmRunning();

protected:
    void ReleaseObject(void* ref, void* type) override;

private:
    struct Impl;
    explicit JniBridge(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
