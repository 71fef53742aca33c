#include "game/flow/DebugOptions.h"

#include <charconv>

#include "engine/core/Log.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayerStats.h"

namespace game {

namespace {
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
    if (value < 1) return;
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

bool DebugOptions::Invoke(const std::string& name, const std::optional<std::string>& value,
                          std::string* error) {
    const auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    using Op = void (DebugOptions::*)();
    static const std::pair<const char*, Op> operations[] = {
        {"ResetSaveData", &DebugOptions::ResetSaveData},
        {"HardRestart", &DebugOptions::HardRestart},
        {"ReloadCurrentLevel", &DebugOptions::ReloadCurrentLevel},
        {"AddMoney_5K", &DebugOptions::AddMoney_5K},
        {"AddMoney_500K", &DebugOptions::AddMoney_500K},
    };
    for (const auto& [opName, op] : operations) {
        if (name != opName) continue;
        if (value) return fail(name + " is an operation and takes no value");
        (this->*op)();
        return true;
    }
    if (name == "JumpToLevel") {
        if (!value) return fail("JumpToLevel needs a value (JumpToLevel=N)");
        int v = 0;
        const char* first = value->data();
        const char* last = first + value->size();
        const auto [ptr, ec] = std::from_chars(first, last, v);
        if (ec != std::errc() || ptr != last)
            return fail("JumpToLevel: \"" + *value + "\" is not a whole number");
        SetJumpToLevel(v);
        return true;
    }
    return fail("no debug option named \"" + name + "\"");
}

}  // namespace game
