#pragma once
// What a run did, for the --report file: every game-state change and every publisher notice
// with its time (seconds of unscaled time since start), and the money at the end.
//   {"stateChanges": [{"t": 4.0, "from": "Loading", "to": "Menu"}],
//    "sdk": [{"t": 9.1, "kind": "levelStarted", "level": 1}], "money": 100}
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/flow/GameState.h"

namespace game {

class RunReport : public engine::WorldSystem {
public:
    struct StateChange {
        float t;
        GameState from;
        GameState to;
    };
    struct SdkNotice {
        float t;
        std::string kind;
        int level;
    };

    // Starts recording in the current world.
    static RunReport& Begin();

    const std::vector<StateChange>& stateChanges() const { return _stateChanges; }
    const std::vector<SdkNotice>& sdk() const { return _sdk; }

    std::string ToJson() const;
    // Writes ToJson() to the file; false with the reason when it cannot be written.
    bool Write(const std::string& path, std::string* error = nullptr) const;

    void OnEndOfFrame() override { CollectNotices(); }

private:
    void CollectNotices();

    std::vector<StateChange> _stateChanges;
    std::vector<SdkNotice> _sdk;
    size_t _noticesSeen = 0;
};

}  // namespace game
