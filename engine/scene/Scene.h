// The scene: owner of every scene object, the driver of component hooks, the
// home of timed routines, and the answer to component queries.
//
// A live scene runs hooks; a storage scene (templates held by the content) only
// holds objects. Order: "scene order" is depth first over the root objects in
// their order, an object before its children, components in order; it is cached
// and rebuilt after a structural change. Waking a subtree (after loading or
// copying it, or when it becomes active) runs every creation hook of the batch in
// scene order, then every enable hook. Destruction is queued and carried out by
// FlushDestroyed at the end of the frame: disable hooks, destroy hooks, routines
// stopped, memory freed; until then objects stay in the scene and in queries.
// Guarded passes: while the scene runs a pass over components (Scene::Pass: the
// start and tick pass, the physics-step hooks, the physics world's step with its
// reports, and the frame loop's steps around them), nothing is freed under it: a
// FlushDestroyed or an UnloadForNextScene asked for by a hook queues what it
// would free (unloaded roots take no more hooks from then on) and it is carried
// out when the outermost pass ends, as a physics world refuses structural changes
// while it steps.
// Hook dispatch: with the scene order the scene keeps the lists of components
// whose classes override the tick and the physics-step hooks (ComponentType.h),
// and the frame steps walk those; the start pass walks the scene order only in
// frames after a component that never started was enabled. Component queries
// compare our own type ids (ComponentCast), never type names.
// Context: a scene runs in the session context that was current when it was
// made, or the one it is given (SessionContext.h), and makes that context
// current while it makes objects and runs hooks, so that what a hook reads
// through the engine's facades is its own session's whatever else is bound.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/context/SessionContext.h"
#include "engine/math/Vec.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// Per-scene settings that content may author.
struct SceneSettings {
    Vec3 gravity{0.f, -9.81f, 0.f};
    float fixedStep = 0.02f;
    // Bit j of collisionMasks[i] set: layers i and j collide. Everything collides by default.
    std::uint32_t collisionMasks[32] = {~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
                                        ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
                                        ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};

    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const { return (collisionMasks[a] >> b) & 1u; }
};

enum class SceneKind { Live, Storage };

class Scene {
public:
    explicit Scene(SceneKind kind = SceneKind::Live);
    explicit Scene(SessionContext& context, SceneKind kind = SceneKind::Live);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    bool IsLive() const { return kind_ == SceneKind::Live; }
    // The session context the scene runs in.
    SessionContext& Context() const { return context_; }
    // True while the destructor runs the last disable and destroy hooks.
    bool IsTearingDown() const { return tearingDown_; }
    SceneSettings& Settings() { return settings_; }
    const SceneSettings& Settings() const { return settings_; }
    RoutineScheduler& Routines() { return routines_; }

