/*
 * Runs Java code from C++ through JNI, on a VM that is created here, found already running or
 * handed over by the host. An instance call goes through Impl::Call: the arguments are checked,
 * the thread's environment is fetched (starting the VM if needed), the method id is looked up, a
 * local frame is pushed, the arguments are boxed and the JNI call is made. A pending Java
 * exception is cleared and comes back as a JavaError value. The VM pointer is shared by the whole
 * process, while class entries and their global references belong to one bridge.
 */
#include "engine/platform/jni/JniBridge.h"

#include <dlfcn.h>
#include <jni.h>

#include <cstdlib>
#include <filesystem>
#include <type_traits>

#include "engine/platform/Unicode.h"

namespace engine {
namespace {

using CreatedVmsFunction = jint (*)(JavaVM**, jsize, jsize*);
using CreateVmFunction = jint (*)(JavaVM**, void**, void*);

constexpr jint kJniVersion = JNI_VERSION_1_6;

// The process's VM: made or joined once, never destroyed.
struct ProcessVm {
    JavaVM* vm = nullptr;
    bool startTried = false;
    std::string failure;  // why the one start failed
};
ProcessVm& Vm() {
    static ProcessVm vm;
    return vm;
}

// Numbers start at 1 and run across all bridges, so 0 never names a class. A JavaMethod's cache
// compares this number and not the entry's address, which could be reused after a bridge is gone.
std::uint64_t NextClassSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

std::string JniCodeName(jint code) {
    switch (code) {
        case JNI_ERR:
            return "JNI_ERR";
        case JNI_EDETACHED:
            return "JNI_EDETACHED";
        case JNI_EVERSION:
            return "JNI_EVERSION";
        case JNI_ENOMEM:
            return "JNI_ENOMEM";
        case JNI_EEXIST:
            return "JNI_EEXIST";
        case JNI_EINVAL:
            return "JNI_EINVAL";
        default:
            return std::to_string(code);
    }
}

std::string SlashedName(std::string_view className) {
    std::string name(className);
    for (char& c : name) {
        if (c == '.')
            c = '/';
    }
    return name;
}

// Pops the call's local frame, freeing every local reference made inside it.
class LocalFrame {
public:
    // A failed push leaves a Java exception pending, so callers clear that and test Pushed()
    // before making references.
    LocalFrame(JNIEnv* env, jint capacity)
        : env_(env), pushed_(env->PushLocalFrame(capacity) == 0) {}
    ~LocalFrame() {
        // Popping after a failed push would free the frame of whoever called, along with
        // references still in use.
        if (pushed_)
            env_->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool Pushed() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_;
};

// Maps an element type to the JNI type of the same width. The two can still be distinct C++ types,
// which NewArray handles by copying.
template <class T>
struct JniElement;
template <>
struct JniElement<std::int32_t> {
    using Type = jint;
};
template <>
struct JniElement<std::int64_t> {
    using Type = jlong;
};

}  // namespace

// State of one bridge. `classes` owns the entries and JavaObjects point to them through Type(), so
// the bridge has to outlive any call made on an object it produced.
struct JniBridge::Impl {
    struct ClassEntry {
        jclass type = nullptr;  // global reference
        std::uint64_t serial = 0;
        std::string name;  // with slashes, as FindClass takes it
        std::string Dotted() const {
            std::string dotted = name;
            for (char& c : dotted) {
                if (c == '/')
                    c = '.';
            }
            return dotted;
        }
    };

    JniOptions options;
    // Held by pointer so that an entry keeps its address while the vector grows; callers and
    // JavaObjects hold on to that address.
    std::vector<std::unique_ptr<ClassEntry>> classes;
    jmethodID throwableToString = nullptr;
    jclass throwable = nullptr;  // global reference
    jmethodID classGetName = nullptr;

    // The thread's environment, starting the VM if this is the first call.
    JavaResult<JNIEnv*> Env();
    std::optional<JavaError> StartVm();

