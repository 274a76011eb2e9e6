#include "game/Visual/VFXController.h"

#include <string>

#include "engine/platform/Log.h"
#include "engine/scene/Operations.h"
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
    if (holder == nullptr)
        return;
    std::vector<VFX*> found;
    holder->Owner().GetComponentsInChildren(found);
    for (VFX* vfx : found) {
        vfxPull.emplace_back(vfx);
        vfx->Owner().SetActive(false);
    }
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
    currentGradient = gradient;
    for (const auto& entry : vfxPull) {
        if (VFX* instance = entry.Get())
            instance->SetGradient(currentGradient);
    }
}

void VFXController::SetColor(engine::Color color) {
    engine::Gradient constant;
    constant.colorKeys.push_back({engine::Color{color.r, color.g, color.b, 1.f}, 0.f});
    constant.alphaKeys.push_back({1.f, 0.f});
    SetColor(constant);
}

}  // namespace TELO::Visual
