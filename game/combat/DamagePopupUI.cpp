/*
 * Hands out popups from a growing list. Awake fills the style table, Start makes the first batch,
 * and AddPopup takes the first inactive popup or makes one more. No call gives a popup back: its
 * own fade deactivates it, and that alone marks it as free.
 */
#include "game/combat/DamagePopupUI.h"

#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/common/CameraManager.h"

namespace game {

namespace {
constexpr int kBatch = 10;
}

void DamagePopupUI::Awake() {
    _popupStyles[static_cast<int>(PopupTypes::Normal)] = {engine::Color(1, 1, 1, 1), 1};
    _popupStyles[static_cast<int>(PopupTypes::Critical)] = {engine::Color(0, 1, 0, 1), 2};
    _popupStyles[static_cast<int>(PopupTypes::Damage)] = {engine::Color(1, 0, 0, 1), 1.2f};
    _damagePopups.reserve(kBatch + 1);
}

void DamagePopupUI::Start() {
    Init();
}

void DamagePopupUI::Init() {
    for (int i = 0; i < kBatch; ++i) MakePopup();
}

// The copy is deactivated at once so that it counts as free until Setup activates it. Returns null
// when there is no template.
DamagePopup3D* DamagePopupUI::MakePopup() {
    const DamagePopup3D* source = damagePopupTemplate.get();
    if (!source) return nullptr;
    DamagePopup3D* popup = engine::Instantiate(source, transform());
    popup->gameObject()->SetActive(false);
    _damagePopups.push_back(engine::Handle<DamagePopup3D>(popup));
    return popup;
}

const DamagePopupUI::PopupTypeStyle& DamagePopupUI::Style(PopupTypes popupType) const {
    const int i = static_cast<int>(popupType);
    if (i < 0 || i >= static_cast<int>(_popupStyles.size())) {
        throw std::out_of_range("popupType: " + std::to_string(i));
    }
    return _popupStyles[i];
}

void DamagePopupUI::AddPopup(const glm::vec3& position, float damage, PopupTypes popupType) {
    DamagePopup3D* popup = nullptr;
    for (const auto& h : _damagePopups) {
        DamagePopup3D* p = h.get();
        // A handle whose popup no longer exists gives null and is passed over.
        if (p && !p->isActiveAndEnabled()) {
            popup = p;
            break;
        }
    }
    if (!popup) popup = MakePopup();
    if (!popup) return;  // no template authored: nothing to show
    const PopupTypeStyle& style = Style(popupType);
    glm::vec3 at = position;
    if (const engine::Camera* camera = CameraManager::MainCamera()) {
        const glm::vec3 toward = camera->transform()->position() - position;
        const float distance = glm::length(toward);
        // Moves the number exactly 1.2 units along the line to the camera: at distance 6 the
        // factor is 0.2. At 2.4 units or less it stays on the point, which also keeps a zero
        // distance out of the division.
        if (distance > kTowardCamera * 2) at += toward * (kTowardCamera / distance);
    }
    popup->Setup(at, damage, style.textColor, style.textScale);
}

}  // namespace game