    // A new active object at the end of `parent`'s children (or of the roots).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Deep copy of `original` (from this or another scene) with components and their
    // authored fields; references into the copied subtree point into the copy. Under
    // `parent` the copy keeps the original's local position and rotation, or its
    // world position and rotation when keepWorld is set; at the roots it takes the
    // original's world position and rotation either way. Its local scale is the
    // original's. A live scene wakes the copy before returning.
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr,
                             bool keepWorld = false);
    // Copies the object that holds `original` (as Instantiate) and returns the
    // copy's component at the same place on the copied object.
    Component& InstantiateComponent(const Component& original, SceneObject* parent = nullptr,
                                    bool keepWorld = false);
    template <class T>
    T& InstantiateComponent(const T& original, SceneObject* parent = nullptr,
                            bool keepWorld = false) {
        return static_cast<T&>(
            InstantiateComponent(static_cast<const Component&>(original), parent, keepWorld));
    }
    // The same copy without running hooks (content loading fills and wakes it later).
    SceneObject& InstantiateDormant(const SceneObject& original, SceneObject* parent = nullptr,
                                    bool keepWorld = false);
    // Sets storage aside, at load, for `copies` more copies of `original` made in
    // this scene in play: their objects, components and lists (ObjectStorage.h),
    // room in the scene's own lists and in `parent`'s children (where the copies
    // will go), and in the lists the copied components join
    // (Component::ReserveForCopies). Later copies of `original` draw on it first,
    // so the first `copies` of them take nothing from the system.
    void ReserveCopies(const SceneObject& original, std::size_t copies,
                       SceneObject* parent = nullptr);
    // Copies of `original` set aside for and not yet made.
    std::size_t ReservedCopies(const SceneObject& original) const;
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    void FlushDestroyed();
    // Makes room for the next scene file to load into this scene: every root that
    // is not kept across loads (SceneObject::KeepAcrossLoads) is destroyed at once,
    // as at the end of a frame (at the end of the pass when a pass runs); kept
    // roots stay, awake, in their order, and the next file's roots come after them
    // (ContentLoader::LoadScene, then WakeAll).
    void UnloadForNextScene();

    // Marks a pass over components for its lifetime; passes nest (see above).
    class Pass {
    public:
        explicit Pass(Scene& scene) : scene_(scene) { ++scene_.passDepth_; }
        ~Pass() { scene_.EndPass(); }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

    private:
        Scene& scene_;
    };
    // A pass runs: destruction waits for its end.
    bool InPass() const { return passDepth_ > 0; }

    // Runs the hooks of components under `root` that are due after a load or copy.
    void Wake(SceneObject& root);
    // Wakes every root in one batch: all creation hooks in scene order, then all enable hooks.
    void WakeAll();
    // Adds a component without running hooks (loading and copying fill fields first).
    Component& AttachDormant(SceneObject& object, std::unique_ptr<Component> component);
    void AddComponent(SceneObject& object, std::unique_ptr<Component> component);

    const std::vector<SceneObject*>& Roots() const { return roots_; }
    SceneObject* FindObject(std::string_view path) const;
    std::size_t ObjectCount() const { return objects_.size(); }
    // Every component in scene order.
    const std::vector<Component*>& ComponentsInOrder();
    // Changes whenever scene order changes (objects or components added, removed
    // or moved), so systems can keep their own ordered lists and refresh them.
    std::uint64_t OrderVersion();

    // Every component of type T (a class or an interface) in scene order, on active
    // objects unless includeInactive.
    template <class T>
    void FindComponents(std::vector<T*>& out, bool includeInactive = false);
    template <class T>
    T* FindComponent(bool includeInactive = false);

    // Frame-loop steps (runtime).
    void RunStartsAndTicks(float dt);
    void RunPhysicsStepHooks(float step);

    // Scene-wide services of the engine's systems, by type, without names.
    // A service is owned elsewhere and registered here; an extension is owned by
    // the scene, made on first use from Extension<S>() as S(Scene&), and outlives
    // the scene's objects.
    template <class S>
    S* Service() const;
    template <class S>
    void SetService(S* service);
    template <class S>
    S& Extension();

    // Sets an object's own active flag without running hooks (content loading).
    void SetActiveDormant(SceneObject& object, bool active);

    // Hierarchy and activity changes (called by SceneObject).
    void Reparent(SceneObject& object, SceneObject* parent, bool worldPositionStays);
    void SetActive(SceneObject& object, bool active);
    void SetEnabled(Component& component, bool enabled);
    void MarkStructureChanged() { orderDirty_ = true; }
    // Changes whenever an object's layer changes, so systems that count what is
    // on each layer know when to count again.
    std::uint64_t LayersVersion() const { return layersVersion_; }
    // Changes whenever a component may have started or stopped taking hooks: an
    // object's activity or a component's enabled flag changed, or a destruction
    // was asked for; systems that cache what takes hooks know when to look again.
    std::uint64_t ActivityVersion() const { return activityVersion_; }
    void MarkLayersChanged() { ++layersVersion_; }

