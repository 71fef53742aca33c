#pragma once
// One gate of an electric fill door group: shows how full it is of the group's collected charge,
// opens (green sign, yellow label, collider on) once the group reaches its threshold, and gives
// the squad that threshold as voltage when it runs through.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/Tween.h"

namespace game {

class FillableDoorController : public engine::Behaviour {
    SPARK_OBJECT(FillableDoorController, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<FillableDoorController>& t) {
        t.Field("doorRenderer", &FillableDoorController::doorRenderer);
        t.Field("signMeshRenderer", &FillableDoorController::signMeshRenderer);
        t.Field("enterDoorParticle", &FillableDoorController::enterDoorParticle);
    }

public:
    // The label colours of an open and a closed door.
    static constexpr engine::Color OpenLabelColor{1.f, 0.92156863f, 0.015686275f, 1.f};
    static constexpr engine::Color ClosedLabelColor{1.f, 1.f, 1.f, 1.f};

    engine::Handle<engine::SkinnedMeshRenderer> doorRenderer;
    engine::Handle<engine::MeshRenderer> signMeshRenderer;
    engine::Handle<engine::ParticleSystem> enterDoorParticle;

    void Initialize(float maxDoorValue);
    void ShowDoorValue(float fillValue);
    void SetDoorActive(bool isActive);

    void OnTriggerEnter(engine::Collider& other) override;

    float maxDoorValue() const { return _maxDoorValue; }
    float currentFillValue() const { return _currentFillValue; }
    engine::TextLabel* fillValueLabel() const { return _fillValue.get(); }
    bool isOpen() const { return _collider && _collider->enabled(); }

private:
    void SetStartState(bool isActive);

    float _maxDoorValue = 0;
    float _currentFillValue = 0;
    engine::Handle<engine::Collider> _collider;
    engine::Tween _fillTween;
    std::vector<engine::Handle<engine::Material>> _signMaterials;
    engine::Handle<engine::TextLabel> _fillValue;
};

}  // namespace game
