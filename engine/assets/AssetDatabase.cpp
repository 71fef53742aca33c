/*
 * Loads scenes, templates and data assets from JSON under one root folder and hands binary formats
 * to registered loaders. Each JSON file is read in two passes: the build pass creates the objects
 * and queues their references in a FileContext, then ResolveAll looks the references up, which may
 * load further files. Loaded templates and assets are cached by path and stay owned by the
 * database, while scenes are built anew for each call. Alongside, _origins records which file and
 * field each component or asset was written in, so FieldOrigin can answer for it later. Building
 * objects needs a current World.
 */
#include "engine/assets/AssetDatabase.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"

#ifndef SPARK_ASSETS_DIR
// Fallback for DefaultRoot when the build defines no folder. Being relative, it depends on the
// working directory of the process.
#define SPARK_ASSETS_DIR "assets"
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {
// One table shared by every AssetDatabase. As a function-local static it is constructed on first
// use, so RegisterLoader also works from static initialisers that run before this file's own.
std::unordered_map<std::string, AssetDatabase::FileLoader>& Loaders() {
    static std::unordered_map<std::string, AssetDatabase::FileLoader> l;
    return l;
}

// Drops the folders and the last extension only: "props/door.big.json" gives "door.big". Used as
// the default name of assets.
std::string Stem(const std::string& path) {
    return fs::path(path).stem().string();
}
}  // namespace

// Resolves the references of one file once all of its objects exist.
class AssetDatabase::FileContext : public ReferenceResolver {
public:
    // isScene decides how FindByPath reads a "ref": from several named roots in a scene, from the
    // single root in a template.
    FileContext(AssetDatabase& db, std::string file, bool isScene)
        : _db(db), _file(std::move(file)), _isScene(isScene) {}

    // Only queues the reference, since the object it names may not be built yet. The assign
    // callback writes into the field later, so the object being filled must stay where it is until
    // ResolveAll has run.
    void Defer(const Json& ref, const TypeInfo* wanted, std::string jsonPath,
               std::function<void(Object*)> assign) override {
        _pending.push_back({ref, wanted, std::move(jsonPath), std::move(assign)});
    }

    // Builds the nested asset at once, but with this context as its resolver, so references inside
    // it join the same queue as those of the surrounding file. BuildAssetWith has already put the
    // object into _inline, which is why a type mismatch can throw here without deleting it.
    Object* ReadInlineAsset(const Json& def, const TypeInfo* wanted,
                            std::string jsonPath) override {
        ReadContext c(_file, this, jsonPath);
        Object* o = _db.BuildAssetWith(def, c, _file, Stem(_file));
        if (wanted && !o->GetType().IsA(*wanted)) {
            throw DataError(_file, jsonPath, o->GetType().name + " is not a " + wanted->name);
        }
        return o;
    }

    // Objects built without a parent, in file order. They are the starting points for FindByPath,
    // and the list the build functions free when a file fails halfway.
    std::vector<GameObject*> roots;

    void ResolveAll() {
        // Resolving may load other files, which make contexts of their own.
        for (size_t i = 0; i < _pending.size(); ++i) {
            // Moved out before use, and the loop goes by index with the size read afresh, so the
            // entry stays valid and later ones are still reached if the queue grows during
            // resolving.
            Pending p = std::move(_pending[i]);
            p.assign(Resolve(p));
        }
        _pending.clear();
    }

private:
    // One queued reference. The path member is the place in the JSON that holds the reference,
    // used for error messages, not the path being referred to. A null wanted accepts any type.
    struct Pending {
        Json ref;
        const TypeInfo* wanted;
        std::string path;
        std::function<void(Object*)> assign;
    };

    [[noreturn]] void Fail(const Pending& p, const std::string& msg) const {
        throw DataError(_file, p.path, msg);
    }

