/*
 * Turns JSON content files into scene objects, shared templates and assets. Each file goes through
 * the same steps in a fixed order: build the objects or fields, resolve the references noted on
 * the way, then validate. Resolving may load further files, so LoadTemplate and LoadAsset recurse,
 * held in check by a nesting limit. Errors are gathered while work goes on; a scene with errors is
 * destroyed again, whereas a template or settings asset stays cached but is marked stale, so that
 * a later load reads it afresh. The counters behind CallScope tell one outermost load from the
 * next.
 */
#include "engine/content/ContentLoader.h"

#include "engine/content/RequiredReferences.h"
#include "engine/reflect/Ranges.h"
#include "engine/scene/AuthoredEvent.h"
#include "engine/scene/Operations.h"

namespace engine {

// The work lists of one file. Building fills them, and ResolveReferences and Validate use and
// clear them. The pointers own nothing: the objects belong to the scene, which must keep them
// alive until both steps are done. Each nested file gets a FileBuild of its own.
struct ContentLoader::FileBuild {
    std::string file;
    Scene* scene = nullptr;
    std::vector<SceneObject*> roots;
    std::vector<PendingReference> references;
    std::vector<PendingCallCheck> callChecks;
    std::vector<std::pair<Component*, std::string>> built;  // with their object paths
    // False for a settings asset, which has no objects of its own that a path could name.
    bool allowObjectReferences = true;
};

namespace {

// The ranges of what an object entry and the scene settings author directly.
constexpr Bounds<float> kPositionRange = ranges::kWorldOffset;
constexpr Bounds<float> kScaleRange = ranges::kScale;
constexpr Bounds<float> kGravityRange{-1000.f, 1000.f};  // units per second squared
constexpr Bounds<float> kFixedStepRange{0.001f, 0.1f};   // seconds
// Files that load files (templates in templates, assets naming templates) nest at
// most this deep, so loading never recurses without bound.
constexpr std::size_t kMaxFileNesting = 32;

bool InRange(Vec3 v, Bounds<float> b) {
    return b.Contains(v.x) && b.Contains(v.y) && b.Contains(v.z);
}

// Ties a validator's messages to a file and an object, so that the validator needs to know only
// its field. With prefix "AudioSource" and field "pitch" the error names "AudioSource.pitch"; if
// either part is empty, the dot is left out.
class ErrorsReport final : public ValidationReport {
public:
    ErrorsReport(ContentErrors& errors, std::string file, std::string objectPath,
                 std::string prefix)
        : errors_(errors),
          file_(std::move(file)),
          objectPath_(std::move(objectPath)),
          prefix_(std::move(prefix)) {}
    void Error(std::string_view field, std::string_view message) override {
        std::string name = prefix_;
        if (!name.empty() && !field.empty())
            name += '.';
        name += field;
        errors_.Add(file_, objectPath_, name, std::string(message));
    }

private:
    ContentErrors& errors_;
    std::string file_;
    std::string objectPath_;
    std::string prefix_;
};

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// The asset's name: the file name up to its first dot ("Player.settings.json" -> "Player").
std::string AssetNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    return file.substr(0, file.find('.'));
}

// Counts from the last dot, unlike AssetNameOf, which cuts at the first: "sounds/hit.loop.wav"
// gives ".wav". A dot in a folder name does not count, so "v1.2/hit" gives an empty extension.
std::string ExtensionOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return path.substr(dot);
}

