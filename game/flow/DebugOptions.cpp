/*
 * Runs debug commands by name. Invoke lets Check validate the name and value, then looks the name
 * up in kOperations and calls the member function found there; JumpToLevel, the one property, goes
 * to SetJumpToLevel instead. The restart, reset and level commands act through the scene's
 * GameManager, while the money ones write to PlayerStats directly. Members() and kOperations list
 * the operations separately and must be kept in step.
 */
#include "game/flow/DebugOptions.h"

#include <charconv>

#include "engine/core/Log.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerStats.h"

namespace game {

namespace {
// Returns null after a warning that names the option, so callers skip their action when the scene
// has no manager.
GameManager* Manager(const char* what) {
    GameManager* gm = GameManager::Instance();
    if (!gm) engine::Log::Warning("debug option {}: no game manager in this scene", what);
    return gm;
}
}  // namespace

void DebugOptions::ResetSaveData() {
    if (GameManager* gm = Manager("ResetSaveData")) gm->ResetSaveData();
}

void DebugOptions::HardRestart() {
    if (GameManager* gm = Manager("HardRestart")) gm->HardRestart();
}

int DebugOptions::JumpToLevel() const {
    return LevelManager::LevelIndex();
}

void DebugOptions::SetJumpToLevel(int value) {
    // The index is 0-based, so 1 means the second level; 0 and negative values change nothing.
    if (value < 1) return;
    // Saved before the reload, so that the reload finds the new index.
    LevelManager::SetLevelIndex(value);
    ReloadCurrentLevel();
}

void DebugOptions::ReloadCurrentLevel() {
    if (GameManager* gm = Manager("ReloadCurrentLevel")) gm->RestartLevel();
}

void DebugOptions::AddMoney_5K() {
    PlayerStats::SetMoney(PlayerStats::Money() + 5000.f);
}
void DebugOptions::AddMoney_500K() {
    PlayerStats::SetMoney(PlayerStats::Money() + 500000.f);
}

void DebugOptions::OnPropertyChanged(const std::string& propertyName) {
    // Subscribers of PropertyChanged hear of a change before those of StandardPropertyChanged.
    if (!PropertyChanged.Empty()) PropertyChanged.Invoke(this, propertyName);
    if (!StandardPropertyChanged.Empty())
        StandardPropertyChanged.Invoke(this, PropertyChangedEventArgs{propertyName});
}

const std::vector<DebugOptions::Member>& DebugOptions::Members() {
    static const std::vector<Member> members = {
        {"ResetSaveData", "Main Controls", Member::Kind::Operation},
        {"HardRestart", "Main Controls", Member::Kind::Operation},
        {"JumpToLevel", "Level", Member::Kind::IntProperty},
        {"ReloadCurrentLevel", "Level", Member::Kind::Operation},
        {"AddMoney_5K", "Cheats", Member::Kind::Operation},
        {"AddMoney_500K", "Cheats", Member::Kind::Operation},
    };
    return members;
}

namespace {
using Op = void (DebugOptions::*)();
// The needsGameManager flag lets Invoke refuse, with a reason, an operation that would otherwise
// only log a warning.
struct Operation {
    const char* name;
    Op op;
    bool needsGameManager;
};
constexpr Operation kOperations[] = {
    {"ResetSaveData", &DebugOptions::ResetSaveData, true},
    {"HardRestart", &DebugOptions::HardRestart, true},
    {"ReloadCurrentLevel", &DebugOptions::ReloadCurrentLevel, true},
    {"AddMoney_5K", &DebugOptions::AddMoney_5K, false},
    {"AddMoney_500K", &DebugOptions::AddMoney_500K, false},
};

const Operation* FindOperation(const std::string& name) {
    for (const Operation& operation : kOperations) {
        if (name == operation.name) return &operation;
    }
    // Null covers both JumpToLevel, which is a property, and unknown names; Check tells the two
    // apart.
    return nullptr;
}

// Builds the list for the unknown-name message and marks a property with its value:
// "ResetSaveData, HardRestart, JumpToLevel=N" and so on.
std::string MemberList() {
    std::string list;
    for (const auto& m : DebugOptions::Members()) {
        if (!list.empty()) list += ", ";
        list += m.name;
        if (m.kind == DebugOptions::Member::Kind::IntProperty) list += "=N";
    }
    return list;
}
}  // namespace

bool DebugOptions::Check(const std::string& name, const std::optional<std::string>& value,
                         std::string* error, int* number) {
    // Returns false so that each refusal is a single return statement; with a null error pointer
    // the reason is dropped.
    const auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (FindOperation(name)) {
        if (value) return fail(name + " is an operation and takes no value");
        return true;
    }
    if (name == "JumpToLevel") {
        if (!value) return fail("JumpToLevel needs a value (JumpToLevel=N)");
        int v = 0;
        const char* first = value->data();
        const char* last = first + value->size();
        const auto [ptr, ec] = std::from_chars(first, last, v);
        // The whole text must be the number. For "12a" from_chars reads 12 and stops at the a, so
        // ptr differs from last; empty text, a leading space or plus sign, and a number too large
        // for an int set ec. "-3" passes.
        if (ec != std::errc() || ptr != last)
            return fail("JumpToLevel: \"" + *value + "\" is not a whole number");
        if (number) *number = v;
        return true;
    }
    return fail("no debug option named \"" + name + "\" (the options are " + MemberList() + ")");
}

bool DebugOptions::Invoke(const std::string& name, const std::optional<std::string>& value,
                          std::string* error) {
    int number = 0;
    if (!Check(name, value, error, &number)) return false;
    // Check has passed, so a null operation from here on can only mean JumpToLevel. Another
    // property would need its own branch below.
    const Operation* operation = FindOperation(name);
    // Every option but the money cheats works on the game manager: without one it did nothing.
    if ((!operation || operation->needsGameManager) && !GameManager::Instance()) {
        if (error) *error = name + ": no game manager in this scene";
        return false;
    }
    if (operation) {
        (this->*(operation->op))();
    } else {
        SetJumpToLevel(number);
    }
    return true;
}

}  // namespace game
