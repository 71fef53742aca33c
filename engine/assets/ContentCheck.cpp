/*
 * Applies the registered rules to a project's scenes, templates and data assets and stops at the
 * first fault, which leaves as an exception. Rules wait in two shared tables, one keyed by type
 * and one for the content as a whole, so they must be registered before the run. Each scene is
 * built, walked and freed in turn; the templates and assets loaded by then are checked afterwards
 * from the database.
 */
#include "engine/assets/ContentCheck.h"

#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Built on the first call, so a Register that runs during another file's static initialization
// still finds a constructed table.
std::unordered_map<const TypeInfo*, std::vector<ContentCheck::Rule>>& Rules() {
    static std::unordered_map<const TypeInfo*, std::vector<ContentCheck::Rule>> rules;
    return rules;
}
std::vector<std::function<void(AssetDatabase&)>>& Globals() {
    static std::vector<std::function<void(AssetDatabase&)>> rules;
    return rules;
}

// "LevelManager on \"Managers\"" for a component, the asset's name for a data asset.
std::string Describe(const Object& o) {
    if (const auto* c = dynamic_cast<const Component*>(&o))
        return o.GetType().name + " on \"" + c->gameObject()->PathName() + "\"";
    return o.GetType().name + " \"" + o.name() + "\"";
}

// The authored site wins over `file`: a value that came from a template is reported in the
// template's own file, even while a scene is being checked.
[[noreturn]] void FailOn(const AssetDatabase& db, const Object& o, const std::string& file,
                         const std::string& field, const std::string& message) {
    if (const auto site = db.FieldOrigin(o, field))
        throw DataError(site->file, site->path, message);
    // Not built by the database (made in code): name the object and the field instead.
    throw DataError(file, "", Describe(o) + ", field " + field + ": " + message);
}

// What the walk over the content passes down.
struct Walk {
    AssetDatabase& db;
    const std::string& projectFile;
};

// Rules are stored under the exact type, so those of base types are reached only by walking the
// lineage.
void CheckObject(const Walk& w, const Object& o, const std::string& file, int sceneIndex) {
    for (const TypeInfo* type : o.GetType().lineage) {
        const auto it = Rules().find(type);
        if (it == Rules().end()) continue;
        const ContentCheck::Site site(w.db, o, file, sceneIndex, w.projectFile);
        // A rule must not register another rule for the same type: growing this vector would
        // invalidate the loop.
        for (const auto& rule : it->second) rule(o, site);
    }
}

// Depth first, a node's components before its children. Inactive objects and disabled components
// are visited too.
void CheckTree(const Walk& w, const GameObject& go, const std::string& file, int sceneIndex) {
    for (const Component* c : go.components()) CheckObject(w, *c, file, sceneIndex);
    for (const Transform* child : go.transform()->children())
        CheckTree(w, *child->gameObject(), file, sceneIndex);
}

// The inert roots of one scene, freed when the check of that scene is over (or fails).
class BuiltScene {
public:
    BuiltScene(AssetDatabase& db, const std::string& path)
        : _db(db), _roots(db.BuildSceneRoots(path, true)) {}
    ~BuiltScene() {
        for (GameObject* r : _roots) {
            // Origins are keyed by object address, so they go before the objects do; a stale entry
            // could be taken for that of a later object at the same address.
            _db.ForgetOrigins(*r);
            World::Current().FreeTemplate(r);
        }
    }
    // A copy would free the same roots twice.
    BuiltScene(const BuiltScene&) = delete;
    BuiltScene& operator=(const BuiltScene&) = delete;
    const std::vector<GameObject*>& roots() const { return _roots; }

private:
    AssetDatabase& _db;
    std::vector<GameObject*> _roots;
};
}  // namespace

void ContentCheck::Site::Fail(const std::string& field, const std::string& message) const {
    FailOn(_db, _object, _file, field, message);
}

void ContentCheck::Site::FailAt(const Object& other, const std::string& field,
                                const std::string& message) const {
    FailOn(_db, other, _file, field, message);
}

// Adds to the type's rules without looking for duplicates, so a rule registered twice runs twice.
void ContentCheck::Register(const TypeInfo& type, Rule rule) {
    Rules()[&type].push_back(std::move(rule));
}

void ContentCheck::RegisterGlobal(std::function<void(AssetDatabase&)> rule) {
    Globals().push_back(std::move(rule));
}

void ContentCheck::Run(AssetDatabase& db, const std::string& projectFile) {
    const std::vector<std::string> scenes = World::Current().buildScenes();
    if (scenes.empty()) {
        throw DataError(projectFile, "/scenes",
                        "the list of scenes is empty: the game starts with the first one");
    }
    const Walk walk{db, projectFile};
    for (size_t i = 0; i < scenes.size(); ++i) {
        const BuiltScene scene(db, scenes[i]);
        for (const GameObject* root : scene.roots())
            CheckTree(walk, *root, scenes[i], static_cast<int>(i));
    }
    (void)db.LoadAllResources(Object::StaticType());
    // Both lists are returned by value: a template that a rule loads from here on is not added to
    // this walk, so the scenes and resources have to be loaded first.
    for (const auto& [path, root] : db.LoadedTemplates()) CheckTree(walk, *root, path, -1);
    for (const auto& [path, asset] : db.LoadedAssets()) CheckObject(walk, *asset, path, -1);
    for (const auto& rule : Globals()) rule(db);
}

}  // namespace engine