    // The pending exception, cleared and described; nothing when none is pending.
    std::optional<JavaError> TakeException(JNIEnv* env);
    std::string Describe(JNIEnv* env, jthrowable thrown);
    std::string ReadString(JNIEnv* env, jstring text);

    JavaResult<ClassEntry*> ClassNamed(JNIEnv* env, std::string_view className);
    // The thread's environment and a class by name.
    JavaResult<std::pair<JNIEnv*, ClassEntry*>> EnvAndClass(std::string_view className);
    JavaResult<ClassEntry*> ClassOf(JNIEnv* env, jobject object);
    JavaResult<jmethodID> MethodId(JNIEnv* env, const ClassEntry& entry, const JavaMethod& method);
    JavaResult<JavaObject> Hold(JniBridge& bridge, JNIEnv* env, jobject local);

    // A new Java array (a local reference) holding `elements`, or null for a null view.
    template <class T, class JniArray, class Jni = typename JniElement<T>::Type>
    JavaResult<jobject> NewArray(JNIEnv* env, const JavaArray<T>& elements,
                                 JniArray (JNIEnv::*make)(jsize),
                                 void (JNIEnv::*fill)(JniArray, jsize, jsize, const Jni*));
    // Fills `values` from `arguments`, making Java arrays and strings in the current frame.
    std::optional<JavaError> Box(JniBridge& bridge, JNIEnv* env, const JavaMethod& method,
                                 std::span<const JavaArgument> arguments, jvalue* values);

    // Checks, boxes and makes one instance call; `invoke(env, object, id, values)`
    // makes the JNI call itself and turns its result into the value.
    template <class T, class Invoke>
    JavaResult<T> Call(JniBridge& bridge, const JavaObject& target, const JavaMethod& method,
                       std::span<const JavaArgument> arguments, JavaType returns, Invoke invoke);
    // An instance call returning an array, its elements read with `read` and
    // converted to Out (nullopt for a null array).
    template <class Out, class Jni, class JniArray>
    JavaResult<std::optional<std::vector<Out>>> CallArray(
        JniBridge& bridge, const JavaObject& target, const JavaMethod& method,
        std::span<const JavaArgument> arguments, JavaType returns,
        void (JNIEnv::*read)(JniArray, jsize, jsize, Jni*));
};

JniBridge::JniBridge(JniOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
}

JniBridge::JniBridge(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// With the pointer stored, StartVm returns at once and no library is loaded. The bridge keeps
// default options, which go unused because no VM is created.
std::unique_ptr<JniBridge> JniBridge::OnHostVm(void* javaVm) {
    ProcessVm& vm = Vm();
    vm.vm = static_cast<JavaVM*>(javaVm);
    // If the host passed null, this flag makes StartVm report an error rather than create a VM.
    vm.startTried = true;
    return std::unique_ptr<JniBridge>(new JniBridge(std::make_unique<Impl>()));
}

JniBridge::~JniBridge() {
    JavaVM* vm = Vm().vm;
    JNIEnv* env = nullptr;
    // The references can be deleted only through an environment of this thread. Where the thread
    // has none, or the process has no VM, the destructor returns without attaching.
    if (vm == nullptr || vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion) != JNI_OK)
        return;
    for (const auto& entry : impl_->classes)
        env->DeleteGlobalRef(entry->type);
    if (impl_->throwable != nullptr)
        env->DeleteGlobalRef(impl_->throwable);
}

// Tries JAVA_HOME first, then the path fixed at build time if there is one, then the bare name,
// which dlopen looks up in the loader's search path. JAVA_HOME=/opt/jdk gives
// /opt/jdk/lib/server/libjvm.so, provided that file exists.
std::string JniBridge::DefaultVmLibrary() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (const char* home = std::getenv("JAVA_HOME"); home != nullptr && *home != '\0') {
        const fs::path candidate = fs::path(home) / "lib" / "server" / "libjvm.so";
        if (fs::exists(candidate, ec))
            return candidate.string();
    }
#ifdef RUNNER_JVM_LIBRARY
    if (fs::exists(RUNNER_JVM_LIBRARY, ec))
        return RUNNER_JVM_LIBRARY;
#endif
    return "libjvm.so";
}

bool JniBridge::VmRunning() {
    return Vm().vm != nullptr;
}

// Makes sure the process has a VM: keeps the one it has, joins one that other code created, or
// creates one. Success is nullopt. Failures before the creation call leave startTried false, so a
// later call may try again with other options; a failed creation is final for the process.
std::optional<JavaError> JniBridge::Impl::StartVm() {
    ProcessVm& process = Vm();
    if (process.vm != nullptr)
        return std::nullopt;
    if (process.startTried)
        return JavaError{"the Java VM of this process failed to start earlier: " + process.failure};

    const std::string library = options.vmLibrary.empty() ? DefaultVmLibrary() : options.vmLibrary;
    // Local: the VM loads its own libraries, and nothing else needs its symbols.
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        return JavaError{"cannot load the Java VM library '" + library + "': " +
                         (why != nullptr ? why : "unknown reason") + " (set JAVA_HOME to a JDK)"};
    }
    // Looked up by name because the library is loaded at run time and not linked. The handle stays
    // open, since the VM's code has to remain mapped while the process uses it.
    auto created = reinterpret_cast<CreatedVmsFunction>(dlsym(handle, "JNI_GetCreatedJavaVMs"));
    auto create = reinterpret_cast<CreateVmFunction>(dlsym(handle, "JNI_CreateJavaVM"));
    if (created == nullptr || create == nullptr)
        return JavaError{"'" + library + "' is not a Java VM library (no JNI_CreateJavaVM)"};

