// Assets: data loaded with the content and shared by everything that refers to
// them (settings assets, audio clips, animation controllers).
//
// An asset is named after its file (without folder and extension) and lives as
// long as the asset store that loaded it. A settings asset lists its authored
// fields with Reflect, like a component, and is read from a JSON file:
//   { "type": "LevelsData", "_levels": ["levels/Level_0.setting.json", ...] }
// Once its fields have been read without error, OnLoaded checks the rules that
// span fields (names that must match, ordered keys) and prepares derived data;
// what it reports makes the load fail like any other content error.
#pragma once

#include <string>
#include <string_view>

#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/ValidationReport.h"
#include "engine/scene/Object.h"

namespace engine {

class ContentErrors;

class Asset : public Object {
public:
    virtual std::string_view TypeName() const = 0;
    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    std::string_view LogName() const override { return name_; }
    void SetIdentity(std::string name, std::string path) {
        name_ = std::move(name);
        path_ = std::move(path);
    }

private:
    std::string name_;
    std::string path_;
};

class SettingsAsset : public Asset {
public:
    virtual void Reflect(FieldVisitor&) {}
    // Reports authored values the asset cannot work with; called once after loading.
    virtual void Validate(ValidationReport&) const {}
    // Prepares derived data once the fields were read and validated without error.
    virtual void OnLoaded(ContentErrors&) {}
};

}  // namespace engine

// Declares a concrete asset type; put it first in the class body.
#define ENGINE_ASSET(Type)                               \
public:                                                  \
    static constexpr std::string_view kTypeName = #Type; \
    std::string_view TypeName() const override {         \
        return kTypeName;                                \
    }

#include "engine/scene/RefSlot.h"
