#pragma once
// The debug console's options: wipe the save, restart, jump to a level, reload it, add money.
// The console (and the command line's --debug-option) reach the members by name through
// Members() and Invoke().
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace game {

class DebugOptions {
public:
    struct PropertyChangedEventArgs {
        std::string PropertyName;
    };

    struct Member {
        enum class Kind { Operation, IntProperty };
        std::string name;
        std::string category;
        Kind kind;
    };

    DebugOptions() = default;

    // The console's own change notice, and the standard property-changed form.
    engine::Event<DebugOptions*, const std::string&> PropertyChanged;
    engine::Event<DebugOptions*, const PropertyChangedEventArgs&> StandardPropertyChanged;

    // The instance the console stored, if any (the class never fills the slot itself).
    static DebugOptions* Current() { return s_current; }
    static void SetCurrent(DebugOptions* options) { s_current = options; }

    // "Main Controls"
    void ResetSaveData();
    void HardRestart();
    // "Level": the saved 0-based index; writing 1 or more saves it and reloads that level.
    int JumpToLevel() const;
    void SetJumpToLevel(int value);
    void ReloadCurrentLevel();
    // "Cheats"
    void AddMoney_5K();
    void AddMoney_500K();

    void OnPropertyChanged(const std::string& propertyName);

    // The members in console order, with their categories.
    static const std::vector<Member>& Members();
    // Whether NAME[=VALUE] names a member in the right form (checked before a run). False, with
    // the reason (an unknown name lists the members), for an unknown name, a missing or
    // malformed value, or a value given to an operation; `number` gets a property's value.
    static bool Check(const std::string& name, const std::optional<std::string>& value,
                      std::string* error = nullptr, int* number = nullptr);
    // Calls an operation, or writes a property from text (an int). Returns false, with the
    // reason, when Check does, or when the scene has no game manager to act on.
    bool Invoke(const std::string& name, const std::optional<std::string>& value,
                std::string* error = nullptr);

private:
    static inline DebugOptions* s_current = nullptr;
};

}  // namespace game
