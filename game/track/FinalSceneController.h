#pragma once
// The last stretch of a level: lays out the field of breakable prizes, three abreast, one row
// per authored record, places the end prize one spacing behind the last row and the end
// collider five units before it.
#include <vector>

#include "engine/core/Transform.h"
#include "game/common/Singleton.h"
#include "game/track/BreakableObjectProperties.h"
#include "game/track/FinalBreakableObjectController.h"

namespace game {

class FinalSceneController : public Singleton<FinalSceneController> {
    SPARK_OBJECT(FinalSceneController, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<FinalSceneController>& t) {
        t.Field("finalIsStarted", &FinalSceneController::finalIsStarted);
        t.Field("endPrizeTransform", &FinalSceneController::endPrizeTransform);
        t.Field("finalBreakableObject", &FinalSceneController::finalBreakableObject);
        t.Field("startYPadding", &FinalSceneController::startYPadding);
        t.Field("breakableObjectXRange", &FinalSceneController::breakableObjectXRange);
        t.Field("breakableObjectYRange", &FinalSceneController::breakableObjectYRange);
        t.Field("breakableObjectProperties", &FinalSceneController::breakableObjectProperties);
        t.Method("StartFinalScene", &FinalSceneController::StartFinalScene);
    }

public:
    static constexpr int Columns = 3;
    // The end collider sits this far before the end prize.
    static constexpr float ColliderOffset = 5;

    bool finalIsStarted = false;
    engine::Handle<engine::Transform> endPrizeTransform;
    engine::Handle<FinalBreakableObjectController> finalBreakableObject;
    float startYPadding = 6;
    float breakableObjectXRange = 0;
    float breakableObjectYRange = 0;
    std::vector<BreakableObjectProperties> breakableObjectProperties;

    void Start() override;
    void StartFinalScene();

    const std::vector<engine::Handle<FinalBreakableObjectController>>& spawnedObjects() const {
        return _spawnedObjects;
    }

private:
    void SpawnFinalBreakableObjects();

    std::vector<engine::Handle<FinalBreakableObjectController>> _spawnedObjects;
};

}  // namespace game