    JavaVM* running = nullptr;
    jsize count = 0;
    // JNI_CreateJavaVM fails when the process already has a VM, so a running one is taken over. It
    // keeps the class path and options it was started with; this bridge's own are not applied.
    if (created(&running, 1, &count) == JNI_OK && count > 0) {
        process.vm = running;
        return std::nullopt;
    }

    // -Xrs keeps the VM from installing handlers for signals such as SIGINT and SIGTERM, so the
    // process keeps its own handling of them.
    std::vector<std::string> texts{"-Djava.class.path=" + options.classPath, "-Xrs"};
    texts.insert(texts.end(), options.vmOptions.begin(), options.vmOptions.end());
    std::vector<JavaVMOption> vmOptions(texts.size());
    // The options point into the strings of `texts`, which must not be changed or destroyed before
    // the creation call returns.
    for (std::size_t i = 0; i < texts.size(); ++i)
        vmOptions[i].optionString = texts[i].data();
    JavaVMInitArgs init{};
    init.version = kJniVersion;
    init.nOptions = static_cast<jint>(vmOptions.size());
    init.options = vmOptions.data();
    init.ignoreUnrecognized = JNI_FALSE;

    // Set before the call, so a failure below is remembered and later calls repeat its text
    // instead of creating again.
    process.startTried = true;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    const jint code = create(&vm, reinterpret_cast<void**>(&env), &init);
    if (code != JNI_OK) {
        process.failure = "JNI_CreateJavaVM with '" + library + "' gave " + JniCodeName(code);
        return JavaError{"the Java VM could not be started: " + process.failure};
    }
    process.vm = vm;
    return std::nullopt;
}

// Gives the environment of the calling thread. It is valid on that thread alone, so it is fetched
// for each call and not stored.
JavaResult<JNIEnv*> JniBridge::Impl::Env() {
    if (auto error = StartVm())
        return *error;
    JavaVM* vm = Vm().vm;
    JNIEnv* env = nullptr;
    const jint code = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    // A thread the VM has not seen, for example one started in C++, is attached on first use and
    // stays attached, so its next GetEnv succeeds.
    if (code == JNI_EDETACHED) {
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
            return JavaError{"this thread cannot be attached to the Java VM"};
    } else if (code != JNI_OK) {
        return JavaError{"the Java VM gave no environment (" + JniCodeName(code) + ")"};
    }
    return env;
}