    // Turns one reference into an object or throws; it does not return null for a path that fails.
    // The keys are tried in the order "ref", "template", "asset", and the first one present
    // decides. "component" narrows the choice on an object or template and plays no part in the
    // asset branch.
    Object* Resolve(const Pending& p) {
        const Json& r = p.ref;
        if (!r.is_object())
            Fail(p, "expected a reference {\"ref\"|\"asset\"|\"template\": path} or null");
        std::string componentName;
        if (r.contains("component")) {
            if (!r["component"].is_string()) Fail(p, "\"component\" must be a type name");
            componentName = r["component"].get<std::string>();
            // Checked here because SelectOnObject treats an unknown type as no type and would
            // answer with the GameObject itself.
            if (!TypeRegistry::Find(componentName))
                Fail(p, "unknown component type \"" + componentName + "\"");
        }
        if (r.contains("ref")) {
            if (!r["ref"].is_string()) Fail(p, "\"ref\" must be a path");
            GameObject* go = FindByPath(r["ref"].get<std::string>());
            if (!go) Fail(p, "no object at path \"" + r["ref"].get<std::string>() + "\"");
            Object* o = SelectOnObject(go, p.wanted, componentName);
            if (!o)
                Fail(p, "object \"" + r["ref"].get<std::string>() + "\" has no " +
                            Wanted(p, componentName));
            return o;
        }
        if (r.contains("template")) {
            if (!r["template"].is_string()) Fail(p, "\"template\" must be a path");
            const std::string named = r["template"].get<std::string>();
            GameObject* go = nullptr;
            try {
                // May return a template whose own references are still being resolved, because it
                // is cached before that step. This is what lets two templates refer to each other
                // without endless loading.
                go = _db.LoadTemplate(named);
            } catch (const DataError& e) {
                RethrowNamingHolder(p, named, e);
            } catch (const std::exception& e) {
                Fail(p, e.what());
            }
            Object* o = SelectOnObject(go, p.wanted, componentName);
            if (!o)
                Fail(p, "template \"" + r["template"].get<std::string>() + "\" has no " +
                            Wanted(p, componentName));
            return o;
        }
        if (r.contains("asset")) {
            if (!r["asset"].is_string()) Fail(p, "\"asset\" must be a path");
            const std::string named = r["asset"].get<std::string>();
            Object* o = nullptr;
            try {
                o = _db.LoadAsset(named);
            } catch (const DataError& e) {
                RethrowNamingHolder(p, named, e);
            }
            if (p.wanted && !o->GetType().IsA(*p.wanted)) {
                Fail(p, "asset \"" + r["asset"].get<std::string>() + "\" is a " +
                            o->GetType().name + ", not a " + p.wanted->name);
            }
            return o;
        }
        Fail(p, "expected a reference {\"ref\"|\"asset\"|\"template\": path} or null");
    }

    // A reference to a file that cannot be loaded at all (missing, unreadable, malformed, a
    // damaged sound) names the file holding the reference and the field as well as the file it
    // names. A fault inside a file that did load already names its own file and field.
    [[noreturn]] void RethrowNamingHolder(const Pending& p, const std::string& named,
                                          const DataError& e) const {
        if (e.file == named && e.path.empty()) Fail(p, named + ": " + e.message());
        throw;  // called from the handler: the fault as it was
    }

    static std::string Wanted(const Pending& p, const std::string& componentName) {
        if (!componentName.empty()) return componentName;
        return p.wanted ? p.wanted->name : "object";
    }

    // In a scene the first part of the path names a root and the rest is looked up below it:
    // "Room/Door/Handle" takes root "Room", then finds "Door/Handle". Several roots may share a
    // name; one that lacks the rest is passed over and the next is tried. In a template the path
    // starts below the root, so the root's name is not part of it, and "" or "." means the root
    // itself.
    GameObject* FindByPath(const std::string& path) const {
        if (_isScene) {
            const size_t slash = path.find('/');
            const std::string first = path.substr(0, slash);
            for (GameObject* r : roots) {
                if (r->name() != first) continue;
                if (slash == std::string::npos) return r;
                if (Transform* t = r->transform()->Find(path.substr(slash + 1)))
                    return t->gameObject();
            }
            return nullptr;
        }
        if (roots.empty()) return nullptr;
        if (path.empty() || path == ".") return roots[0];
        Transform* t = roots[0]->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }

    AssetDatabase& _db;
    std::string _file;
    bool _isScene;
    std::vector<Pending> _pending;
};

// ------------------------------------------------------------------------------------------

AssetDatabase::AssetDatabase() : _root(DefaultRoot()) {}

// Template objects are released through the World, so they are left alone when no World exists any
// more. Data assets are deleted directly. An asset loaded from a JSON file must be in _assets or
// _inline but not both, or the two loops would delete it twice; LoadAsset takes care of that when
// it moves one over.
AssetDatabase::~AssetDatabase() {
    World* w = World::FindCurrent();
    for (auto& [path, root] : _templates) {
        if (w && root) w->FreeTemplate(root);
    }
    for (GameObject* root : _ownedRoots) {
        if (w && root) w->FreeTemplate(root);
    }
    for (auto& [path, o] : _assets) delete o;
    for (Object* o : _inline) delete o;
}

