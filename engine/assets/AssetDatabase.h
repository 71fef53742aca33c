#pragma once
// Loads the game's data files under the assets folder, each once per world:
//   data assets   {"type": "GameConfigs", "name": "...", "fields": {...}}
//   templates     an object definition (below) at the top level of the file
//   scenes        {"scene": "Game", "objects": [object definitions]}
// Object definition:
//   {"name": "Door", "active": true, "layer": "Collectable", "tag": "Untagged",
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//    "components": [{"type": "BoxCollider", "enabled": true, "fields": {...}}],
//    "children": [object definitions]}
// or an instance of another template, with overrides:
//   {"instance": "templates/Door.json", "name": ..., "position": ..., "active": ...,
//    "set": {"DoorController": {"doorValue": 5}, "Frame/Sign:MeshRenderer": {...}},
//    "components": [...], "children": [...]}
// References in fields:
//   {"ref": "Child/Grandchild", "component": "Text"}  an object of this file by path ("." is a
//        template's root; a scene path starts with a root's name); "component" is optional and
//        defaults to the field's type
//   {"asset": "data/GameConfigs.json"}                 another file's data asset (or any asset a
//        registered loader makes: textures, sounds...)
//   {"template": "templates/Bullet.json"}              a template's root (or its component)
// Bad input throws DataError naming the file and the JSON path of the bad value.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/core/World.h"

namespace engine {

class AssetDatabase : public WorldSystem {
public:
    AssetDatabase();
    ~AssetDatabase() override;

    static AssetDatabase& Get() { return World::Current().GetSystem<AssetDatabase>(); }

    // The assets folder: $SPARK_ASSETS, else the source tree's assets/ found at build time.
    static std::string DefaultRoot();
    void SetRoot(std::string root);
    const std::string& root() const { return _root; }
    std::string FullPath(const std::string& path) const;

    // Reads project.json, configures layers and the world's build scenes and scene builder.
    ProjectSettings LoadProjectSettings(const std::string& path = "project.json");
    void InstallSceneBuilder();

    // A template's inert root, built once.
    GameObject* LoadTemplate(const std::string& path);
    // A data asset (or another loaded asset), loaded once.
    Object* LoadAsset(const std::string& path);
    template <class T>
    T* Load(const std::string& path) {
        Object* o = LoadAsset(path);
        T* t = dynamic_cast<T*>(o);
        if (o && !t)
            throw DataError(path, "",
                            "asset is a " + o->GetType().name + ", not a " + T::StaticType().name);
        return t;
    }
    // The root objects of a scene file, inert, ready for World::AdoptIntoScene. With
    // `keepOrigins` the objects' origins (below) are kept; ForgetOrigins before freeing them.
    std::vector<GameObject*> BuildSceneRoots(const std::string& path, bool keepOrigins = false);
    // Parses a template definition that is not in a file (tests, tools).
    GameObject* BuildTemplateFromJson(const Json& def, const std::string& pseudoPath);
    Object* BuildAssetFromJson(const Json& def, const std::string& pseudoPath);

    // Everything under resources/ that is-a `type`: data assets of the type, and templates whose
    // root carries a component of the type (that component). Sorted by path.
    std::vector<Object*> LoadAllResources(const TypeInfo& type);
    template <class T>
    std::vector<T*> LoadAll() {
        std::vector<T*> out;
        for (Object* o : LoadAllResources(T::StaticType())) out.push_back(static_cast<T*>(o));
        return out;
    }

    // Loaders for non-JSON files by extension (".png", ".wav"...): the returned object is kept
    // and freed by the database.
    using FileLoader = std::function<Object*(const std::string& fullPath, const std::string& path)>;
    static void RegisterLoader(std::string extension, FileLoader loader);

    // Where authored values came from, for messages about content that loads but cannot be
    // played (the start-up check, ContentCheck.h): every component and data asset the database
    // builds remembers the file and the JSON path of its fields; an instance's copies remember
    // their template's, and a "set" entry the fields it sets. Kept for what stays in the
    // database (templates, assets); a scene's objects forget theirs when they are handed out.
    void ForgetOrigins(const GameObject& root);
    struct FieldSite {
        std::string file;
        std::string path;  // JSON path of the field ("/objects/2/components/0/fields/speed")
    };
    // Where `field` of `o` was authored ("rows/2" reaches into a list); empty when unknown.
    std::optional<FieldSite> FieldOrigin(const Object& o, const std::string& field) const;
    // Everything loaded so far, by path (data assets defined inside other files last, with an
    // empty path).
    std::vector<std::pair<std::string, GameObject*>> LoadedTemplates() const;
    std::vector<std::pair<std::string, Object*>> LoadedAssets() const;

    // Component of `type` (is-a) on `go`, or its Transform, or go itself for GameObject/Object.
    static Object* SelectOnObject(GameObject* go, const TypeInfo* wanted,
                                  const std::string& componentName);

private:
    class FileContext;
    struct Origin {
        std::string file;
        std::string fields;  // JSON path of the object holding the field values
        bool isSet = false;  // an instance's "set" entry, which holds only `keys`
        std::vector<std::string> keys;
    };
    static void ExpectRegularFile(const std::string& path, const std::string& fullPath);
    void CopyOrigins(const GameObject& from, const GameObject& to);
    Json ReadJsonFile(const std::string& path) const;
    GameObject* BuildObject(const Json& def, Transform* parent, FileContext& fc, ReadContext& c);
    GameObject* BuildTemplateFromJsonImpl(const Json& def, const std::string& path);
    Object* BuildAssetWith(const Json& def, ReadContext& c, const std::string& file,
                           const std::string& defaultName);
    void ApplyCommon(GameObject* go, const Json& def, ReadContext& c, bool isInstance);
    void AddComponents(GameObject* go, const Json& list, FileContext& fc, ReadContext& c);

    std::string _root;
    std::unordered_map<std::string, GameObject*> _templates;
    std::unordered_map<std::string, Object*> _assets;
    std::vector<std::string> _loading;  // templates being built, to catch self-containment
    std::vector<GameObject*> _ownedRoots;
    std::vector<Object*> _inline;  // inline assets defined inside other files
    std::unordered_map<std::string, bool> _resourceKinds;  // resource file -> is a data asset
    std::unordered_map<const Object*, std::vector<Origin>> _origins;
};

}  // namespace engine