// Copies the string as UTF-16 units and converts them here: JNI's own UTF-8 functions use a
// modified form that encodes U+0000 and characters past U+FFFF differently. `text` must not be
// null.
std::string JniBridge::Impl::ReadString(JNIEnv* env, jstring text) {
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return Utf16ToUtf8(units);
}

// Returns the exception's toString() text. The exception must already be cleared, because the
// lookup and the call are not allowed while one is pending. toString() is Java code and can itself
// throw; that is cleared too and gives a fixed text, so the caller still gets a message.
std::string JniBridge::Impl::Describe(JNIEnv* env, jthrowable thrown) {
    if (throwableToString == nullptr) {
        jclass local = env->FindClass("java/lang/Throwable");
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else if (local != nullptr) {
            // The global reference keeps Throwable loaded and the cached method id valid, which a
            // local reference would not do past its frame.
            throwable = static_cast<jclass>(env->NewGlobalRef(local));
            throwableToString = env->GetMethodID(throwable, "toString", "()Ljava/lang/String;");
            if (env->ExceptionCheck()) {
                env->ExceptionClear();
                throwableToString = nullptr;
            }
            env->DeleteLocalRef(local);
        }
    }
    const std::string unknown = "a Java exception that could not be described";
    if (throwableToString == nullptr)
        return unknown;
    auto text = static_cast<jstring>(env->CallObjectMethod(thrown, throwableToString));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return unknown;
    }
    if (text == nullptr)
        return unknown;
    std::string described = ReadString(env, text);
    env->DeleteLocalRef(text);
    return described;
}

// To be called after a JNI call that can raise and before the next one, since JNI allows few
// functions while an exception is pending. For the same reason ExceptionClear has to come before
// Describe.
std::optional<JavaError> JniBridge::Impl::TakeException(JNIEnv* env) {
    if (!env->ExceptionCheck())
        return std::nullopt;
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = Describe(env, thrown);
    env->DeleteLocalRef(thrown);
    return JavaError{std::move(text)};
}

// Looks in the bridge's own list before asking the VM, so a class found once keeps its entry and
// serial. A class that ClassOf met first through an object is found here too, since both store the
// slashed name.
JavaResult<JniBridge::Impl::ClassEntry*> JniBridge::Impl::ClassNamed(JNIEnv* env,
                                                                     std::string_view className) {
    const std::string name = SlashedName(className);
    for (const auto& entry : classes) {
        if (entry->name == name)
            return entry.get();
    }
    jclass local = env->FindClass(name.c_str());
    if (auto error = TakeException(env))
        return JavaError{"class " + std::string(className) + " not found: " + error->message};
    if (local == nullptr)
        return JavaError{"class " + std::string(className) + " not found"};
    auto entry = std::make_unique<ClassEntry>();
    // FindClass gives a local reference, which ends with its frame; the entry needs one that lasts
    // as long as the bridge.
    entry->type = static_cast<jclass>(env->NewGlobalRef(local));
    entry->serial = NextClassSerial();
    entry->name = name;
    env->DeleteLocalRef(local);
    classes.push_back(std::move(entry));
    return classes.back().get();
}

JavaResult<std::pair<JNIEnv*, JniBridge::Impl::ClassEntry*>> JniBridge::Impl::EnvAndClass(
    std::string_view className) {
    auto env = Env();
    if (!env.Ok())
        return env.Error();
    auto entry = ClassNamed(env.Value(), className);
    if (!entry.Ok())
        return entry.Error();
    return std::pair{env.Value(), entry.Value()};
}