// A non-empty SPARK_ASSETS environment variable wins over the folder compiled in; a variable set
// to nothing counts as unset.
std::string AssetDatabase::DefaultRoot() {
    if (const char* env = std::getenv("SPARK_ASSETS"); env && *env) return env;
    return SPARK_ASSETS_DIR;
}

// Clears no cache: files already loaded keep being served under their relative paths, and only
// later reads use the new root.
void AssetDatabase::SetRoot(std::string root) {
    _root = std::move(root);
}

std::string AssetDatabase::FullPath(const std::string& path) const {
    // Data files name each other by paths inside the assets folder; an absolute path or one that
    // climbs out with ".." is a mistake in the data (and could name a device that never ends).
    const fs::path p(path);
    if (p.is_absolute()) throw DataError(path, "", "asset paths are relative to the assets folder");
    // Compared part by part, so a file called "a..b" passes, while "textures/../door.json" is
    // refused even though it would end up inside the folder.
    for (const auto& part : p) {
        if (part == "..") throw DataError(path, "", "asset paths may not leave the assets folder");
    }
    return (fs::path(_root) / p).string();
}

// The extension includes its dot and must match the file's exactly, as in ".wav". Registering one
// again replaces the earlier loader. LoadAsset handles ".json" itself and does not look it up
// here.
void AssetDatabase::RegisterLoader(std::string extension, FileLoader loader) {
    Loaders()[std::move(extension)] = std::move(loader);
}

void AssetDatabase::ExpectRegularFile(const std::string& path, const std::string& fullPath) {
    // Only regular files: a FIFO or a device in the assets folder would block the loader or
    // never end.
    std::error_code ec;
    // The error_code form reports a failure in the status instead of throwing a filesystem
    // exception, so callers see only DataError from this check.
    const fs::file_status st = fs::status(fullPath, ec);
    if (!fs::exists(st)) throw DataError(path, "", "no such file (" + fullPath + ")");
    if (!fs::is_regular_file(st))
        throw DataError(path, "", "not a regular file (" + fullPath + ")");
}

// Failures here carry the file but an empty field path. RethrowNamingHolder and BuildObject rely
// on that to tell a file that could not be read from a fault inside a readable one. The file kind
// is checked before opening because opening a FIFO can already block.
Json AssetDatabase::ReadJsonFile(const std::string& path) const {
    const std::string full = FullPath(path);
    ExpectRegularFile(path, full);
    std::ifstream in(full, std::ios::binary);
    if (!in) throw DataError(path, "", "cannot open file " + full);
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return Json::parse(ss.str());
    } catch (const Json::exception& e) {
        // Not only parse errors: a number too large for a double ("1e400") is an out_of_range.
        throw DataError(path, "", std::string("malformed JSON: ") + e.what());
    }
}

// Needs a current World: besides returning the settings, it gives that World the list of build
// scenes and the function that builds them.
ProjectSettings AssetDatabase::LoadProjectSettings(const std::string& path) {
    ProjectSettings s = ProjectSettings::Load(FullPath(path));
    World::Current().SetBuildScenes(s.scenes);
    InstallSceneBuilder();
    return s;
}

void AssetDatabase::InstallSceneBuilder() {
    // The callback keeps a pointer to this database, so the database must stay alive for as long
    // as the World may build scenes through it.
    World::Current().SetSceneBuilder(
        [this](const std::string& path) { return BuildSceneRoots(path); });
}

// ---- objects

Object* AssetDatabase::SelectOnObject(GameObject* go, const TypeInfo* wanted,
                                      const std::string& componentName) {
    // A component name takes precedence over the wanted type. No type, Object or GameObject yields
    // the object itself; Transform is fetched separately; otherwise the first component of that
    // type or a derived one is taken, in component order. Null means the object has none.
    const TypeInfo* type = componentName.empty() ? wanted : TypeRegistry::Find(componentName);
    if (!type || type == &Object::StaticType() || type->IsA(GameObject::StaticType())) return go;
    if (type->IsA(Transform::StaticType())) return go->transform();
    for (Component* c : go->components()) {
        if (c->GetType().IsA(*type)) return c;
    }
    return nullptr;
}

