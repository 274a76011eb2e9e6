/*
 * Shows effects from a pool of instances and copies a template when no idle one of the kind is
 * left. Start fills the pool from the holder's children, counts the authored calls that ask for
 * each kind and reserves storage to match; the count is repeated when a level is built. SetVFX
 * takes an instance, marks it in use and leaves a routine to wait out its duration and reset it.
 * SetColor and SetVFX share the pool list and the current gradient.
 */
#include "game/Visual/VFXController.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/scene/AuthoredCallWalk.h"
#include "engine/scene/Operations.h"
#include "game/GameFlow/LevelController.h"
#include "game/Visual/VFX.h"

namespace TELO::Visual {
namespace {

// SetVFX of one kind at the position of an object (the controller's own when null).
template <VFXTypes kind>
void SetVFXAt(VFXController& controller, engine::Transform* place) {
    controller.SetVFX((place != nullptr ? *place : controller.GetTransform()).Position(), kind);
}

}  // namespace

void VFXController::Reflect(engine::FieldVisitor& v) {
    v.Field("VFXPullHolder", VFXPullHolder, engine::kRequired);
    v.Field("VFXs", VFXs);
    v.Field("DefaultGradient", DefaultGradient);
}

// Count compares the text after the dot with ToName of a template's kind, so each name here has to
// end in the enumerator's own spelling.
void VFXController::Operations(engine::OperationList& ops) {
    ops.Add("SetVFX.hair", &SetVFXAt<VFXTypes::hair>);
    ops.Add("SetVFX.spray", &SetVFXAt<VFXTypes::spray>);
    ops.Add("SetVFX.plusOne", &SetVFXAt<VFXTypes::plusOne>);
    ops.Add("SetVFX.coinShower", &SetVFXAt<VFXTypes::coinShower>);
    ops.Add("SetVFX.flyingCoins", &SetVFXAt<VFXTypes::flyingCoins>);
}

void VFXController::OnStart() {
    currentGradient = DefaultGradient;
    vfxPull.clear();
    engine::Transform* holder = VFXPullHolder.Get();
    // Without a holder the pool starts empty and no storage is reserved, yet SetVFX can still copy
    // templates, with no parent given.
    if (holder == nullptr)
        return;
    std::vector<VFX*> found;
    holder->Owner().GetComponentsInChildren(found);
    // The list is complete before the first instance is switched off, because the search takes
    // active objects only and switching off a parent would hide those below it.
    for (VFX* vfx : found) {
        vfxPull.emplace_back(vfx);
        vfx->Owner().SetActive(false);
    }
    sceneCalls_ = CallsIn(GetScene().ComponentsInOrder());
    ReserveFor(sceneCalls_);
    if (levelBuilt_ == 0) {
        levelBuilt_ = LevelController::LevelBuilt.Subscribe([this](engine::SceneObject& level) {
            // The level is counted afresh and the scene's own counts are added, so an earlier
            // level's calls do not pile up: 2 scene calls and 3 level calls for a kind give 5.
            std::vector<std::size_t> calls(VFXs.size(), 0);
            engine::ForEachAuthoredCallUnder(
                level, [&](const engine::AuthoredCall& c) { Count(c, calls); });
            for (std::size_t i = 0; i < calls.size() && i < sceneCalls_.size(); ++i)
                calls[i] += sceneCalls_[i];
            ReserveFor(calls);
        });
    }
}

std::vector<std::size_t> VFXController::CallsIn(
    const std::vector<engine::Component*>& components) const {
    std::vector<std::size_t> calls(VFXs.size(), 0);
    engine::ForEachAuthoredCall(components,
                                [&](const engine::AuthoredCall& c) { Count(c, calls); });
    return calls;
}

void VFXController::Count(const engine::AuthoredCall& c, std::vector<std::size_t>& calls) const {
    // A call made through a service is matched by type name; one without a service counts only if
    // it targets this very controller.
    const bool ours =
        c.service.find != nullptr ? c.service.typeName == kTypeName : c.target.Get() == this;
    if (!ours || c.operation == nullptr || !c.operation->name.starts_with("SetVFX."))
        return;
    const std::string_view kind = c.operation->name.substr(7);
    for (std::size_t i = 0; i < VFXs.size(); ++i) {
        const VFX* t = VFXs[i].Get();
        if (t != nullptr && ToName(t->type) == kind) {
            // Only the first template of the kind gets the count, the same one ReserveFor and
            // createVFXPool pick; with hair, spray, hair the last entry stays at 0.
            ++calls[i];
            return;
        }
    }
}

void VFXController::ReserveFor(const std::vector<std::size_t>& calls) {
    // Each authored call shows its kind once per event: a kind has at most as
    // many instances in use at once as the content has calls that show it, and
    // one at least (game code shows some, a blow's sparks, one at a time).
    // Storage for the copies beyond the instances made or set aside is set aside.
    engine::Transform* holder = VFXPullHolder.Get();
    std::size_t instances = 0;  // every kind's, made or set aside
    for (std::size_t i = 0; i < VFXs.size(); ++i) {
        const VFX* t = VFXs[i].Get();
        if (t == nullptr)
            continue;
        // Only the first template of a kind is ever copied.
        bool first = true;
        for (std::size_t j = 0; j < i; ++j)
            first = first && !(VFXs[j] && VFXs[j]->type == t->type);
        if (!first)
            continue;
        std::size_t have = GetScene().ReservedCopies(t->Owner());
        for (const auto& entry : vfxPull)
            have += entry.Get() != nullptr && entry.Get()->type == t->type ? 1 : 0;
        // With 3 calls, 1 copy reserved and 1 instance pooled, want is 3 and have is 2, so 1 more
        // is reserved and instances grows by 3.
        const std::size_t want = std::max<std::size_t>(calls[i], 1);
        if (want > have)
            GetScene().ReserveCopies(t->Owner(), want - have,
                                     holder != nullptr ? &holder->Owner() : nullptr);
        instances += std::max(want, have);
    }
    vfxPull.reserve(instances);
    GetScene().Routines().Reserve(instances);  // one keeps each instance in use
}

void VFXController::OnDestroy() {
    // The subscribed function captures this controller, so it must be withdrawn before the
    // controller goes.
    if (levelBuilt_ != 0)
        LevelController::LevelBuilt.Unsubscribe(std::exchange(levelBuilt_, 0));
}

void VFXController::SetVFX(engine::Vec3 _position, VFXTypes type) {
    for (const auto& entry : vfxPull) {
        VFX* instance = entry.Get();
        if (instance == nullptr)
            continue;
        instance->SetGradient(currentGradient);
        if (instance->type == type && !instance->inUse) {
            instance->GetTransform().SetPosition(_position);
            instance->Owner().SetActive(true);
            instance->inUse = true;
            instance->play();
            StartRoutine(active(instance));
            return;
        }
    }
    // Reached when no live instance of the kind is idle; the copy has joined the pool by now, so
    // later calls can find it.
    if (VFX* instance = createVFXPool(type)) {
        instance->SetGradient(currentGradient);
        instance->GetTransform().SetPosition(_position);
        instance->Owner().SetActive(true);
        instance->play();
        instance->inUse = true;
        StartRoutine(active(instance));
    }
}

VFX* VFXController::createVFXPool(VFXTypes type) {
    VFX* original = nullptr;
    for (const auto& entry : VFXs) {
        if (VFX* candidate = entry.Get(); candidate != nullptr && candidate->type == type) {
            original = candidate;
            break;
        }
    }
    if (original == nullptr) {
        engine::Log::Error("VFX Controller doesn`t hold prefab of type: " + ToName(type), this);
        return nullptr;
    }
    engine::Transform* holder = VFXPullHolder.Get();
    VFX& copy = GetScene().InstantiateComponent(
        *original, holder != nullptr ? &holder->Owner() : nullptr, false);
    copy.Owner().SetActive(false);
    vfxPull.emplace_back(&copy);
    return &copy;
}

// Holds a handle, not a reference, because the instance may be destroyed during the wait; it is
// looked up again afterwards. The duration is read once, when the wait begins.
engine::Routine VFXController::active(engine::Handle<VFX> vfx) {
    co_await engine::WaitSeconds{vfx ? vfx->duration : 0.f};
    if (VFX* instance = vfx.Get())
        vfxReset(*instance);
}

void VFXController::vfxReset(VFX& vfx) {
    vfx.GetTransform().SetPosition(kParked);
    vfx.ResetVFX();
}

void VFXController::SetColor(const engine::Gradient& gradient) {
    // Kept as well as applied, so copies made later take it too.
    currentGradient = gradient;
    for (const auto& entry : vfxPull) {
        if (VFX* instance = entry.Get())
            instance->SetGradient(currentGradient);
    }
}

void VFXController::SetColor(engine::Color color) {
    engine::Gradient constant;
    // The colour's own alpha is dropped: (1, 0, 0, 0.3) is stored as (1, 0, 0, 1).
    constant.colorKeys.push_back({engine::Color{color.r, color.g, color.b, 1.f}, 0.f});
    constant.alphaKeys.push_back({1.f, 0.f});
    SetColor(constant);
}

}  // namespace TELO::Visual
