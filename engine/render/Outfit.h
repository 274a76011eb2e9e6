// The character's outfit: per slot (hat, shirt, pants, shoes, accessory) an
// authored list of preset templates and a mount point, and the preset shown.
//
// ShowPreset(slot, i) hides the slot's current piece and shows preset i: the
// first time, a copy of its template is made under the slot's mount (the copy
// keeps the template's local placement), later the same copy is shown again, so
// switching presets allocates only once per preset. -1 shows nothing; an index
// outside the list, or a preset without a template, logs an error and shows
// nothing. A slot without a mount uses the outfit's own object. Copies that are
// destroyed from outside are made again when next shown. At creation the outfit
// sets storage aside for one copy of each preset under its mount
// (Scene::ReserveCopies), so that showing a preset for the first time in play
// allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/reflect/EnumInfo.h"
#include "engine/scene/Component.h"

namespace engine {

enum class OutfitSlot : std::int32_t { Hat = 0, Shirt = 1, Pants = 2, Shoes = 3, Accessory = 4 };
ENGINE_ENUM(OutfitSlot, Hat, Shirt, Pants, Shoes, Accessory)

class Outfit : public Component {
    ENGINE_COMPONENT(Outfit)

    struct SlotPresets {
        std::vector<Handle<SceneObject>> presets;  // templates, in preset order
        Handle<Transform> mount;
        void Reflect(FieldVisitor& v) {
            v.Field("presets", presets);
            v.Field("mount", mount);
        }
    };

    void Reflect(FieldVisitor& v) override;

    int PresetCount(OutfitSlot slot) const;
    void ShowPreset(OutfitSlot slot, int index);
    // The preset shown in a slot, or -1.
    int ShownPreset(OutfitSlot slot) const;
    // The copy of the preset shown in a slot, or null.
    SceneObject* ShownObject(OutfitSlot slot) const;

protected:
    void OnCreate() override;

private:
    static constexpr std::size_t kSlotCount = 5;
    struct Shown {
        std::vector<Handle<SceneObject>> copies;  // one per preset, made on first show
        int index = -1;
    };
    static std::size_t Index(OutfitSlot slot) { return static_cast<std::size_t>(slot); }
    static bool Valid(OutfitSlot slot) { return Index(slot) < kSlotCount; }

    std::array<SlotPresets, kSlotCount> slots_;
    std::array<Shown, kSlotCount> shown_;
};

}  // namespace engine
