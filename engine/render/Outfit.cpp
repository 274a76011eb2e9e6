/*
 * Shows at most one preset per slot by switching copies of templates on and off. OnCreate sizes
 * the handle lists and reserves storage, while ShowPreset makes a copy when its handle is empty
 * and records the index that ShownPreset and ShownObject read.
 */
#include "engine/render/Outfit.h"

#include <string>

#include "engine/scene/Scene.h"

namespace engine {

void Outfit::Reflect(FieldVisitor& v) {
    v.Field("hat", slots_[Index(OutfitSlot::Hat)]);
    v.Field("shirt", slots_[Index(OutfitSlot::Shirt)]);
    v.Field("pants", slots_[Index(OutfitSlot::Pants)]);
    v.Field("shoes", slots_[Index(OutfitSlot::Shoes)]);
    v.Field("accessory", slots_[Index(OutfitSlot::Accessory)]);
}

int Outfit::PresetCount(OutfitSlot slot) const {
    return Valid(slot) ? static_cast<int>(slots_[Index(slot)].presets.size()) : 0;
}

int Outfit::ShownPreset(OutfitSlot slot) const {
    return Valid(slot) ? shown_[Index(slot)].index : -1;
}

SceneObject* Outfit::ShownObject(OutfitSlot slot) const {
    if (!Valid(slot))
        return nullptr;
    const Shown& s = shown_[Index(slot)];
    // Can be null even with an index set, once the copy has been destroyed elsewhere.
    return s.index >= 0 ? s.copies[static_cast<std::size_t>(s.index)].Get() : nullptr;
}

void Outfit::OnCreate() {
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        const SlotPresets& presets = slots_[i];
        shown_[i].copies.resize(presets.presets.size());
        Transform* mount = presets.mount.Get();
        // The parent is chosen as in ShowPreset, so the storage is reserved for the place where
        // the copy will be made.
        SceneObject& parent = mount != nullptr ? mount->Owner() : Owner();
        for (const Handle<SceneObject>& preset : presets.presets) {
            if (const SceneObject* original = preset.Get())
                GetScene().ReserveCopies(*original, 1, &parent);
        }
    }
}

void Outfit::ShowPreset(OutfitSlot slot, int index) {
    // A negative slot becomes a huge index when cast to std::size_t, so the single comparison in
    // Valid rejects both ends.
    if (!Valid(slot)) {
        Log::Error("Outfit: no outfit slot " + ToName(slot) + " (expected Hat, Shirt, Pants, " +
                       "Shoes or Accessory)",
                   this);
        return;
    }
    Shown& shown = shown_[Index(slot)];
    // The old piece is hidden before the index is checked, so a refused request leaves the slot
    // empty. Asking for the preset already shown switches its copy off and on again.
    if (SceneObject* current = ShownObject(slot))
        current->SetActive(false);
    shown.index = -1;
    if (index == -1)
        return;

    const SlotPresets& presets = slots_[Index(slot)];
    const int count = static_cast<int>(presets.presets.size());
    if (index < 0 || index >= count) {
        Log::Error("Outfit: slot " + ToName(slot) + " has no preset " + std::to_string(index) +
                       " (it has " + std::to_string(count) + "; -1 shows nothing)",
                   this);
        return;
    }
    const SceneObject* original = presets.presets[static_cast<std::size_t>(index)].Get();
    if (original == nullptr) {
        Log::Error("Outfit: preset " + std::to_string(index) + " of slot " + ToName(slot) +
                       " has no template",
                   this);
        return;
    }
    shown.copies.resize(presets.presets.size());  // made at creation; for presets set since
    Handle<SceneObject>& copy = shown.copies[static_cast<std::size_t>(index)];
    // An empty handle means that the copy was never made or has since been destroyed; either way a
    // new one is made.
    if (!copy) {
        Transform* mount = presets.mount.Get();
        SceneObject& parent = mount != nullptr ? mount->Owner() : Owner();
        copy = &GetScene().Instantiate(*original, &parent);
    }
    copy->SetActive(true);
    shown.index = index;
}

}  // namespace engine