// For "A/B/C" this picks the root named A and asks it for "B/C". The first root with the right
// name decides: if it lacks the child, a second root of the same name is not tried. Null roots
// stand for entries that could not be built and are passed over.
SceneObject* FindInRoots(const std::vector<SceneObject*>& roots, std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (SceneObject* root : roots) {
        if (root != nullptr && root->Name() == head) {
            return slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

// The member's text when it is a string, else empty.
std::string StringMember(const Json& json, const char* key) {
    const auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The first component of exactly that type (by its content name) on the object.
Component* FindComponentNamed(SceneObject& object, std::string_view type) {
    for (const auto& c : object.Components()) {
        if (c->TypeName() == type)
            return c.get();
    }
    return nullptr;
}

std::string JoinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

}  // namespace

ContentLoader::ContentLoader(const ContentSource& source, const TypeRegistry& registry)
    : source_(source), registry_(registry) {}

ContentLoader::~ContentLoader() = default;

// Only the outermost call opens a new load number. A template loaded on behalf of a scene runs
// inside the scene's scope and shares its number, which is what lets the stale marks tell this
// load from an earlier one.
ContentLoader::CallScope::CallScope(ContentLoader& loader) : loader_(loader) {
    if (loader_.calls_++ == 0)
        ++loader_.load_;
}

ContentLoader::CallScope::~CallScope() {
    // The list of files cached during a load has meaning only until the outermost call returns.
    if (--loader_.calls_ == 0)
        loader_.cachedThisLoad_.clear();
}

// Drops a cached file whose last load had errors, so that the caller reads it again. A mark made
// during the current load is left alone: otherwise each further reference to a broken file would
// read it again and repeat its errors. Has to run before the cache lookup.
bool ContentLoader::ForgetIfStale(const std::string& path) {
    const auto stale = stale_.find(path);
    if (stale == stale_.end() || stale->second == load_)
        return false;
    stale_.erase(stale);
    templateRoots_.erase(path);  // the object stays in storage, out of reach
    if (const auto asset = assets_.find(path); asset != assets_.end()) {
        // The old asset is set aside rather than destroyed, so that pointers already handed out
        // stay valid.
        dropped_.push_back(std::move(asset->second));
        assets_.erase(asset);
    }
    return true;
}

// Marks the file itself and whatever was cached from index cachedFrom on, that is, while this file
// was loading. Those files may point back at it, so they must be reread together or they would
// keep the old object. With A, B and C in the list and cachedFrom 1, B and C are marked and A is
// not.
void ContentLoader::MarkStale(const std::string& path, std::size_t cachedFrom) {
    stale_[path] = load_;
    for (std::size_t i = cachedFrom; i < cachedThisLoad_.size(); ++i)
        stale_[cachedThisLoad_[i]] = load_;
}

// Gives true only for a readable file with a JSON object at the top. On false, exactly one error
// has been added, so callers return without another.
bool ContentLoader::ReadJsonFile(const std::string& path, Json& out, ContentErrors& errors) {
    std::string error;
    const auto bytes = source_.Read(path, error);
    if (!bytes) {
        errors.Add(path, "", "", "cannot read the file: " + error);
        return false;
    }
    if (!ParseJson(*bytes, out, error)) {
        errors.Add(path, "", "", "invalid JSON: " + error);
        return false;
    }
    if (!out.is_object()) {
        errors.Add(path, "", "",
                   "expected a JSON object at the top level, found " + DescribeJson(out));
        return false;
    }
    return true;
}

// ---- scenes -------------------------------------------------------------------

bool ContentLoader::LoadScene(Scene& scene, std::string_view rawPath, ContentErrors& errors) {
    const CallScope call(*this);
    std::string error;
    const auto path = NormalizeContentPath(rawPath, error);
    if (!path) {
        errors.Add(std::string(rawPath), "", "", error);
        return false;
    }
    Json json;
    if (!ReadJsonFile(*path, json, errors))
        return false;
    // The caller's list may already hold errors from other files, so success is judged by growth
    // and not by emptiness.
    const std::size_t errorsBefore = errors.Size();
    // A wrong type does not end the load; the rest is still read so that its errors show up in the
    // same run.
    if (StringMember(json, "type") != "Scene") {
        errors.Add(*path, "", "type", "expected \"Scene\"");
    }
    // Works on a copy, so a scene whose load fails keeps its settings. Settings the file leaves
    // out keep the scene's current values.
    SceneSettings settings = scene.Settings();
    FileBuild build;
    build.file = *path;
    build.scene = &scene;
    for (const auto& [key, value] : json.items()) {
        if (key == "type")
            continue;
        if (key == "settings") {
            ReadSceneSettings(*path, value, settings, errors);
        } else if (key == "objects") {
            if (!value.is_array()) {
                errors.Add(*path, "", "objects", "expected an array, found " + DescribeJson(value));
                continue;
            }
            for (const Json& node : value) {
                // May append null for an entry that is no object; the lookups and the cleanup
                // below allow for that.
                build.roots.push_back(BuildObject(build, node, nullptr, "", errors));
            }
        } else {
            errors.Add(*path, "", key, "unknown key");
        }
    }
    // Waits until all roots exist, so that an object can refer to one that comes later in the
    // file. Validation follows because it checks whether required references were set.
    ResolveReferences(build, errors);
    Validate(build, errors);
    if (errors.Size() > errorsBefore) {
        // A failed load leaves none of its roots behind. The flush carries out the destruction
        // before returning, rather than leaving it to the caller.
        for (SceneObject* root : build.roots) {
            if (root != nullptr)
                scene.Destroy(*root);
        }
        scene.FlushDestroyed();
        return false;
    }
    scene.Settings() = settings;
    return true;
}

// Changes `out` only for values that pass their checks; a bad value adds an error and leaves the
// previous one in place. The caller discards the whole copy if there was any error.
void ContentLoader::ReadSceneSettings(const std::string& file, const Json& json, SceneSettings& out,
                                      ContentErrors& errors) {
    if (!json.is_object()) {
        errors.Add(file, "", "settings", "expected an object, found " + DescribeJson(json));
        return;
    }
    for (const auto& [key, value] : json.items()) {
        if (key == "gravity") {
            Vec3 gravity;
            if (!ReadVec3(value, gravity) || !InRange(gravity, kGravityRange)) {
                errors.Add(file, "", "settings.gravity",
                           "expected an array of 3 numbers each from -1000 to 1000");
            } else {
                out.gravity = gravity;
            }
        } else if (key == "fixedStep") {
            float step = 0.f;
            if (!ReadFloat(value, step) || !kFixedStepRange.Contains(step)) {
                errors.Add(file, "", "settings.fixedStep",
                           "expected a number of seconds from 0.001 to 0.1");
            } else {
                out.fixedStep = step;
            }
        } else if (key == "layerCollisions") {
            if (!value.is_array()) {
                errors.Add(file, "", "settings.layerCollisions", "expected an array");
                continue;
            }
            for (const Json& rule : value) {
                std::int32_t a = -1;
                std::int32_t b = -1;
                // The order of the tests matters: a const JSON object may be indexed only by a key
                // it has, so each contains() comes before its lookup. Layers 0 and 31 are
                // accepted, 32 is not.
                const bool ok = rule.is_object() && rule.contains("a") && rule.contains("b") &&
                                ReadInt32(rule["a"], a) && ReadInt32(rule["b"], b) && a >= 0 &&
                                a <= 31 && b >= 0 && b <= 31 && rule.contains("collide") &&
                                rule["collide"].is_boolean();
                if (!ok) {
                    errors.Add(file, "", "settings.layerCollisions",
                               "expected {\"a\": layer, \"b\": layer, \"collide\": true or false} "
                               "with layers 0 to 31");
                    continue;
                }
                out.SetLayersCollide(a, b, rule["collide"].get<bool>());
            }
        } else {
            errors.Add(file, "", "settings." + key, "unknown setting");
        }
    }
}

// ---- objects --------------------------------------------------------------------

SceneObject* ContentLoader::BuildObject(FileBuild& build, const Json& node, SceneObject* parent,
                                        const std::string& parentPath, ContentErrors& errors) {
    if (!node.is_object()) {
        errors.Add(build.file, parentPath, "",
                   "expected an object entry, found " + DescribeJson(node));
        return nullptr;
    }
    Scene& scene = *build.scene;
    std::string name;
    if (node.contains("name")) {
        if (node["name"].is_string()) {
            name = node["name"].get<std::string>();
        } else {
            errors.Add(build.file, parentPath, "name", "expected a string");
        }
    }

    SceneObject* object = nullptr;
    if (node.contains("template")) {
        const Json& t = node["template"];
        SceneObject* original = nullptr;
        if (!t.is_string()) {
            errors.Add(build.file, JoinPath(parentPath, name), "template",
                       "expected a content path");
        } else {
            std::string error;
            const auto path = NormalizeContentPath(t.get<std::string>(), error);
            if (!path) {
                errors.Add(build.file, JoinPath(parentPath, name), "template", error);
            } else {
                // A failure is reported twice on purpose of place: the nested load names the
                // template file, and the error below names the object that uses it.
                original = LoadTemplate(*path, errors);
                if (original == nullptr) {
                    errors.Add(build.file, JoinPath(parentPath, name), "template",
                               "template '" + *path + "' could not be loaded");
                }
            }
        }
        if (original != nullptr) {
            // The object is a copy of the shared template, so the changes made below do not reach
            // the original. Without a name in the entry, the copy keeps the one it has.
            object = &scene.InstantiateDormant(*original, parent, false);
            if (!name.empty())
                object->SetName(name);
        }
    } else if (name.empty()) {
        errors.Add(build.file, parentPath, "name", "an object needs a name");
    }
    if (object == nullptr)
        object = &scene.CreateObject(name.empty() ? "(unnamed)" : name, parent);
    // Uses the object's actual name, because an entry with a template may have none of its own.
    const std::string path = JoinPath(parentPath, object->Name());

    Transform& t = object->GetTransform();
    for (const auto& [key, value] : node.items()) {
        if (key == "name" || key == "template")
            continue;
        if (key == "active") {
            if (value.is_boolean()) {
                scene.SetActiveDormant(*object, value.get<bool>());
            } else {
                errors.Add(build.file, path, key, "expected true or false");
            }
        } else if (key == "tag") {
            if (value.is_string()) {
                object->SetTag(value.get<std::string>());
            } else {
                errors.Add(build.file, path, key, "expected a string");
            }
        } else if (key == "layer") {
            std::int32_t layer = 0;
            // The range test runs only after a successful read. A value such as 32 or 1.5 gets the
            // same message whichever test refuses it.
            if (ReadInt32(value, layer) && layer >= 0 && layer <= 31) {
                object->SetLayer(layer);
            } else {
                errors.Add(build.file, path, key, "expected a layer number from 0 to 31");
            }
        } else if (key == "position") {
            Vec3 v;
            if (ReadVec3(value, v) && InRange(v, kPositionRange)) {
                t.SetLocalPosition(v);
            } else {
                errors.Add(build.file, path, key,
                           "expected an array of 3 numbers each from -100000 to 100000");
            }
        } else if (key == "rotation") {
            Quat q;
            if (ReadRotation(value, q)) {
                t.SetLocalRotation(q);
            } else {
                errors.Add(build.file, path, key,
                           "expected 3 Euler angles in degrees, each from -3600 to 3600");
            }
        } else if (key == "scale") {
            Vec3 v;
            if (ReadVec3(value, v) && InRange(v, kScaleRange)) {
                t.SetLocalScale(v);
            } else {
                errors.Add(build.file, path, key,
                           "expected an array of 3 numbers each from -10000 to 10000");
            }
        } else if (key == "components") {
            BuildComponents(build, *object, value, path, errors);
        } else if (key == "children") {
            if (!value.is_array()) {
                errors.Add(build.file, path, key, "expected an array of objects");
                continue;
            }
            // The returned pointer is not needed, since each child is attached to its parent as it
            // is created and its errors are already in the list.
            for (const Json& child : value)
                BuildObject(build, child, object, path, errors);
        } else if (key == "overrides") {
            ApplyOverrides(build, *object, value, path, errors);
        } else {
            errors.Add(build.file, path, key, "unknown key");
        }
    }
    return object;
}

// Creates the listed components in file order. A bad entry is reported and skipped without holding
// up the others.
void ContentLoader::BuildComponents(FileBuild& build, SceneObject& object, const Json& list,
                                    const std::string& path, ContentErrors& errors) {
    if (!list.is_array()) {
        errors.Add(build.file, path, "components", "expected an array of components");
        return;
    }
    for (const Json& entry : list) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            errors.Add(build.file, path, "components",
                       "expected {\"type\": \"ComponentType\", ...fields}");
            continue;
        }
        const std::string type = entry["type"].get<std::string>();
        std::unique_ptr<Component> created = registry_.CreateComponent(type);
        if (!created) {
            errors.Add(build.file, path, type, "unknown component type '" + type + "'");
            continue;
        }
        // Ownership moves to the object here, before any field is read; from now on only the
        // reference is used. It must stay valid until Validate has run, because the pending lists
        // point at the component.
        Component& component = build.scene->AttachDormant(object, std::move(created));
        if (entry.contains("enabled")) {
            if (entry["enabled"].is_boolean()) {
                component.SetEnabled(entry["enabled"].get<bool>());
            } else {
                errors.Add(build.file, path, type + ".enabled", "expected true or false");
            }
        }
        // The component's Reflect drives the reader over its fields. References are only noted in
        // build.references, since their targets may not exist yet. "type" and "enabled" are
        // handled by this loop and are named to the reader apart from the component's own fields.
        JsonFieldReader reader(entry, build.file, path, type, errors, build.references,
                               {"type", "enabled"}, &registry_, &build.callChecks);
        component.Reflect(reader);
        reader.Finish();
        build.built.emplace_back(&component, path);
    }
}

// Changes components that already exist, usually those copied from a template. The key
// "Body/Arm:AudioSource" means the AudioSource on the child Body/Arm; a plain "AudioSource" means
// the one on the object itself. Neither objects nor components are created here.
void ContentLoader::ApplyOverrides(FileBuild& build, SceneObject& object, const Json& overrides,
                                   const std::string& path, ContentErrors& errors) {
    if (!overrides.is_object()) {
        errors.Add(build.file, path, "overrides",
                   "expected an object of \"[path:]Type\": {fields}");
        return;
    }
    for (const auto& [key, fields] : overrides.items()) {
        const std::size_t colon = key.rfind(':');
        const std::string childPath = colon == std::string::npos ? "" : key.substr(0, colon);
        const std::string type = colon == std::string::npos ? key : key.substr(colon + 1);
        SceneObject* target = childPath.empty() ? &object : object.Find(childPath);
        const std::string targetPath = childPath.empty() ? path : path + "/" + childPath;
        if (target == nullptr) {
            errors.Add(build.file, path, "overrides." + key, "no child object '" + childPath + "'");
            continue;
        }
        Component* component = nullptr;
        // Takes the first component of that type, so a second one of the same type on the object
        // cannot be reached by an override.
        for (const auto& c : target->Components()) {
            if (c->TypeName() == type) {
                component = c.get();
                break;
            }
        }
        if (component == nullptr) {
            errors.Add(build.file, targetPath, "overrides." + key,
                       "no " + type + " component there");
            continue;
        }
        if (!fields.is_object()) {
            errors.Add(build.file, targetPath, "overrides." + key, "expected an object of fields");
            continue;
        }
        JsonFieldReader reader(fields, build.file, targetPath, type, errors, build.references, {},
                               &registry_, &build.callChecks);
        component->Reflect(reader);
        reader.Finish();
        // Queued for validation again, because the template's own check saw the original's values
        // and not these. A component that is both listed and overridden in one entry is checked
        // twice.
        build.built.emplace_back(component, targetPath);
    }
}

// Turns each noted text into a pointer and stores it through the slot. For a component slot,
// "Player/Gun:AudioSource" splits into the path Player/Gun and the type AudioSource; the path is
// looked up from the roots, then the type on the object found. A failure is reported and the loop
// goes on with the next reference.
void ContentLoader::ResolveReferences(FileBuild& build, ContentErrors& errors) {
    for (const PendingReference& ref : build.references) {
        auto fail = [&](const std::string& why) {
            errors.Add(build.file, ref.objectPath, ref.field,
                       "reference '" + ref.text + "' does not resolve: " + why);
        };
        Object* target = nullptr;
        // A component reference may name the component's type after a colon.
        std::string_view objectText = ref.text;
        std::string_view componentType;
        // Only component slots split at the colon; for other kinds it stays part of the text.
        if (const std::size_t colon = objectText.rfind(':');
            ref.slot.kind == RefKind::Component && colon != std::string_view::npos) {
            componentType = objectText.substr(colon + 1);
            objectText = objectText.substr(0, colon);
            if (!registry_.HasComponentType(componentType)) {
                fail("unknown component type '" + std::string(componentType) + "'");
                continue;
            }
        }
        // An asset slot always names a file, whatever its extension. For the other kinds, ".json"
        // at the end is what tells a template file from an object path.
        const bool isFile = ref.slot.kind == RefKind::Asset || EndsWith(objectText, ".json");
        std::string normalized;
        if (isFile) {
            std::string error;
            const auto path = NormalizeContentPath(objectText, error);
            if (!path) {
                fail(error);
                continue;
            }
            normalized = *path;
        }
        if (ref.slot.kind == RefKind::Asset) {
            // May read further files and come back here for them. They use their own FileBuild, so
            // the list being walked does not change underneath the loop.
            Asset* asset = LoadAsset(normalized, errors);
            if (asset == nullptr) {
                fail("the asset could not be loaded");
                continue;
            }
            target = asset;
            // The slot has the last word on the type: set returns false when the loaded asset does
            // not fit the field.
            if (!ref.slot.set(ref.slot.field, target)) {
                fail("expected a " + std::string(ref.slot.typeName) + " asset, found a " +
                     std::string(asset->TypeName()));
            }
            continue;
        }
        SceneObject* object = nullptr;
        if (isFile) {
            // Gives the shared template itself and not a copy, so fields in different files that
            // name the same template point at one object.
            object = LoadTemplate(normalized, errors);
            if (object == nullptr) {
                fail("the template could not be loaded");
                continue;
            }
        } else if (!build.allowObjectReferences) {
            fail("a settings asset can refer only to content files");
            continue;
        } else {
            // The search is confined to the file being built: a template can name objects inside
            // itself, but not those of the scene that uses it.
            object = FindInRoots(build.roots, objectText);
            if (object == nullptr) {
                fail("no object at that path");
                continue;
            }
        }
        switch (ref.slot.kind) {
            case RefKind::SceneObject:
                target = object;
                break;
            case RefKind::Transform:
                target = &object->GetTransform();
                break;
            case RefKind::Component:
                // Without a type, the slot finds a component it can hold. With one, the component
                // is found by its exact type name, and whether it fits the field is left to set
                // below.
                target = componentType.empty() ? ref.slot.findOn(*object)
                                               : FindComponentNamed(*object, componentType);
                break;
            case RefKind::Asset:
                break;
        }
        if (target == nullptr) {
            const std::string_view wanted =
                componentType.empty() ? ref.slot.typeName : componentType;
            fail("object '" + object->Name() + "' has no " + std::string(wanted) + " component");
            continue;
        }
        if (!ref.slot.set(ref.slot.field, target)) {
            fail("expected a " + std::string(ref.slot.typeName) +
                 (componentType.empty() ? std::string()
                                        : ", found a " + std::string(componentType)));
        }
    }
    build.references.clear();
}

// Runs after ResolveReferences, so that null in a required reference means that it was left out or
// failed, and not that it is still waiting.
void ContentLoader::Validate(FileBuild& build, ContentErrors& errors) {
    for (const auto& [component, path] : build.built) {
        ErrorsReport report(errors, build.file, path, std::string(component->TypeName()));
        RequiredReferences::Check(*component, report);
        component->Validate(report);
    }
    build.built.clear();
    // Calls whose operations check their constants against the (now resolved) targets.
    for (const PendingCallCheck& pending : build.callChecks) {
        const AuthoredCall& call = *pending.call;
        const Object* target = call.target.Get();
        // A call without a target has nothing to check against, and a call that goes through a
        // service is passed over as well.
        if (target == nullptr || call.service.find != nullptr)
            continue;
        // An empty text means that the constant suits the target.
        const std::string problem = call.operation->check(*call.operation, *target, call.argument);
        if (!problem.empty())
            errors.Add(build.file, pending.objectPath, pending.field, problem);
    }
    build.callChecks.clear();
}

// ---- templates and assets --------------------------------------------------------

SceneObject* ContentLoader::LoadTemplate(std::string_view rawPath, ContentErrors& errors) {
    const CallScope call(*this);
    std::string error;
    const auto path = NormalizeContentPath(rawPath, error);
    if (!path) {
        errors.Add(std::string(rawPath), "", "", error);
        return nullptr;
    }
    ForgetIfStale(*path);
    if (const auto it = templateRoots_.find(*path); it != templateRoots_.end())
        return it->second;
    // A template enters the cache only when finished, so meeting it here means that it is still
    // being built further up. If A contains B and B contains A, the second request for A ends here
    // instead of recursing until the nesting limit.
    if (loading_.count(*path) != 0) {
        errors.Add(*path, "", "", "the template contains a copy of itself");
        return nullptr;
    }
    if (nesting_ >= kMaxFileNesting) {
        errors.Add(
            *path, "", "",
            "files load each other more than " + std::to_string(kMaxFileNesting) + " deep here");
        return nullptr;
    }
    const NestingScope nested(nesting_);
    Json json;
    if (!ReadJsonFile(*path, json, errors))
        return nullptr;
    if (StringMember(json, "type") != "Template" || !json.contains("object")) {
        errors.Add(*path, "", "type",
                   "expected a template file {\"type\": \"Template\", \"object\": {...}}");
        return nullptr;
    }
    for (const auto& [key, value] : json.items()) {
        if (key != "type" && key != "object")
            errors.Add(*path, "", key, "unknown key");
    }
    // Must be paired with the erase below, so no return may come between them; a path left in the
    // set would make later loads report a copy of itself.
    loading_.insert(*path);
    const std::size_t errorsBefore = errors.Size();
    // Taken before building, so that the files loaded on this template's behalf are marked along
    // with it if anything fails.
    const std::size_t cachedBefore = cachedThisLoad_.size();
    FileBuild build;
    build.file = *path;
    // Originals live in a scene of their own, apart from the scene being loaded, and are copied
    // from there.
    build.scene = &templates_;
    SceneObject* root = BuildObject(build, json["object"], nullptr, "", errors);
    build.roots.push_back(root);
    ResolveReferences(build, errors);
    Validate(build, errors);
    loading_.erase(*path);
    // Cached even after errors, so that further uses in this load find it without reading the file
    // again. The root may be null when "object" was no JSON object; later requests in the same
    // load then get that null without a second report.
    templateRoots_[*path] = root;
    NoteCached(*path);
    if (errors.Size() > errorsBefore)
        MarkStale(*path, cachedBefore);
    return root;
}

// Loads an asset once and gives the stored one afterwards. The extension decides the route:
// ".json" is read as a settings asset through Reflect, anything else goes as raw bytes to the
// loader registered for it. As with templates, a settings asset with errors is still returned.
Asset* ContentLoader::LoadAsset(std::string_view rawPath, ContentErrors& errors) {
    const CallScope call(*this);
    std::string error;
    const auto path = NormalizeContentPath(rawPath, error);
    if (!path) {
        errors.Add(std::string(rawPath), "", "", error);
        return nullptr;
    }
    ForgetIfStale(*path);
    if (const auto it = assets_.find(*path); it != assets_.end())
        return it->second.get();
    if (nesting_ >= kMaxFileNesting) {
        errors.Add(
            *path, "", "",
            "files load each other more than " + std::to_string(kMaxFileNesting) + " deep here");
        return nullptr;
    }
    const NestingScope nested(nesting_);
    const std::string extension = ExtensionOf(*path);
    if (extension != ".json") {
        const FileAssetLoader* loader = registry_.FindFileLoader(extension);
        if (loader == nullptr) {
            errors.Add(*path, "", "", "no loader for '" + extension + "' files");
            // Failures up to the point of storing are not cached, so another reference to the same
            // file tries again and reports again.
            return nullptr;
        }
        const auto bytes = source_.Read(*path, error);
        if (!bytes) {
            errors.Add(*path, "", "", "cannot read the file: " + error);
            return nullptr;
        }
        std::unique_ptr<Asset> asset = (*loader)(*bytes, error);
        if (!asset) {
            errors.Add(*path, "", "", error);
            return nullptr;
        }
        asset->SetIdentity(AssetNameOf(*path), *path);
        NoteCached(*path);
        return (assets_[*path] = std::move(asset)).get();
    }
    Json json;
    if (!ReadJsonFile(*path, json, errors))
        return nullptr;
    const std::string type = StringMember(json, "type");
    if (type.empty()) {
        errors.Add(*path, "", "type", "expected the asset's type name");
        return nullptr;
    }
    std::unique_ptr<SettingsAsset> asset = registry_.CreateSettingsAsset(type);
    if (!asset) {
        errors.Add(*path, "", "type", "unknown asset type '" + type + "'");
        return nullptr;
    }
    asset->SetIdentity(AssetNameOf(*path), *path);
    // Refers to the asset itself, which does not move when its unique_ptr goes into the map or
    // when the map grows.
    SettingsAsset& stored = *asset;
    assets_[*path] = std::move(asset);  // first, so that files it loads may refer to it
    // Recorded after the asset is stored but before its references are followed. If A refers to B
    // and B back to A, the inner request for A finds the stored object, whose fields may not all
    // be set yet. B then counts as cached since this point and is marked stale with A.
    const std::size_t cachedBefore = cachedThisLoad_.size();
    NoteCached(*path);
    FileBuild build;
    build.file = *path;
    build.allowObjectReferences = false;
    const std::size_t errorsBefore = errors.Size();
    // An asset has neither an object path nor a component name, so both stay empty and errors name
    // the file and the bare field.
    JsonFieldReader reader(json, *path, "", "", errors, build.references, {"type"});
    stored.Reflect(reader);
    reader.Finish();
    ResolveReferences(build, errors);
    ErrorsReport report(errors, *path, "", "");
    RequiredReferences::Check(stored, report);
    stored.Validate(report);
    // Derived data is prepared only from fields that passed every check above. OnLoaded can add
    // errors itself, which is why the count is compared once more below.
    if (errors.Size() == errorsBefore)
        stored.OnLoaded(errors);
    if (errors.Size() > errorsBefore)
        MarkStale(*path, cachedBefore);
    return &stored;
}

}  // namespace engine