// Finds or adds the entry of an object's class. References to one class can differ as pointers, so
// IsSameObject compares them. `object` must not be null; Hold tests for that.
JavaResult<JniBridge::Impl::ClassEntry*> JniBridge::Impl::ClassOf(JNIEnv* env, jobject object) {
    jclass local = env->GetObjectClass(object);
    for (const auto& entry : classes) {
        if (env->IsSameObject(entry->type, local)) {
            env->DeleteLocalRef(local);
            return entry.get();
        }
    }
    // Its name, for lookups by name and messages: Class.getName().
    if (classGetName == nullptr) {
        // The class of a class object is java.lang.Class, so one cached getName id serves for
        // every class.
        jclass classClass = env->GetObjectClass(local);
        classGetName = env->GetMethodID(classClass, "getName", "()Ljava/lang/String;");
        env->DeleteLocalRef(classClass);
        if (auto error = TakeException(env))
            return JavaError{"the class of an object cannot be named: " + error->message};
    }
    auto text = static_cast<jstring>(env->CallObjectMethod(local, classGetName));
    if (auto error = TakeException(env))
        return JavaError{"the class of an object cannot be named: " + error->message};
    auto entry = std::make_unique<ClassEntry>();
    // getName() gives dots, even for arrays: "[Ljava.lang.String;" is stored as
    // "[Ljava/lang/String;", which is what FindClass takes.
    entry->name = text != nullptr ? SlashedName(ReadString(env, text)) : "";
    entry->type = static_cast<jclass>(env->NewGlobalRef(local));
    entry->serial = NextClassSerial();
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(local);
    classes.push_back(std::move(entry));
    return classes.back().get();
}

// Finds the id of an instance method or constructor in the given class. The method's cache holds
// one class at a time: when the same JavaMethod is used on a second class, the serials differ, the
// id is looked up again and replaces the first.
JavaResult<jmethodID> JniBridge::Impl::MethodId(JNIEnv* env, const ClassEntry& entry,
                                                const JavaMethod& method) {
    JavaMethod::Cache& cache = method.CacheSlot();
    if (cache.owner == entry.serial && cache.id != nullptr)
        return static_cast<jmethodID>(cache.id);
    // GetMethodID also finds inherited methods. The id stays valid while the class is loaded,
    // which the entry's global reference ensures.
    jmethodID id = env->GetMethodID(entry.type, method.Name().c_str(), method.Signature().c_str());
    if (auto error = TakeException(env))
        return JavaError{"no method " + method.Describe() + " in " + entry.Dotted() + ": " +
                         error->message};
    if (id == nullptr)
        return JavaError{"no method " + method.Describe() + " in " + entry.Dotted()};
    cache.owner = entry.serial;
    cache.id = id;
    return id;
}

// Turns a local reference into a JavaObject that outlives the local frame. A Java null gives an
// empty JavaObject and not an error. The local reference itself is left to the caller's frame.
JavaResult<JavaObject> JniBridge::Impl::Hold(JniBridge& bridge, JNIEnv* env, jobject local) {
    if (local == nullptr)
        return JavaObject();
    auto type = ClassOf(env, local);
    if (!type.Ok())
        return type.Error();
    jobject global = env->NewGlobalRef(local);
    if (global == nullptr)
        return JavaError{"the Java VM is out of memory for a reference"};
    return JavaObject(bridge, global, type.Value());
}

template <class T, class JniArray, class Jni>
JavaResult<jobject> JniBridge::Impl::NewArray(JNIEnv* env, const JavaArray<T>& elements,
                                              JniArray (JNIEnv::*make)(jsize),
                                              void (JNIEnv::*fill)(JniArray, jsize, jsize,
                                                                   const Jni*)) {
    // A null view becomes a Java null, while an empty one becomes an array of length 0.
    if (elements.IsNull())
        return jobject{nullptr};
    const auto size = static_cast<jsize>(elements.Elements().size());
    JniArray array = (env->*make)(size);
    if (auto error = TakeException(env))
        return *error;
    // JNI's element type may be another type of the same width (long, long long).
    std::vector<Jni> copy;
    const Jni* data = nullptr;
    // Where the types are the same, the view's memory is used directly; otherwise `copy` holds the
    // converted elements and must live until the fill below.
    if constexpr (std::is_same_v<T, Jni>) {
        data = elements.Elements().data();
    } else {
        copy.assign(elements.Elements().begin(), elements.Elements().end());
        data = copy.data();
    }
    (env->*fill)(array, 0, size, data);
    if (auto error = TakeException(env))
        return *error;
    return jobject{array};
}

