#pragma once
// The start-up check of the game's content, run once before the first frame. The loader already
// refuses files it cannot read and values of the wrong kind; this check refuses content that
// loads but that the game could not play (an empty level list, a price table without rows, a
// sound cue without a clip, a font that does not load), so that every such fault stops the
// program with one line naming the file and the field before anything is shown, instead of
// failing later in an Awake or a Start where the frame goes on without it.
//
// Types register their rules (Register); Run then loads everything the game will load and
// applies them:
//   1 the build list must hold a scene;
//   2 every scene of the list is built as an inert copy (freed again) and its components are
//     checked, knowing which scene of the list they are in;
//   3 every file under resources/ is loaded;
//   4 every template and data asset loaded by then (all that the scenes and resources name:
//     levels, their templates, the configuration, sounds, fonts...) is checked;
//   5 the rules about the content as a whole (RegisterGlobal) run.
// Rules registered for a base type apply to every type derived from it. A rule that finds a
// fault throws DataError, through Site::Fail or directly.
#include <functional>
#include <string>

#include "engine/assets/AssetDatabase.h"

namespace engine {

class ContentCheck {
public:
    // What a rule looks at: the object, the file being checked and where in the build list.
    class Site {
    public:
        Site(AssetDatabase& db, const Object& object, std::string file, int sceneIndex,
             const std::string& projectFile)
            : _db(db),
              _object(object),
              _file(std::move(file)),
              _sceneIndex(sceneIndex),
              _projectFile(projectFile) {}
        AssetDatabase& assets() const { return _db; }
        // The project settings file that holds the build list of scenes.
        const std::string& projectFile() const { return _projectFile; }
        // The scene, template or data asset file being checked.
        const std::string& file() const { return _file; }
        // The scene's build index while a scene of the list is checked; -1 otherwise.
        int sceneIndex() const { return _sceneIndex; }
        // Throws DataError naming the file and the JSON path where `field` of the object was
        // authored ("levelDataArray/3" reaches into a list).
        [[noreturn]] void Fail(const std::string& field, const std::string& message) const;
        // The same for another object the checked one names (an asset in one of its fields).
        [[noreturn]] void FailAt(const Object& other, const std::string& field,
                                 const std::string& message) const;

    private:
        AssetDatabase& _db;
        const Object& _object;
        std::string _file;
        int _sceneIndex;
        const std::string& _projectFile;
    };

    using Rule = std::function<void(const Object&, const Site&)>;
    static void Register(const TypeInfo& type, Rule rule);
    template <class T>
    static void Register(void (*rule)(const T&, const Site&)) {
        Register(T::StaticType(),
                 [rule](const Object& o, const Site& s) { rule(dynamic_cast<const T&>(o), s); });
    }
    // A rule about the content as a whole (what must exist at all), run last.
    static void RegisterGlobal(std::function<void(AssetDatabase&)> rule);

    // The whole check on the current world's build list (set from `projectFile`).
    static void Run(AssetDatabase& db, const std::string& projectFile = "project.json");
};

}  // namespace engine