// Applies the keys that new objects and instances have in common. A missing key leaves the value
// untouched, so an instance keeps what its template set; only a new object is given a default
// name. Unknown keys are refused before anything is changed.
void AssetDatabase::ApplyCommon(GameObject* go, const Json& def, ReadContext& c, bool isInstance) {
    static const char* kKeys[] = {"name",     "active",   "layer", "tag",
                                  "position", "rotation", "scale", "components",
                                  "children", "instance", "set"};
    for (auto it = def.begin(); it != def.end(); ++it) {
        if (std::find_if(std::begin(kKeys), std::end(kKeys),
                         [&](const char* k) { return it.key() == k; }) == std::end(kKeys)) {
            // The scope adds the key to the path an error reports, and takes it off again when the
            // block ends.
            ReadContext::Scope s(c, it.key());
            c.Fail("unknown key \"" + it.key() + "\" in an object definition");
        }
    }
    if (def.contains("name")) {
        ReadContext::Scope s(c, "name");
        std::string n;
        FieldTraits<std::string>::Read(def["name"], n, c);
        go->SetName(std::move(n));
    } else if (!isInstance) {
        go->SetName("GameObject");
    }
    if (def.contains("active")) {
        ReadContext::Scope s(c, "active");
        bool a = true;
        FieldTraits<bool>::Read(def["active"], a, c);
        go->SetActive(a);
    }
    if (def.contains("layer")) {
        ReadContext::Scope s(c, "layer");
        const Json& l = def["layer"];
        // A layer may be given by name or by whole number from 0 to Layers::kCount - 1.
        // NameToLayer signals an unknown name with a negative value.
        int layer = -1;
        if (l.is_string()) {
            layer = Layers::NameToLayer(l.get<std::string>());
            if (layer < 0) c.Fail("unknown layer \"" + l.get<std::string>() + "\"");
        } else if (l.is_number_integer()) {
            layer = static_cast<int>(detail::ReadWhole(l, 0, Layers::kCount - 1, c));
        } else {
            c.Fail("expected a layer name");
        }
        go->SetLayer(layer);
    }
    if (def.contains("tag")) {
        ReadContext::Scope s(c, "tag");
        std::string t;
        FieldTraits<std::string>::Read(def["tag"], t, c);
        if (!Layers::IsTag(t)) c.Fail("unknown tag \"" + t + "\"");
        go->SetTag(std::move(t));
    }
    Transform* tr = go->transform();
    if (def.contains("position")) {
        ReadContext::Scope s(c, "position");
        glm::vec3 p;
        FieldTraits<glm::vec3>::Read(def["position"], p, c);
        tr->SetLocalPosition(p);
    }
    if (def.contains("rotation")) {
        ReadContext::Scope s(c, "rotation");
        glm::quat q;
        FieldTraits<glm::quat>::Read(def["rotation"], q, c);
        tr->SetLocalRotation(q);
    }
    if (def.contains("scale")) {
        ReadContext::Scope s(c, "scale");
        const Json& sc = def["scale"];
        glm::vec3 v;
        // A single number scales all three axes alike: 2 becomes (2, 2, 2).
        if (sc.is_number()) {
            v = glm::vec3(detail::ReadFloat(sc, c));
        } else {
            FieldTraits<glm::vec3>::Read(sc, v, c);
        }
        tr->SetLocalScale(v);
    }
}

void AssetDatabase::AddComponents(GameObject* go, const Json& list, FileContext& /*fc*/,
                                  ReadContext& c) {
    ReadContext::Scope s(c, "components");
    if (!list.is_array()) c.Fail("expected an array of components");
    for (size_t i = 0; i < list.size(); ++i) {
        ReadContext::Scope item(c, i);
        const Json& cd = list[i];
        if (!cd.is_object() || !cd.contains("type") || !cd["type"].is_string())
            c.Fail("a component needs a \"type\"");
        const std::string typeName = cd["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        {
            ReadContext::Scope t(c, "type");
            if (!type) c.Fail("unknown component type \"" + typeName + "\"");
            // Transform derives from Component but is refused, because each object already has
            // one, set through "position", "rotation" and "scale".
            if (!type->IsA(Component::StaticType()) || type->IsA(Transform::StaticType())) {
                c.Fail(typeName + " is not a component type");
            }
            if (!type->create) c.Fail(typeName + " is abstract");
        }
        // All checks on the entry's shape come before AddComponent, so a misspelt key is reported
        // without a component having been added for it.
        for (auto it = cd.begin(); it != cd.end(); ++it) {
            if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields") {
                ReadContext::Scope k(c, it.key());
                c.Fail("unknown key \"" + it.key() + "\" in a component");
            }
        }
        Component* comp = go->AddComponent(*type);
        // Replaces whatever was stored under this address with a single definition entry. For the
        // third component of an object the recorded place ends in "components/2/fields".
        _origins[comp] = {Origin{c.file(), c.Path() + "/fields", false, {}}};
        if (cd.contains("enabled")) {
            ReadContext::Scope e(c, "enabled");
            bool en = true;
            FieldTraits<bool>::Read(cd["enabled"], en, c);
            comp->SetEnabled(en);
        }
        if (cd.contains("fields")) {
            ReadContext::Scope f(c, "fields");
            type->ReadFields(comp, cd["fields"], c);
        }
    }
}