// Writes argument i to values[i], so `values` needs room for all of them. jvalue is a union: the
// member written has to match the Java parameter, and callers run CheckCall on the arguments
// first. New arrays and strings are local references in the frame the caller pushed, while objects
// are passed by the reference they already hold.
std::optional<JavaError> JniBridge::Impl::Box(JniBridge& bridge, JNIEnv* env,
                                              const JavaMethod& method,
                                              std::span<const JavaArgument> arguments,
                                              jvalue* values) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const JavaArgument& argument = arguments[i];
        jvalue& value = values[i];
        const std::string which = method.Describe() + ": argument " + std::to_string(i + 1);
        if (const auto* v = std::get_if<std::int32_t>(&argument)) {
            value.i = *v;
        } else if (const auto* v = std::get_if<std::int64_t>(&argument)) {
            value.j = *v;
        } else if (const auto* v = std::get_if<JavaArray<std::int32_t>>(&argument)) {
            auto array = NewArray(env, *v, &JNIEnv::NewIntArray, &JNIEnv::SetIntArrayRegion);
            if (!array.Ok())
                return JavaError{which + ": " + array.Error().message};
            value.l = array.Value();
        } else if (const auto* v = std::get_if<JavaArray<std::int64_t>>(&argument)) {
            auto array = NewArray(env, *v, &JNIEnv::NewLongArray, &JNIEnv::SetLongArrayRegion);
            if (!array.Ok())
                return JavaError{which + ": " + array.Error().message};
            value.l = array.Value();
        } else if (const auto* v = std::get_if<const JavaObject*>(&argument)) {
            const JavaObject* object = *v;
            if (object != nullptr && !object->IsNull() && object->Bridge() != &bridge)
                return JavaError{which + " is an object of another bridge"};
            value.l = object != nullptr ? static_cast<jobject>(object->Ref()) : nullptr;
        } else if (const auto* v = std::get_if<std::string_view>(&argument)) {
            // NewString takes UTF-16 and a length, so embedded zeros and characters past U+FFFF
            // arrive intact, and an empty view gives an empty Java string.
            const std::u16string units = Utf8ToUtf16(*v);
            jstring text = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                                          static_cast<jsize>(units.size()));
            if (auto error = TakeException(env))
                return JavaError{which + ": " + error->message};
            value.l = text;
        }
    }
    return std::nullopt;
}

// The shared path of the instance calls. Argument and target checks come first, so a call they
// reject fails without starting a VM. `invoke` must check for an exception and copy its result
// into C++ values or a global reference before it returns, since the frame then pops and frees the
// local references made in it.
template <class T, class Invoke>
JavaResult<T> JniBridge::Impl::Call(JniBridge& bridge, const JavaObject& target,
                                    const JavaMethod& method,
                                    std::span<const JavaArgument> arguments, JavaType returns,
                                    Invoke invoke) {
    if (auto error = method.CheckCall(arguments, returns))
        return *error;
    if (target.IsNull())
        return JavaError{method.Describe() + " called on a null object"};
    if (target.Bridge() != &bridge)
        return JavaError{method.Describe() + " called on an object of another bridge"};
    auto env = Env();
    if (!env.Ok())
        return env.Error();
    JNIEnv* e = env.Value();
    auto* entry = static_cast<ClassEntry*>(target.Type());
    auto id = MethodId(e, *entry, method);
    if (!id.Ok())
        return id.Error();
    // Each argument makes at most one local reference, an array or a string. The four extra leave
    // room for the result and for exception handling: three arguments ask for seven.
    LocalFrame frame(e, static_cast<jint>(arguments.size()) + 4);
    if (auto error = TakeException(e); error || !frame.Pushed())
        return JavaError{method.Describe() + ": no room for local references"};
    std::array<jvalue, JavaMethod::kMaxParameters + 1> values{};
    if (auto error = Box(bridge, e, method, arguments, values.data()))
        return *error;
    return invoke(e, static_cast<jobject>(target.Ref()), id.Value(), values.data());
}

