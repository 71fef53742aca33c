#pragma once
// The squad's stage on the track (menu, run, warzone, firework area). Entering the run moves the
// main camera into its in-game pose. Area triggers recognise the squad by this behaviour.
#include <cstdint>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Serialization.h"
#include "engine/core/Transform.h"

namespace game {

class PlayerStateTransition : public engine::Behaviour {
    SPARK_OBJECT(PlayerStateTransition, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<PlayerStateTransition>& t) {
        t.Field("inGameCameraPoint", &PlayerStateTransition::inGameCameraPoint);
    }

public:
    enum class PlayerState : int32_t { Menu = 0, Normal = 1, Warzone = 2, Firework = 3 };

    // The camera pose for the run, as local position and local Euler angles.
    engine::Handle<engine::Transform> inGameCameraPoint;

    PlayerState CurrentPlayerState() const { return _currentPlayerState; }
    // std::out_of_range naming "newState" for Menu and unknown values (stored all the same).
    void SetPlayerState(PlayerState newState);

    void Awake() override;

private:
    void GameManager_OnGameStarted();
    PlayerState _currentPlayerState = PlayerState::Menu;
};

}  // namespace game

template <>
struct engine::EnumNames<game::PlayerStateTransition::PlayerState> {
    using T = game::PlayerStateTransition::PlayerState;
    static constexpr std::pair<const char*, T> entries[] = {{"Menu", T::Menu},
                                                            {"Normal", T::Normal},
                                                            {"Warzone", T::Warzone},
                                                            {"Firework", T::Firework}};
};