// Builds one object and, by recursion, its children. The order matters: the object is created or
// instantiated, the common keys are applied, then "set" changes the components that came with the
// template, and only then are "components" and "children" added. So "set" cannot reach anything
// added by the same definition.
GameObject* AssetDatabase::BuildObject(const Json& def, Transform* parent, FileContext& fc,
                                       ReadContext& c) {
    if (!def.is_object()) c.Fail("expected an object definition");
    World& w = World::Current();
    GameObject* go = nullptr;
    const bool isInstance = def.contains("instance");
    if (isInstance) {
        ReadContext::Scope s(c, "instance");
        if (!def["instance"].is_string()) c.Fail("expected a template path");
        const std::string path = def["instance"].get<std::string>();
        GameObject* tmpl = nullptr;
        try {
            tmpl = LoadTemplate(path);
        } catch (const DataError& e) {
            // A prefix test on the wording thrown by LoadTemplate, so the two texts must stay in
            // step. Failing again through c makes the error name the "instance" field of the file
            // being read.
            if (e.message().rfind("template contains itself", 0) == 0) c.Fail(e.message());
            // A template that cannot be loaded at all: name this file and field too.
            if (e.file == path && e.path.empty()) c.Fail(path + ": " + e.message());
            throw;
        }
        go = w.InstantiateTemplate(tmpl, parent);
        // Gives the new components the origins of their template counterparts. It has to run
        // before "set" adds entries and before further components or children are attached.
        CopyOrigins(*tmpl, *go);
    } else {
        go = w.CreateTemplateObject("GameObject", parent);
    }
    // Listed straight away so that a failure further down still finds the object to free. Children
    // are not listed, as they are reached through their parent.
    if (!parent) fc.roots.push_back(go);
    ApplyCommon(go, def, c, isInstance);
    if (def.contains("set")) {
        ReadContext::Scope s(c, "set");
        const Json& set = def["set"];
        if (!set.is_object()) c.Fail("expected an object of \"[path:]Component\": fields");
        // References read here stay pending until the file is resolved, pointing into the fields
        // they fill: a second key reaching the same component ("Door" and ":Door") would read its
        // lists again and leave the first key's references pointing into freed storage.
        std::vector<Object*> setComponents;
        for (auto it = set.begin(); it != set.end(); ++it) {
            ReadContext::Scope k(c, it.key());
            const std::string key = it.key();
            // Split at the last colon: "Hinge/Door:Light" means component Light on the object at
            // "Hinge/Door", while plain "Light" means the instance's root. Colons earlier in the
            // key remain part of the path.
            const size_t colon = key.rfind(':');
            const std::string path = colon == std::string::npos ? "" : key.substr(0, colon);
            const std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
            GameObject* target = go;
            if (!path.empty()) {
                Transform* t = go->transform()->Find(path);
                if (!t) c.Fail("no object at path \"" + path + "\" in the instance");
                target = t->gameObject();
            }
            const TypeInfo* type = TypeRegistry::Find(typeName);
            if (!type) c.Fail("unknown component type \"" + typeName + "\"");
            Object* comp = SelectOnObject(target, type, "");
            // For Object or GameObject, SelectOnObject returns the target itself, which is not a
            // component, so that case is refused too.
            if (!comp || comp == target)
                c.Fail("the instance has no " + typeName + (path.empty() ? "" : " at " + path));
            if (std::find(setComponents.begin(), setComponents.end(), comp) !=
                setComponents.end()) {
                c.Fail("another key of \"set\" already sets this " + typeName);
            }
            setComponents.push_back(comp);
            if (it.value().is_object()) {
                // Added after the entries copied from the template, because FieldOrigin searches
                // from the back. The value is itself the object of fields, so the recorded place
                // has no "/fields" at its end.
                Origin o{c.file(), c.Path(), true, {}};
                for (auto f = it.value().begin(); f != it.value().end(); ++f)
                    o.keys.push_back(f.key());
                _origins[comp].push_back(std::move(o));
            }
            comp->GetType().ReadFields(comp, it.value(), c);
        }
    }
    if (def.contains("components")) AddComponents(go, def["components"], fc, c);
    if (def.contains("children")) {
        ReadContext::Scope s(c, "children");
        const Json& ch = def["children"];
        if (!ch.is_array()) c.Fail("expected an array of object definitions");
        for (size_t i = 0; i < ch.size(); ++i) {
            ReadContext::Scope item(c, i);
            BuildObject(ch[i], go->transform(), fc, c);
        }
    }
    return go;
}