// Jni and JniArray are deduced from `read`, so GetIntArrayRegion gives jint and jintArray. A Java
// null comes back as nullopt, an empty array as an empty vector.
template <class Out, class Jni, class JniArray>
JavaResult<std::optional<std::vector<Out>>> JniBridge::Impl::CallArray(
    JniBridge& bridge, const JavaObject& target, const JavaMethod& method,
    std::span<const JavaArgument> arguments, JavaType returns,
    void (JNIEnv::*read)(JniArray, jsize, jsize, Jni*)) {
    using Value = std::optional<std::vector<Out>>;
    return Call<Value>(
        bridge, target, method, arguments, returns,
        [&](JNIEnv* e, jobject object, jmethodID id, const jvalue* values) -> JavaResult<Value> {
            auto array = static_cast<JniArray>(e->CallObjectMethodA(object, id, values));
            if (auto error = TakeException(e))
                return *error;
            if (array == nullptr)
                return Value{};
            std::vector<Jni> elements(static_cast<std::size_t>(e->GetArrayLength(array)));
            (e->*read)(array, 0, static_cast<jsize>(elements.size()), elements.data());
            if (auto error = TakeException(e))
                return *error;
            // Converts element by element: for bool, the jboolean bytes 1, 0, 1 become true,
            // false, true.
            return Value{std::vector<Out>(elements.begin(), elements.end())};
        });
}

JavaResult<JavaObject> JniBridge::GetStatic(std::string_view className, std::string_view field,
                                            std::string_view signature) {
    const std::string described = std::string(className) + "." + std::string(field);
    // GetStaticObjectField reads references only, so the signature must start as a class ('L') or
    // an array ('['); "I" is turned down before the VM is touched.
    if (signature.empty() || (signature.front() != 'L' && signature.front() != '['))
        return JavaError{described + ": only object fields can be read, not '" +
                         std::string(signature) + "'"};
    auto found = impl_->EnvAndClass(className);
    if (!found.Ok())
        return found.Error();
    auto [e, entry] = found.Value();
    jclass cls = entry->type;
    const std::string name(field);
    const std::string sig(signature);
    // The lookup may run the class's static initialiser, so the exception caught below can come
    // from Java code and not just from a missing field.
    jfieldID id = e->GetStaticFieldID(cls, name.c_str(), sig.c_str());
    if (auto error = impl_->TakeException(e))
        return JavaError{"no static field " + described + " " + sig + ": " + error->message};
    LocalFrame frame(e, 4);
    if (auto error = impl_->TakeException(e); error || !frame.Pushed())
        return JavaError{described + ": no room for local references"};
    jobject value = e->GetStaticObjectField(cls, id);
    if (auto error = impl_->TakeException(e))
        return JavaError{described + ": " + error->message};
    return impl_->Hold(*this, e, value);
}

