// Loads scenes, templates and assets from content files and keeps the loaded
// templates and assets for the life of the loader.
//
// Honest cache: a template or asset whose load reported errors, or that was
// loaded as part of a file whose load did, is never served as good to a later
// load: the next load that asks for it reads it afresh and reports its errors
// again. Within the load that failed, later references get the same object
// again (the errors are reported once). What a failed load built stays in the
// loader, out of reach, so nothing that still holds it dangles.
//
// File formats (all JSON, paths relative to the content root):
//   scene     {"type": "Scene", "settings": {...}, "objects": [object, ...]}
//   template  {"type": "Template", "object": object}
//   settings  {"type": "<asset type>", "<field>": value, ...}
//   object    {"name": "Wall", "active": true, "tag": "Untagged", "layer": 0,
//              "position": [x, y, z], "rotation": [x, y, z], "scale": [x, y, z],
//              "components": [{"type": "<component type>", "enabled": true, ...fields}],
//              "children": [object, ...]}
//   or a copy of a template: {"template": "walls/Wall.json", "name": ..., position etc.,
//              "overrides": {"[child/path:]Type": {fields}}}
// References are strings: a path of object names from the file's top level
// ("Player/Hand/Axe") for objects, transforms and components (the first
// component of the field's type on that object, or with ":Type" after the path
// the first component of exactly that type, so that a list of components of
// several classes names each entry's: "Pool/Units/Big:BigCell"), or a content
// path for templates ("levels/Level_0.json", "parts/Cell.json:Cell") and
// assets ("settings/Player.json"). Object names in references contain no ':'. An
// authored event is a list of calls whose targets are such paths (AuthoredEvent.h).
// Rotations are Euler angles in degrees. Positions lie within 100000 units of the
// parent on each axis, scales within -10000 to 10000; every authored number of a
// component or asset lies in the range its field declares (FieldVisitor.h). Files
// nest JSON at most kMaxJsonDepth deep and load one another at most 32 deep.
// Every problem is collected with file, object path and field; a scene with
// errors leaves nothing behind in the target scene.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentErrors.h"
#include "engine/content/ContentSource.h"
#include "engine/content/JsonFieldReader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {

class ContentLoader {
public:
    ContentLoader(const ContentSource& source, const TypeRegistry& registry);
    ~ContentLoader();
    ContentLoader(const ContentLoader&) = delete;
    ContentLoader& operator=(const ContentLoader&) = delete;

    // Builds the scene file's objects into `scene` without running hooks. On
    // success the caller wakes the scene (Scene::WakeAll). On failure the errors
    // say why and the scene is left as it was.
    bool LoadScene(Scene& scene, std::string_view path, ContentErrors& errors);
    // The root object of a template, held in the loader's storage scene.
    SceneObject* LoadTemplate(std::string_view path, ContentErrors& errors);
    Asset* LoadAsset(std::string_view path, ContentErrors& errors);
    template <class T>
    T* Load(std::string_view path, ContentErrors& errors) {
        return dynamic_cast<T*>(LoadAsset(path, errors));
    }

    const ContentSource& Source() const { return source_; }

private:
    struct FileBuild;
    // Marks a call from outside (LoadScene, LoadTemplate, LoadAsset) for its
    // lifetime; the outermost one starts a new load.
    struct CallScope {
        explicit CallScope(ContentLoader& loader);
        ~CallScope();
        ContentLoader& loader_;
    };
    struct NestingScope {
        explicit NestingScope(std::size_t& depth) : depth_(depth) { ++depth_; }
        ~NestingScope() { --depth_; }
        std::size_t& depth_;
    };

    bool ReadJsonFile(const std::string& path, Json& out, ContentErrors& errors);
    SceneObject* BuildObject(FileBuild& build, const Json& node, SceneObject* parent,
                             const std::string& parentPath, ContentErrors& errors);
    void BuildComponents(FileBuild& build, SceneObject& object, const Json& list,
                         const std::string& path, ContentErrors& errors);
    void ApplyOverrides(FileBuild& build, SceneObject& object, const Json& overrides,
                        const std::string& path, ContentErrors& errors);
    void ResolveReferences(FileBuild& build, ContentErrors& errors);
    void Validate(FileBuild& build, ContentErrors& errors);
    void ReadSceneSettings(const std::string& file, const Json& settings, SceneSettings& out,
                           ContentErrors& errors);
    // True when `path` failed in an earlier load: it is dropped from the cache.
    bool ForgetIfStale(const std::string& path);
    void NoteCached(const std::string& path) { cachedThisLoad_.push_back(path); }
    // The file's load (with what was cached during it, from `cachedFrom` on) failed.
    void MarkStale(const std::string& path, std::size_t cachedFrom);

    const ContentSource& source_;
    const TypeRegistry& registry_;
    Scene templates_{SceneKind::Storage};
    std::map<std::string, SceneObject*, std::less<>> templateRoots_;
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets_;
    std::set<std::string, std::less<>> loading_;
    std::size_t nesting_ = 0;  // templates and assets being loaded, one inside another
    std::size_t calls_ = 0;    // calls from outside in progress (CallScope)
    std::uint64_t load_ = 0;   // the number of the current load
    // Files that failed, with the load they failed in.
    std::map<std::string, std::uint64_t, std::less<>> stale_;
    std::vector<std::string> cachedThisLoad_;
    std::vector<std::unique_ptr<Asset>> dropped_;  // stale assets, kept alive
};

}  // namespace engine