// _loading is the stack of files being built. A template that instances itself is caught there: if
// a.json instances b.json, which instances a.json, the message ends in "a.json -> b.json ->
// a.json". A mere "template" reference back to itself is no error, since by then the root is
// already in _templates.
GameObject* AssetDatabase::LoadTemplate(const std::string& path) {
    if (auto it = _templates.find(path); it != _templates.end()) return it->second;
    if (std::find(_loading.begin(), _loading.end(), path) != _loading.end()) {
        std::string chain;
        for (const auto& p : _loading) chain += p + " -> ";
        throw DataError(path, "", "template contains itself: " + chain + path);
    }
    const Json def = ReadJsonFile(path);
    // Pushed only once the file has been read, so an unreadable file leaves nothing behind. Both
    // ways out pop it; a leftover entry would make the next load of this path look like a cycle.
    _loading.push_back(path);
    GameObject* root = nullptr;
    try {
        root = BuildTemplateFromJsonImpl(def, path);
    } catch (...) {
        _loading.pop_back();
        throw;
    }
    _loading.pop_back();
    return root;
}

GameObject* AssetDatabase::BuildTemplateFromJsonImpl(const Json& def, const std::string& path) {
    FileContext fc(*this, path, false);
    ReadContext c(path, &fc);
    GameObject* root = nullptr;
    try {
        root = BuildObject(def, nullptr, fc, c);
        _templates[path] = root;  // before resolving: a template may refer to itself
        fc.ResolveAll();
    } catch (...) {
        _templates.erase(path);
        for (GameObject* r : fc.roots) {
            // Origins are keyed by object address and found by walking the tree, so they must be
            // dropped while the objects still exist.
            ForgetOrigins(*r);
            World::Current().FreeTemplate(r);
        }
        throw;
    }
    return root;
}

// Reads no file, yet stores the result under pseudoPath, so LoadTemplate and "template" references
// can find it by that name afterwards.
GameObject* AssetDatabase::BuildTemplateFromJson(const Json& def, const std::string& pseudoPath) {
    return BuildTemplateFromJsonImpl(def, pseudoPath);
}

// Returns the root objects in file order, or frees all of them and throws. Nothing is cached, so
// each call reads the file and builds a separate set. With keepOrigins true, FieldOrigin can still
// answer for the returned objects.
std::vector<GameObject*> AssetDatabase::BuildSceneRoots(const std::string& path, bool keepOrigins) {
    const Json j = ReadJsonFile(path);
    FileContext fc(*this, path, true);
    ReadContext c(path, &fc);
    try {
        if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
            c.Fail("a scene is {\"scene\": name, \"objects\": [...]}");
        }
        ReadContext::Scope s(c, "objects");
        const Json& objects = j["objects"];
        for (size_t i = 0; i < objects.size(); ++i) {
            ReadContext::Scope item(c, i);
            BuildObject(objects[i], nullptr, fc, c);
        }
        fc.ResolveAll();
    } catch (...) {
        for (GameObject* r : fc.roots) {
            ForgetOrigins(*r);
            World::Current().FreeTemplate(r);
        }
        throw;
    }
    // A scene's objects come alive and go with the scene: their origins would outlive them.
    if (!keepOrigins) {
        for (GameObject* r : fc.roots) ForgetOrigins(*r);
    }
    return fc.roots;
}

// ---- data assets