JavaResult<JavaObject> JniBridge::Construct(std::string_view className,
                                            const JavaMethod& constructor,
                                            std::span<const JavaArgument> arguments) {
    // In JNI a constructor's signature returns void, hence the check against Void.
    if (auto error = constructor.CheckCall(arguments, JavaType::Void))
        return *error;
    auto found = impl_->EnvAndClass(className);
    if (!found.Ok())
        return found.Error();
    auto [e, entry] = found.Value();
    auto id = impl_->MethodId(e, *entry, constructor);
    if (!id.Ok())
        return id.Error();
    LocalFrame frame(e, static_cast<jint>(arguments.size()) + 4);
    if (auto error = impl_->TakeException(e); error || !frame.Pushed())
        return JavaError{constructor.Describe() + ": no room for local references"};
    std::array<jvalue, JavaMethod::kMaxParameters + 1> values{};
    if (auto error = impl_->Box(*this, e, constructor, arguments, values.data()))
        return *error;
    jobject made = e->NewObjectA(entry->type, id.Value(), values.data());
    if (auto error = impl_->TakeException(e))
        return JavaError{std::string(className) + " " + constructor.Signature() + ": " +
                         error->message};
    jobject global = e->NewGlobalRef(made);
    if (global == nullptr)
        return JavaError{"the Java VM is out of memory for a reference"};
    // NewObjectA makes an instance of exactly this class, so the entry is used as it is, with no
    // ClassOf lookup.
    return JavaObject(*this, global, entry);
}

JavaResult<void> JniBridge::CallVoid(const JavaObject& target, const JavaMethod& method,
                                     std::span<const JavaArgument> arguments) {
    // Call needs a value type to return, so the lambda gives a placeholder true that is dropped
    // below; just the error matters.
    auto result = impl_->Call<bool>(
        *this, target, method, arguments, JavaType::Void,
        [&](JNIEnv* e, jobject object, jmethodID id, const jvalue* values) -> JavaResult<bool> {
            e->CallVoidMethodA(object, id, values);
            if (auto error = impl_->TakeException(e))
                return *error;
            return true;
        });
    if (!result.Ok())
        return result.Error();
    return {};
}

JavaResult<bool> JniBridge::CallBoolean(const JavaObject& target, const JavaMethod& method,
                                        std::span<const JavaArgument> arguments) {
    return impl_->Call<bool>(
        *this, target, method, arguments, JavaType::Boolean,
        [&](JNIEnv* e, jobject object, jmethodID id, const jvalue* values) -> JavaResult<bool> {
            const jboolean value = e->CallBooleanMethodA(object, id, values);
            if (auto error = impl_->TakeException(e))
                return *error;
            return value != JNI_FALSE;
        });
}

JavaResult<std::optional<std::vector<std::int32_t>>> JniBridge::CallIntArray(
    const JavaObject& target, const JavaMethod& method, std::span<const JavaArgument> arguments) {
    return impl_->CallArray<std::int32_t>(*this, target, method, arguments, JavaType::IntArray,
                                          &JNIEnv::GetIntArrayRegion);
}

JavaResult<std::optional<std::vector<bool>>> JniBridge::CallBooleanArray(
    const JavaObject& target, const JavaMethod& method, std::span<const JavaArgument> arguments) {
    // jboolean is a byte: the bytes are read, then each becomes a bool.
    return impl_->CallArray<bool>(*this, target, method, arguments, JavaType::BooleanArray,
                                  &JNIEnv::GetBooleanArrayRegion);
}

JavaResult<std::optional<std::string>> JniBridge::CallString(
    const JavaObject& target, const JavaMethod& method, std::span<const JavaArgument> arguments) {
    using Value = std::optional<std::string>;
    return impl_->Call<Value>(
        *this, target, method, arguments, JavaType::String,
        [&](JNIEnv* e, jobject object, jmethodID id, const jvalue* values) -> JavaResult<Value> {
            auto text = static_cast<jstring>(e->CallObjectMethodA(object, id, values));
            if (auto error = impl_->TakeException(e))
                return *error;
            // A Java null is nullopt and "" is an empty string, so callers can tell them apart.
            if (text == nullptr)
                return Value{};
            return Value{impl_->ReadString(e, text)};
        });
}

// Deletes a global reference using just the process's VM, so no bridge state is needed. A thread
// without an environment is not attached for this, and the reference then stays.
void JniBridge::ReleaseObject(void* ref, void*) {
    JavaVM* vm = Vm().vm;
    JNIEnv* env = nullptr;
    if (vm != nullptr && vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion) == JNI_OK)
        env->DeleteGlobalRef(static_cast<jobject>(ref));
}

}  // namespace engine
