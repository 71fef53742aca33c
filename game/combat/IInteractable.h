#pragma once

namespace game {

// Says whether an object can be interacted with right now (a full battery cannot).
class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual bool IsInteractable() const = 0;
};

}  // namespace game
