/*
 * Keeps a tree of scene objects and drives their components' hooks. Objects are owned by objects_
 * and ordered by the root and child lists; orderDirty_ marks changes to the tree, and
 * ComponentsInOrder then rebuilds the flat lists that the frame passes copy. In a live scene, new
 * components on active objects go through WakeBatch, which creates and enables them, and
 * RunStartsAndTicks starts them later; in one that is not live, flags are recorded for WakeAll to
 * act on. Destroy queues, FlushDestroyed tears down and frees, and a running pass puts that off
 * until its end.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/scene/FieldCopier.h"

namespace engine {

// Writes both masks so that the pair reads the same from either side: for layers 3 and 5, bit 5
// (32) changes in mask 3 and bit 3 (8) in mask 5. The range check also keeps the shifts within 32
// bits; a layer outside 0 to 31 changes nothing.
void SceneSettings::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return;
    const std::uint32_t bitA = 1u << a;
    const std::uint32_t bitB = 1u << b;
    if (collide) {
        collisionMasks[a] |= bitB;
        collisionMasks[b] |= bitA;
    } else {
        collisionMasks[a] &= ~bitB;
        collisionMasks[b] &= ~bitA;
    }
}

Scene::Scene(SceneKind kind) : Scene(SessionContext::Current(), kind) {}

Scene::Scene(SessionContext& context, SceneKind kind) : context_(context), kind_(kind) {
    destroyObjects_.reserve(kListRoom);
    destroyComponents_.reserve(kListRoom);
    for (std::size_t depth = 0; depth < kNestingRoom; ++depth)
        AddActivityBuffers();
}

void Scene::AddActivityBuffers() {
    activityBuffers_.emplace_back();
    activityBuffers_.back().woke.reserve(kListRoom);
    activityBuffers_.back().slept.reserve(kListRoom);
}

Scene::~Scene() {
    const ContextScope bound(context_);
    // With this set, a Destroy called from a teardown hook is queued without a flush, so nothing
    // is freed while Teardown walks the tree.
    tearingDown_ = true;
    if (IsLive()) {
        const std::vector<SceneObject*> roots = roots_;
        for (SceneObject* root : roots)
            Teardown(*root);
    }
    roots_.clear();
    objects_.clear();
}

// Counts up from 0 in a static shared by all scenes, so two scenes asking get different numbers.
std::size_t Scene::NextServiceIndex() {
    static std::size_t next = 0;
    return next++;
}

// ---- creation -------------------------------------------------------------

SceneObject& Scene::NewObject(std::string name) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    // Lets DeleteTree find the owning slot without a search; it must follow the object whenever it
    // changes slots.
    object->storageIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    orderDirty_ = true;
    return *objects_.back();
}

void Scene::Link(SceneObject& object, SceneObject* parent) {
    object.parent_ = parent;
    if (parent != nullptr)
        parent->children_.push_back(&object);
    else
        roots_.push_back(&object);
    orderDirty_ = true;
}

// The object must be in its parent's child list, or among the roots if it has no parent, because
// the result of the search is erased unchecked. The other siblings keep their order, and with it
// the order their hooks run in.
void Scene::Unlink(SceneObject& object) {
    auto unlink = [&](auto& siblings) {
        siblings.erase(std::find(siblings.begin(), siblings.end(), &object));
    };
    if (object.parent_ != nullptr)
        unlink(object.parent_->children_);
    else
        unlink(roots_);
    object.parent_ = nullptr;
    orderDirty_ = true;
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    const ContextScope bound(context_);
    SceneObject& object = NewObject(std::move(name));
    Link(object, parent);
    object.activeInHierarchy_ = parent == nullptr || parent->activeInHierarchy_;
    return object;
}

// Gives the component its owner, type id and hook set but calls none of its lifecycle hooks, so a
// copied tree can be filled in first; waking is left to the caller.
Component& Scene::AttachDormant(SceneObject& object, std::unique_ptr<Component> component) {
    Component& added = *component;
    added.owner_ = &object;
    const ComponentTypeId id = added.TypeId();
    if (detail::IsTypeIdOf(id, typeid(added))) {
        added.typeId_ = id;
        added.hooks_ = added.OverriddenHooks();
    } else {
        // A class derived from a concrete component without ENGINE_COMPONENT of its
        // own: its id and hook set are its base's, so neither is trusted.
        added.typeId_ = kNoComponentType;
        added.hooks_ = kAllHooks;
    }
    object.components_.push_back(std::move(component));
    orderDirty_ = true;
    return added;
}

void Scene::AddComponent(SceneObject& object, std::unique_ptr<Component> component) {
    const ContextScope bound(context_);
    Component& added = AttachDormant(object, std::move(component));
    if (IsLive() && object.activeInHierarchy_)
        WakeBatch({&added});
}

// ---- waking and activity ----------------------------------------------------

void Scene::WakeBatch(const std::vector<Component*>& batch) {
    if (!IsLive())
        return;
    ++activityVersion_;
    // The batch is gone through twice, creating first and enabling second, so that an OnEnable can
    // reach batch mates whose OnCreate has already run. Conditions are tested per component at its
    // turn, because an earlier hook may have destroyed, disabled or deactivated it.
    for (Component* c : batch) {
        if (!c->created_ && !c->IsDestroyQueued() && c->owner_->activeInHierarchy_) {
            // Set before the hook, so that a wake nested inside it does not create the component
            // again. A disabled component is created all the same; enabled_ counts in the second
            // loop.
            c->created_ = true;
            c->OnCreate();
        }
    }
    for (Component* c : batch) {
        if (c->created_ && c->enabled_ && !c->enabledState_ && !c->IsDestroyQueued() &&
            c->owner_->activeInHierarchy_) {
            c->enabledState_ = true;
            startsDue_ = startsDue_ || !c->started_;
            c->OnEnable();
        }
    }
}

// Collects parents before children and leaves out inactive subtrees. A component qualifies if it
// is not yet created, or if it is enabled but its OnEnable is still due.
void Scene::CollectDormant(SceneObject& object, std::vector<Component*>& out) {
    if (!object.activeInHierarchy_)
        return;
    for (const auto& c : object.components_) {
        if (!c->created_ || (c->enabled_ && !c->enabledState_))
            out.push_back(c.get());
    }
    for (SceneObject* child : object.children_)
        CollectDormant(*child, out);
}

// Gives a buffer for the current depth of nested wakes. Callers must raise wakeDepth_ before
// running hooks, or a wake inside a hook would clear the batch being walked.
std::vector<Component*>& Scene::WakeBuffer() {
    if (wakeBuffers_.size() <= wakeDepth_)
        wakeBuffers_.emplace_back();
    std::vector<Component*>& batch = wakeBuffers_[wakeDepth_];
    batch.clear();
    return batch;
}

void Scene::Wake(SceneObject& root) {
    const ContextScope bound(context_);
    if (!IsLive())
        return;
    std::vector<Component*>& batch = WakeBuffer();
    CollectDormant(root, batch);
    ++wakeDepth_;  // the hooks may wake copies of their own
    WakeBatch(batch);
    --wakeDepth_;
}

void Scene::WakeAll() {
    const ContextScope bound(context_);
    if (!IsLive())
        return;
    std::vector<Component*>& batch = WakeBuffer();
    for (SceneObject* root : roots_)
        CollectDormant(*root, batch);
    ++wakeDepth_;
    WakeBatch(batch);
    --wakeDepth_;
}

// Stops at an object whose effective state stays the same, as nothing below it changes either.
// Switching off a parent thus skips a child that was already off by itself, and that child's
// components do not enter slept.
void Scene::UpdateActivity(SceneObject& object, bool parentActive, std::vector<Component*>& woke,
                           std::vector<Component*>& slept) {
    const bool now = object.activeSelf_ && parentActive;
    if (now == object.activeInHierarchy_)
        return;
    object.activeInHierarchy_ = now;
    for (const auto& c : object.components_)
        (now ? woke : slept).push_back(c.get());
    for (SceneObject* child : object.children_)
        UpdateActivity(*child, now, woke, slept);
}

void Scene::Deactivate(std::vector<Component*>& slept) {
    for (Component* c : slept) {
        if (c->enabledState_) {
            c->enabledState_ = false;
            c->OnDisable();
        }
        routines_.StopAll(c);
    }
}

void Scene::SetActive(SceneObject& object, bool active) {
    const ContextScope bound(context_);
    if (object.activeSelf_ == active)
        return;
    object.activeSelf_ = active;
    ChangeActivity(object, object.parent_ == nullptr || object.parent_->activeInHierarchy_);
}

// Updates the flags of the whole subtree first and runs hooks after, so a hook already sees the
// new activity of objects further down. The depth is raised while the buffers are in use, because
// a hook that changes activity again comes back here and needs a pair of its own.
void Scene::ChangeActivity(SceneObject& object, bool parentActive) {
    ++activityVersion_;
    if (activityBuffers_.size() <= activityDepth_)
        AddActivityBuffers();
    ActivityBuffers& buffers = activityBuffers_[activityDepth_++];
    buffers.woke.clear();
    buffers.slept.clear();
    UpdateActivity(object, parentActive, buffers.woke, buffers.slept);
    if (IsLive()) {
        Deactivate(buffers.slept);
        WakeBatch(buffers.woke);
    }
    --activityDepth_;
}

// Changes flags without calling hooks. Unlike SetActive, it recomputes the subtree even if
// activeSelf_ already has the value.
void Scene::SetActiveDormant(SceneObject& object, bool active) {
    ++activityVersion_;
    object.activeSelf_ = active;
    RefreshActivity(object, object.parent_ == nullptr || object.parent_->activeInHierarchy_);
}

void Scene::SetEnabled(Component& c, bool enabled) {
    const ContextScope bound(context_);
    if (c.enabled_ == enabled)
        return;
    c.enabled_ = enabled;
    ++activityVersion_;
    if (!IsLive())
        return;
    if (enabled) {
        // A component not yet created is left alone here: WakeBatch enables it when its object
        // wakes.
        if (c.created_ && !c.enabledState_ && c.owner_->activeInHierarchy_ &&
            !c.IsDestroyQueued()) {
            c.enabledState_ = true;
            startsDue_ = startsDue_ || !c.started_;
            c.OnEnable();
        }
    } else {
        if (c.enabledState_) {
            c.enabledState_ = false;
            c.OnDisable();
        }
        routines_.StopAll(&c);
    }
}

void Scene::Reparent(SceneObject& object, SceneObject* parent, bool worldPositionStays) {
    const ContextScope bound(context_);
    if (parent == object.parent_)
        return;
    // A cycle would make the recursive walks over children_ run without end.
    if (parent == &object || (parent != nullptr && object.IsAncestorOf(*parent))) {
        Log::Error("an object cannot become a child of itself or of its descendants", &object);
        return;
    }
    if (parent != nullptr && parent->scene_ != this) {
        Log::Error("an object cannot move to another scene's object", &object);
        return;
    }
    Transform& t = object.transform_;
    // Read before the move, as world values depend on the parent being left.
    const Vec3 worldPosition = t.Position();
    const Quat worldRotation = t.Rotation();
    const Vec3 worldScale = t.LossyScale();
    Unlink(object);
    Link(object, parent);
    t.MarkWorldDirty();
    if (worldPositionStays) {
        t.SetPosition(worldPosition);
        t.SetRotation(worldRotation);
        if (parent != nullptr) {
            const Vec3 ps = parent->transform_.LossyScale();
            // Divides the world scale by the new parent's, axis by axis: world 6 under parent 2
            // gives local 3. On an axis where the parent's scale is zero there is no quotient, and
            // the world value is taken as local.
            auto div = [](float a, float b) { return b != 0.f ? a / b : a; };
            t.SetLocalScale(
                {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
        } else {
            t.SetLocalScale(worldScale);
        }
    }
    ChangeActivity(object, parent == nullptr || parent->activeInHierarchy_);
}

// ---- copying ----------------------------------------------------------------

SceneObject& Scene::CopyTree(const SceneObject& original, SceneObject* parent,
                             std::vector<std::pair<const Object*, Object*>>& map) {
    // Builds the objects, transforms and dormant components and pairs them with their originals in
    // map. Component fields wait until the whole tree is in map, and activeInHierarchy_ waits for
    // RefreshActivity; InstantiateDormant does both.
    SceneObject& copy = NewObject(original.name_);
    if (parent != nullptr)
        Link(copy, parent);
    copy.tagText_ = original.tagText_;
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    copy.transform_.SetLocalPosition(original.transform_.LocalPosition());
    copy.transform_.SetLocalRotation(original.transform_.LocalRotation());
    copy.transform_.SetLocalScale(original.transform_.LocalScale());
    map.emplace_back(&original, &copy);
    map.emplace_back(&original.transform_, &copy.transform_);
    copy.components_.reserve(original.components_.size());
    copy.children_.reserve(original.children_.size());
    for (const auto& c : original.components_) {
        Component& cc = AttachDormant(copy, c->NewOfSameType());
        cc.enabled_ = c->enabled_;
        map.emplace_back(c.get(), &cc);
    }
    for (const SceneObject* child : original.children_)
        CopyTree(*child, &copy, map);
    return copy;
}

SceneObject& Scene::InstantiateDormant(const SceneObject& original, SceneObject* parent,
                                       bool keepWorld) {
    const ContextScope bound(context_);
    // Storage set aside for copies of this original, if any (ReserveCopies).
    CopyReserve* reserve = ReserveOf(original);
    const ObjectStorage::Drawing drawing(reserve != nullptr ? reserve->storage.get() : nullptr);
    // This copy uses up one reserved copy, so its share leaves the totals that
    // KeepRoomForReservedCopies adds to the current sizes. Copies beyond the reserved number are
    // still made.
    if (reserve != nullptr && reserve->copiesLeft > 0) {
        --reserve->copiesLeft;
        reservedObjects_ -= reserve->objects;
        reservedComponents_ -= reserve->components;
    }
    // Kept with their capacity; nothing below copies again while they are in use.
    std::vector<std::pair<const Object*, Object*>>& pairs = copyPairs_;
    pairs.clear();
    // Built without a parent and linked afterwards, since the parent may lie inside the original:
    // linking first would grow a child list that CopyTree is walking.
    SceneObject& root = CopyTree(original, nullptr, pairs);
    Link(root, parent);

    const Transform& from = original.transform_;
    Transform& to = root.transform_;
    // CopyTree took over local values, which stand under a given parent unless keepWorld is set.
    // Without a parent they would lose what the original's parents add, so world position and
    // rotation are used.
    if (parent == nullptr || keepWorld) {
        to.SetPosition(from.Position());
        to.SetRotation(from.Rotation());
    }

    // The copied objects in the order CopyTree met them, and sorted by original
    // for the lookups of references into the copy.
    std::vector<std::pair<const Object*, Object*>>& byOriginal = copyByOriginal_;
    byOriginal.assign(pairs.begin(), pairs.end());
    std::sort(byOriginal.begin(), byOriginal.end());
    // Maps an original inside the copied tree to its copy and returns other objects as they are. A
    // reference from one child to its sibling ends at the sibling's copy, while one to an object
    // elsewhere in the scene still points there.
    const ObjectRemap remap = [&byOriginal](Object* o) -> Object* {
        const auto it =
            std::lower_bound(byOriginal.begin(), byOriginal.end(), o,
                             [](const auto& p, const Object* key) { return p.first < key; });
        return it != byOriginal.end() && it->first == o ? it->second : o;
    };
    // Fields are copied now that the whole tree exists, because a component may refer to one
    // copied after it. Scene objects and transforms were filled in by CopyTree and are skipped.
    for (const auto& [source, target] : pairs) {
        const auto* sc = dynamic_cast<const Component*>(source);
        if (sc == nullptr)
            continue;
        auto* tc = static_cast<Component*>(target);
        CopyFields([&](FieldVisitor& v) { const_cast<Component*>(sc)->Reflect(v); },
                   [&](FieldVisitor& v) { tc->Reflect(v); }, remap);
    }

    RefreshActivity(root, parent == nullptr || parent->activeInHierarchy_);
    return root;
}

Scene::CopyReserve* Scene::ReserveOf(const SceneObject& original) {
    for (CopyReserve& r : reserves_) {
        if (r.original == &original)
            return &r;
    }
    return nullptr;
}

namespace {

// Holds in `storage` the blocks of `copies` copies of `object` and its subtree,
// as CopyTree takes them, and lets the components reserve their systems' lists.
void HoldCopies(Scene& scene, const SceneObject& object, StorageReserve& storage,
                std::size_t copies, std::size_t& objects, std::size_t& components) {
    ++objects;
    storage.Hold(sizeof(SceneObject), copies);
    const auto& list = object.Components();
    // Nothing is held for an empty list, as reserving zero elements in CopyTree takes no block.
    if (!list.empty())
        storage.Hold(list.size() * sizeof(list.front()), copies);
    if (object.ChildCount() > 0)
        storage.Hold(object.ChildCount() * sizeof(SceneObject*), copies);
    for (const auto& c : list) {
        ++components;
        storage.Hold(c->StorageSize(), copies);
        c->ReserveForCopies(scene, copies);
    }
    for (const SceneObject* child : object.Children())
        HoldCopies(scene, *child, storage, copies, objects, components);
}

}  // namespace

// Adds to what earlier calls reserved for the same original. For a tree of 2 objects and 3
// components, 10 copies raise reservedObjects_ by 20 and reservedComponents_ by 30, and at least
// 50 weak blocks are made ready; a copy made later takes 2 and 3 off the totals again.
void Scene::ReserveCopies(const SceneObject& original, std::size_t copies, SceneObject* parent) {
    if (copies == 0)
        return;
    CopyReserve* reserve = ReserveOf(original);
    if (reserve == nullptr) {
        reserves_.emplace_back();
        reserve = &reserves_.back();
        reserve->original = &original;
        reserve->storage = std::make_unique<StorageReserve>();
    }
    std::size_t objects = 0;
    std::size_t components = 0;
    HoldCopies(*this, original, *reserve->storage, copies, objects, components);
    reserve->objects = objects;
    reserve->components = components;
    reserve->copiesLeft += copies;
    reservedObjects_ += copies * objects;
    reservedComponents_ += copies * components;
    WeakBlock::Reserve(copies * (objects + components));
    if (parent != nullptr)  // room for these on top of any reserved before
        parent->children_.reserve(parent->children_.capacity() + copies);
    KeepRoomForReservedCopies();
}

std::size_t Scene::ReservedCopies(const SceneObject& original) const {
    for (const CopyReserve& r : reserves_) {
        if (r.original == &original)
            return r.copiesLeft;
    }
    return 0;
}

// Makes room for what is there plus the copies still owed. ticking_ and stepping_ get the capacity
// of order_, since all components might override those hooks.
void Scene::KeepRoomForReservedCopies() {
    objects_.reserve(objects_.size() + reservedObjects_);
    roots_.reserve(roots_.size() + reservedObjects_);  // a copy made without a parent is a root
    const std::size_t components = order_.size() + reservedComponents_;
    if (order_.capacity() < components) {
        order_.reserve(components);
        for (auto* list : {&ticking_, &stepping_})
            list->reserve(order_.capacity());
    }
}

void Scene::SnapshotRoom() {
    // Before a pass walks a snapshot, never while one does.
    for (auto* list : {&frameSnapshot_, &tickSnapshot_}) {
        if (list->capacity() < order_.capacity())
            list->reserve(order_.capacity());
    }
}

SceneObject& Scene::Instantiate(const SceneObject& original, SceneObject* parent, bool keepWorld) {
    const ContextScope bound(context_);
    SceneObject& root = InstantiateDormant(original, parent, keepWorld);
    Wake(root);
    return root;
}

// Finds the component's place in its owner's list and takes the same place in the copy, which
// works because CopyTree attaches components in the original order: the third component, index 2,
// is answered by the copy's index 2.
Component& Scene::InstantiateComponent(const Component& original, SceneObject* parent,
                                       bool keepWorld) {
    const auto& list = original.Owner().components_;
    const auto at =
        std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &original; });
    const auto index = static_cast<std::size_t>(at - list.begin());
    SceneObject& copy = Instantiate(original.Owner(), parent, keepWorld);
    // Hooks that ran in the copy call may have added components, after the copied ones.
    return *copy.components_[index];
}

void Scene::RefreshActivity(SceneObject& object, bool parentActive) {
    object.activeInHierarchy_ = object.activeSelf_ && parentActive;
    for (SceneObject* child : object.children_)
        RefreshActivity(*child, object.activeInHierarchy_);
}

// ---- destruction ------------------------------------------------------------

void Scene::MarkDestroyQueued(SceneObject& object) {
    object.destroyQueued_ = true;
    for (SceneObject* child : object.children_)
        MarkDestroyQueued(*child);
}

// Marks the whole subtree but queues its top alone, so a later Destroy on a descendant returns
// early and nothing is freed twice. In a scene that is not live the flush is called at once.
void Scene::Destroy(SceneObject& object) {
    if (object.destroyQueued_)
        return;
    ++activityVersion_;
    MarkDestroyQueued(object);
    destroyObjects_.push_back(&object);
    if (!IsLive() && !tearingDown_)
        FlushDestroyed();
}

void Scene::Destroy(Component& component) {
    if (component.IsDestroyQueued())
        return;
    ++activityVersion_;
    component.destroyQueued_ = true;
    destroyComponents_.push_back(&component);
    if (!IsLive() && !tearingDown_)
        FlushDestroyed();
}

// The state flags are cleared before their hooks run, so tearing the component down again calls
// neither hook twice. OnDestroy is skipped for a component that was not created.
void Scene::TeardownComponent(Component& c) {
    if (c.enabledState_) {
        c.enabledState_ = false;
        c.OnDisable();
    }
    routines_.StopAll(&c);
    if (c.created_) {
        c.created_ = false;
        c.OnDestroy();
    }
}

void Scene::Teardown(SceneObject& object) {
    if (IsLive()) {
        for (const auto& c : object.components_)
            TeardownComponent(*c);
        // Walked by index because a hook may link new children, which could invalidate an
        // iterator.
        for (std::size_t i = 0; i < object.children_.size(); ++i)
            Teardown(*object.children_[i]);
    }
}

void Scene::DeleteTree(SceneObject& object) {
    for (SceneObject* child : object.children_)  // deleting a child leaves this list alone
        DeleteTree(*child);
    // Read after the children are gone: deleting a child may have swapped this object into another
    // slot.
    const std::size_t index = object.storageIndex_;
    if (index != objects_.size() - 1) {
        // Fills the gap with the last object: removing index 1 of five moves the object at 4 to 1
        // and updates its storageIndex_. No other object moves, but objects_ therefore does not
        // keep creation order.
        std::swap(objects_[index], objects_.back());
        objects_[index]->storageIndex_ = index;
    }
    objects_.pop_back();  // frees the object and its components
    orderDirty_ = true;
}

void Scene::EndPass() {
    // The outermost pass does the flush that FlushDestroyed put off; inner ones just count down.
    if (--passDepth_ == 0 && flushDue_) {
        flushDue_ = false;
        FlushDestroyed();
    }
}

// Repeats until both queues are empty, since OnDisable and OnDestroy may queue more. The loops go
// by index for the same reason: the queues can grow while they are walked.
void Scene::FlushDestroyed() {
    if (passDepth_ > 0) {
        flushDue_ = true;  // nothing is freed under a running pass
        return;
    }
    const ContextScope bound(context_);
    // Components first: one queued before its object was queued is handled here,
    // and Destroy ignores components of queued objects.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        for (std::size_t i = 0; i < destroyComponents_.size(); ++i) {
            Component& c = *destroyComponents_[i];
            if (c.owner_->destroyQueued_)
                continue;  // the object's own destruction covers it
            TeardownComponent(c);
            auto& list = c.owner_->components_;
            list.erase(std::find_if(list.begin(), list.end(),
                                    [&](const auto& p) { return p.get() == &c; }));
            orderDirty_ = true;
        }
        destroyComponents_.clear();
        for (std::size_t i = 0; i < destroyObjects_.size(); ++i) {
            SceneObject& object = *destroyObjects_[i];
            Teardown(object);
            Unlink(object);
            DeleteTree(object);
        }
        destroyObjects_.clear();
    }
}

void Scene::UnloadForNextScene() {
    const ContextScope bound(context_);
    // A copy, because in a scene that is not live Destroy flushes at once and so changes roots_
    // during the loop.
    const std::vector<SceneObject*> roots = roots_;
    for (SceneObject* root : roots) {
        if (!root->keptAcrossLoads_)
            Destroy(*root);
    }
    FlushDestroyed();
}

// ---- queries and frame steps --------------------------------------------------

void Scene::AppendOrder(SceneObject& object, std::vector<Component*>& out) const {
    for (const auto& c : object.components_)
        out.push_back(c.get());
    for (SceneObject* child : object.children_)
        AppendOrder(*child, out);
}

// Rebuilds the flat lists if the tree has changed since the last call. The returned list is
// refilled in place by such a rebuild, so a loop that runs hooks has to walk a copy.
const std::vector<Component*>& Scene::ComponentsInOrder() {
    if (orderDirty_) {
        order_.clear();
        for (SceneObject* root : roots_)
            AppendOrder(*root, order_);
        // The hook lists grow with the order (the passes' snapshots follow at the
        // start of a pass), so that only a scene larger than ever allocates.
        ticking_.clear();
        stepping_.clear();
        for (auto* list : {&ticking_, &stepping_})
            list->reserve(order_.capacity());
        KeepRoomForReservedCopies();
        for (Component* c : order_) {
            if (HookCaller::Overrides(*c, kHookTick))
                ticking_.push_back(c);
            if (HookCaller::Overrides(*c, kHookPhysicsStep))
                stepping_.push_back(c);
        }
        orderDirty_ = false;
        ++orderVersion_;
    }
    return order_;
}

// Rebuilds first, so that a pending change is already counted in the number returned.
std::uint64_t Scene::OrderVersion() {
    ComponentsInOrder();
    return orderVersion_;
}

// For "Level/Door/Knob" the head is "Level", and "Door/Knob" goes to that root's Find. The first
// root with the name settles the result, even if its subtree lacks the rest.
SceneObject* Scene::FindObject(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (SceneObject* root : roots_) {
        if (root->name_ != head)
            continue;
        return slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
    }
    return nullptr;
}

void Scene::RunStartsAndTicks(float dt) {
    const ContextScope bound(context_);
    const Pass pass(*this);
    // What is in the scene now starts and ticks; what the hooks add waits a frame.
    const std::vector<Component*>& order = ComponentsInOrder();
    SnapshotRoom();
    tickSnapshot_ = ticking_;
    if (startsDue_) {
        // Cleared before the loop: a component that a start hook wakes sets it again and is looked
        // at in the next call.
        startsDue_ = false;
        frameSnapshot_ = order;
        for (Component* c : frameSnapshot_) {
            if (!c->started_ && HookCaller::Receives(*c)) {
                c->started_ = true;
                if (HookCaller::Overrides(*c, kHookStart))
                    c->OnStart();
            }
        }
    }
    for (Component* c : tickSnapshot_) {
        // Tested at the moment of the call, as an earlier hook in the pass may have changed the
        // component's state. The pointer is still good, because FlushDestroyed frees nothing until
        // the pass ends.
        if (c->started_ && HookCaller::Receives(*c))
            c->OnTick(dt);
    }
}

void Scene::RunPhysicsStepHooks(float step) {
    const ContextScope bound(context_);
    const Pass pass(*this);
    // Called for its effect on stepping_, which is out of date after a change to the tree.
    ComponentsInOrder();
    SnapshotRoom();
    // Shares tickSnapshot_ with RunStartsAndTicks, so neither pass may be run from a hook of the
    // other.
    tickSnapshot_ = stepping_;
    for (Component* c : tickSnapshot_) {
        if (HookCaller::Receives(*c))
            c->OnPhysicsStep(step);
    }
}

}  // namespace engine
