// JniBridge in a build configured without a JDK: every call fails, saying so.
#include "engine/platform/jni/JniBridge.h"

namespace engine {
namespace {

// Each operation below returns this one error, which converts implicitly to whichever JavaResult
// it declares.
JavaError Unavailable() {
    return JavaError{"this build has no Java bridge: no JDK was found when it was configured"};
}

}  // namespace

// The header only declares Impl; it must be complete here, before the constructors and destructor
// that create and destroy it through unique_ptr.
struct JniBridge::Impl {};

// Construction succeeds and drops the options, so a caller learns that Java is missing from its
// first call's result, not from here.
JniBridge::JniBridge(JniOptions) : impl_(std::make_unique<Impl>()) {}
JniBridge::JniBridge(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
JniBridge::~JniBridge() = default;

std::unique_ptr<JniBridge> JniBridge::OnHostVm(void*) {
    // Plain new is needed because std::make_unique cannot reach the private constructor. The
    // result is never null, and the host's pointer is ignored.
    return std::unique_ptr<JniBridge>(new JniBridge(std::make_unique<Impl>()));
}

std::string JniBridge::DefaultVmLibrary() {
    return "";
}

bool JniBridge::VmRunning() {
    return false;
}

JavaResult<JavaObject> JniBridge::GetStatic(std::string_view, std::string_view, std::string_view) {
    return Unavailable();
}
JavaResult<JavaObject> JniBridge::Construct(std::string_view, const JavaMethod&,
                                            std::span<const JavaArgument>) {
    return Unavailable();
}
JavaResult<void> JniBridge::CallVoid(const JavaObject&, const JavaMethod&,
                                     std::span<const JavaArgument>) {
    return Unavailable();
}
JavaResult<bool> JniBridge::CallBoolean(const JavaObject&, const JavaMethod&,
                                        std::span<const JavaArgument>) {
    return Unavailable();
}
JavaResult<std::optional<std::vector<std::int32_t>>> JniBridge::CallIntArray(
    const JavaObject&, const JavaMethod&, std::span<const JavaArgument>) {
    return Unavailable();
}
JavaResult<std::optional<std::vector<bool>>> JniBridge::CallBooleanArray(
    const JavaObject&, const JavaMethod&, std::span<const JavaArgument>) {
    return Unavailable();
}
JavaResult<std::optional<std::string>> JniBridge::CallString(const JavaObject&, const JavaMethod&,
                                                             std::span<const JavaArgument>) {
    return Unavailable();
}
// Nothing to free: GetStatic and Construct always fail here, so this bridge hands out no objects.
void JniBridge::ReleaseObject(void*, void*) {}

}  // namespace engine