Object* AssetDatabase::BuildAssetWith(const Json& def, ReadContext& c, const std::string& file,
                                      const std::string& defaultName) {
    (void)file;
    if (!def.is_object() || !def.contains("type") || !def["type"].is_string())
        c.Fail("a data asset needs a \"type\"");
    const std::string typeName = def["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    {
        ReadContext::Scope t(c, "type");
        if (!type) c.Fail("unknown type \"" + typeName + "\"");
        if (type->IsA(Component::StaticType()) || type->IsA(GameObject::StaticType())) {
            c.Fail(typeName + " is not a data asset type");
        }
        if (!type->create) c.Fail(typeName + " is abstract");
    }
    for (auto it = def.begin(); it != def.end(); ++it) {
        if (it.key() != "type" && it.key() != "name" && it.key() != "fields") {
            ReadContext::Scope k(c, it.key());
            c.Fail("unknown key \"" + it.key() + "\" in a data asset");
        }
    }
    // Shared by assets with their own file, nested assets and assets built from given JSON.
    // References in the fields are only queued in the caller's context, so the caller must still
    // resolve them.
    Object* o = type->create();
    _inline.push_back(o);  // owned from here, also if reading fails
    _origins[o] = {Origin{c.file(), c.Path() + "/fields", false, {}}};
    // Set first so that an asset without a "name" key keeps it; a given name overwrites it.
    o->SetName(defaultName);
    if (def.contains("name")) {
        ReadContext::Scope n(c, "name");
        std::string name;
        FieldTraits<std::string>::Read(def["name"], name, c);
        o->SetName(std::move(name));
    }
    if (def.contains("fields")) {
        ReadContext::Scope f(c, "fields");
        type->ReadFields(o, def["fields"], c);
    }
    return o;
}

// The result stays in _inline: the database owns it, but it is not cached under pseudoPath, so
// calling again makes another object.
Object* AssetDatabase::BuildAssetFromJson(const Json& def, const std::string& pseudoPath) {
    FileContext fc(*this, pseudoPath, false);
    ReadContext c(pseudoPath, &fc);
    Object* o = BuildAssetWith(def, c, pseudoPath, Stem(pseudoPath));
    fc.ResolveAll();
    return o;
}

// Returns the cached object if the path was loaded before. Otherwise the extension decides between
// a registered loader and the JSON route.
Object* AssetDatabase::LoadAsset(const std::string& path) {
    if (auto it = _assets.find(path); it != _assets.end()) return it->second;
    const std::string ext = fs::path(path).extension().string();
    if (ext != ".json") {
        auto it = Loaders().find(ext);
        if (it == Loaders().end()) throw DataError(path, "", "no loader for \"" + ext + "\" files");
        const std::string full = FullPath(path);
        ExpectRegularFile(path, full);
        Object* o = nullptr;
        // Standard exceptions leave as a DataError with an empty field path, which marks the whole
        // file as not loaded, so a reference to it also names its holder. A decoder's own path
        // moves into the message: "riff/format" with "bad size" reads "riff/format: bad size".
        try {
            o = it->second(full, path);
        } catch (const DataError& e) {
            // A decoder names the part of the file it could not read ("riff/format").
            throw DataError(path, "", e.path.empty() ? e.message() : e.path + ": " + e.message());
        } catch (const std::exception& e) {
            throw DataError(path, "", e.what());
        }
        if (!o) throw DataError(path, "", "could not be loaded");
        if (o->name().empty()) o->SetName(Stem(path));
        _assets[path] = o;
        return o;
    }
    const Json def = ReadJsonFile(path);
    FileContext fc(*this, path, false);
    ReadContext c(path, &fc);
    Object* o = BuildAssetWith(def, c, path, Stem(path));
    // Moves ownership from _inline to _assets, so that the destructor deletes the object once.
    // Assets nested inside it remain in _inline.
    _inline.erase(std::remove(_inline.begin(), _inline.end(), o), _inline.end());
    _assets[path] = o;  // before resolving: assets may refer to each other
    try {
        fc.ResolveAll();
    } catch (...) {
        // The cache entry and the origin go before the object is deleted, so neither keeps a
        // pointer to freed memory.
        _assets.erase(path);
        _origins.erase(o);
        delete o;
        throw;
    }
    return o;
}

// ---- resources