private:
    // Room kept in the lists of destructions asked for in a frame and of the
    // components an activity change reaches (more than a frame of play needs).
    static constexpr std::size_t kListRoom = 256;
    // Activity changes made by the hooks of activity changes, made room for ahead.
    static constexpr std::size_t kNestingRoom = 4;
    void AddActivityBuffers();

    static std::size_t NextServiceIndex();
    template <class S>
    static std::size_t ServiceIndex();

    void EndPass();
    struct CopyReserve {
        const SceneObject* original = nullptr;
        std::unique_ptr<StorageReserve> storage;
        std::size_t copiesLeft = 0;
        std::size_t objects = 0;     // in one copy
        std::size_t components = 0;  // in one copy
    };
    CopyReserve* ReserveOf(const SceneObject& original);
    // Room for the reserved copies in the scene's lists of objects and components.
    void KeepRoomForReservedCopies();
    // Room in the passes' snapshots for every component (they grow with the order).
    void SnapshotRoom();
    std::vector<Component*>& WakeBuffer();

    SceneObject& NewObject(std::string name);
    SceneObject& CopyTree(const SceneObject& original, SceneObject* parent,
                          std::vector<std::pair<const Object*, Object*>>& map);
    void WakeBatch(const std::vector<Component*>& batch);
    void CollectDormant(SceneObject& object, std::vector<Component*>& out);
    void Deactivate(std::vector<Component*>& slept);
    void RefreshActivity(SceneObject& object, bool parentActive);
    // Updates the activity below `object` and runs the hooks that wake or put to sleep.
    void ChangeActivity(SceneObject& object, bool parentActive);
    void UpdateActivity(SceneObject& object, bool parentActive, std::vector<Component*>& woke,
                        std::vector<Component*>& slept);
    void Teardown(SceneObject& object);
    void TeardownComponent(Component& component);
    void DeleteTree(SceneObject& object);
    void MarkDestroyQueued(SceneObject& object);
    void Unlink(SceneObject& object);
    void Link(SceneObject& object, SceneObject* parent);
    void AppendOrder(SceneObject& object, std::vector<Component*>& out) const;

    SessionContext& context_;
    SceneKind kind_;
    SceneSettings settings_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    std::vector<SceneObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    std::vector<Component*> order_;
    std::vector<Component*> ticking_;   // in scene order: classes that override OnTick
    std::vector<Component*> stepping_;  // likewise OnPhysicsStep
    std::vector<Component*> frameSnapshot_;
    std::vector<Component*> tickSnapshot_;
    std::vector<void*> services_;
    struct ExtensionBase {
        virtual ~ExtensionBase() = default;
    };
    template <class S>
    struct ExtensionHolder final : ExtensionBase {
        explicit ExtensionHolder(Scene& scene) : value(scene) {}
        S value;
    };
    std::vector<std::unique_ptr<ExtensionBase>> extensions_;
    // The components an activity change wakes and puts to sleep, one pair per level
    // of nesting (hooks may change activity again), kept so a steady game of
    // objects switched on and off allocates nothing.
    struct ActivityBuffers {
        std::vector<Component*> woke;
        std::vector<Component*> slept;
    };
    std::deque<ActivityBuffers> activityBuffers_;
    std::size_t activityDepth_ = 0;
    int passDepth_ = 0;
    bool flushDue_ = false;  // a flush was asked for while a pass ran
    // Copying's and waking's lists, kept with their capacity (waking nests).
    std::vector<std::pair<const Object*, Object*>> copyPairs_;
    std::vector<std::pair<const Object*, Object*>> copyByOriginal_;
    std::deque<std::vector<Component*>> wakeBuffers_;
    std::size_t wakeDepth_ = 0;
    std::vector<CopyReserve> reserves_;
    std::size_t reservedObjects_ = 0;  // in the copies reserved and not yet made
    std::size_t reservedComponents_ = 0;
    bool orderDirty_ = true;
    // A component that has not started was enabled since the last start pass.
    bool startsDue_ = false;
    std::uint64_t orderVersion_ = 0;
    std::uint64_t layersVersion_ = 0;
    std::uint64_t activityVersion_ = 0;
    bool tearingDown_ = false;
};

template <class T>
void Scene::FindComponents(std::vector<T*>& out, bool includeInactive) {
    for (Component* c : ComponentsInOrder()) {
        if (!includeInactive && !c->Owner().ActiveInHierarchy())
            continue;
        if (T* typed = ComponentCast<T>(c))
            out.push_back(typed);
    }
}

template <class T>
T* Scene::FindComponent(bool includeInactive) {
    for (Component* c : ComponentsInOrder()) {
        if (!includeInactive && !c->Owner().ActiveInHierarchy())
            continue;
        if (T* typed = ComponentCast<T>(c))
            return typed;
    }
    return nullptr;
}

template <class S>
std::size_t Scene::ServiceIndex() {
    static const std::size_t index = NextServiceIndex();
    return index;
}

template <class S>
S* Scene::Service() const {
    const std::size_t i = ServiceIndex<S>();
    return i < services_.size() ? static_cast<S*>(services_[i]) : nullptr;
}

template <class S>
void Scene::SetService(S* service) {
    const std::size_t i = ServiceIndex<S>();
    if (services_.size() <= i)
        services_.resize(i + 1, nullptr);
    services_[i] = service;
}

template <class S>
S& Scene::Extension() {
    const std::size_t i = ServiceIndex<S>();
    if (extensions_.size() <= i)
        extensions_.resize(i + 1);
    if (!extensions_[i])
        extensions_[i] = std::make_unique<ExtensionHolder<S>>(*this);
    return static_cast<ExtensionHolder<S>*>(extensions_[i].get())->value;
}

}  // namespace engine