std::vector<Object*> AssetDatabase::LoadAllResources(const TypeInfo& type) {
    // Loads every JSON file below "resources", whatever its type, and then keeps those that match.
    // A broken file therefore throws even when another type was asked for. Without the folder the
    // result is empty.
    std::vector<std::string> files;
    const fs::path dir = fs::path(_root) / "resources";
    std::error_code ec;
    if (fs::is_directory(dir, ec)) {
        for (auto& e : fs::recursive_directory_iterator(dir, ec)) {
            if (e.is_regular_file() && e.path().extension() == ".json") {
                // Made relative to the root with forward slashes, so it is the same cache key that
                // data files use when they name each other.
                files.push_back(fs::relative(e.path(), _root).generic_string());
            }
        }
    }
    // Directory iteration has no fixed order; sorting makes the result the same on each machine.
    std::sort(files.begin(), files.end());
    std::vector<Object*> out;
    for (const auto& f : files) {
        auto kind = _resourceKinds.find(f);
        if (kind == _resourceKinds.end()) {
            const Json j = ReadJsonFile(f);
            // A top-level "type" without "components" marks a data asset; anything else goes to
            // the template loader. The answer is remembered, so later calls need not read the file
            // again just to classify it.
            const bool isAsset = j.is_object() && j.contains("type") && !j.contains("components");
            kind = _resourceKinds.emplace(f, isAsset).first;
        }
        if (kind->second) {
            Object* o = LoadAsset(f);
            if (o->GetType().IsA(type)) out.push_back(o);
        } else {
            GameObject* root = LoadTemplate(f);
            // Asking for GameObject gives the template's root. For a component type, at most one
            // per template is returned: the first match on the root, without searching its
            // children.
            if (type.IsA(GameObject::StaticType())) {
                out.push_back(root);
            } else if (Object* c = SelectOnObject(root, &type, ""); c && c != root) {
                out.push_back(c);
            }
        }
    }
    return out;
}

// ---- where things were authored

void AssetDatabase::ForgetOrigins(const GameObject& root) {
    for (const Component* c : root.components()) _origins.erase(c);
    for (const Transform* child : root.transform()->children()) ForgetOrigins(*child->gameObject());
}

// Pairs components and children by position, which relies on the instance still having the
// template's order. Where the template's component has no origin, the entry at the instance's
// address is erased so nothing old is left under it.
void AssetDatabase::CopyOrigins(const GameObject& from, const GameObject& to) {
    const auto& a = from.components();
    const auto& b = to.components();
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (auto it = _origins.find(a[i]); it != _origins.end()) {
            _origins[b[i]] = it->second;
        } else {
            _origins.erase(b[i]);
        }
    }
    const auto& ca = from.transform()->children();
    const auto& cb = to.transform()->children();
    for (size_t i = 0; i < ca.size() && i < cb.size(); ++i)
        CopyOrigins(*ca[i]->gameObject(), *cb[i]->gameObject());
}

std::optional<AssetDatabase::FieldSite> AssetDatabase::FieldOrigin(const Object& o,
                                                                   const std::string& field) const {
    // Suppose a template defines speed and mass and an instance sets only speed: "speed" leads to
    // the "set" entry and "mass" to the template's definition. Of a longer path such as "items/2"
    // only "items" is compared with the set keys, while the full path goes into the result. An
    // empty field gives the place of the fields as a whole. Objects without an entry give nullopt.
    const auto it = _origins.find(&o);
    if (it == _origins.end()) return std::nullopt;
    // The last "set" entry that sets the field, else the definition.
    const std::string name = field.substr(0, field.find('/'));
    for (auto e = it->second.rbegin(); e != it->second.rend(); ++e) {
        if (!e->isSet || std::find(e->keys.begin(), e->keys.end(), name) != e->keys.end())
            return FieldSite{e->file, field.empty() ? e->fields : e->fields + "/" + field};
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, GameObject*>> AssetDatabase::LoadedTemplates() const {
    std::vector<std::pair<std::string, GameObject*>> out(_templates.begin(), _templates.end());
    // Ordered by path, so listings do not depend on the order of the map.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::pair<std::string, Object*>> AssetDatabase::LoadedAssets() const {
    std::vector<std::pair<std::string, Object*>> out(_assets.begin(), _assets.end());
    std::sort(out.begin(), out.end());
    // Appended after the sort, so they follow the named assets in the order they were created.
    // Assets from BuildAssetFromJson appear here too, with an empty path.
    for (Object* o : _inline) out.emplace_back("", o);  // defined inside other files
    return out;
}

}  // namespace engine
