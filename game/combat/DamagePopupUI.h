#pragma once
// Floating numbers for hits and voltage changes: a reusable set of world-space popups in three
// styles. The set grows only when more popups show at once than it holds, and never shrinks.
// A popup starts a little towards the main camera from the point it is given, so the frame or
// wall that was hit does not hide it.
#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "game/combat/DamagePopup3D.h"
#include "game/common/Singleton.h"

namespace game {

class DamagePopupUI : public Singleton<DamagePopupUI> {
    SPARK_OBJECT(DamagePopupUI, engine::Behaviour)
    static void Reflect(engine::TypeBuilder<DamagePopupUI>& t) {
        t.Field("damagePopupTemplate", &DamagePopupUI::damagePopupTemplate);
    }

public:
    enum class PopupTypes : int32_t { Normal = 0, Critical = 1, Damage = 2 };
    static constexpr float kTowardCamera = 1.2f;  // units

    struct PopupTypeStyle {
        PopupTypeStyle() = default;
        PopupTypeStyle(engine::Color color, float scale) : textColor(color), textScale(scale) {}
        engine::Color textColor;
        float textScale = 1;
    };

    // The template's popup component.
    engine::Handle<DamagePopup3D> damagePopupTemplate;

    void Awake() override;
    void Start() override;

    void AddPopup(const glm::vec3& position, float damage, PopupTypes popupType);
    // Makes 10 more popups.
    void Init();

    const std::vector<engine::Handle<DamagePopup3D>>& damagePopups() const { return _damagePopups; }
    // std::out_of_range naming "popupType" for a value outside the three styles.
    const PopupTypeStyle& Style(PopupTypes popupType) const;

private:
    DamagePopup3D* MakePopup();

    std::vector<engine::Handle<DamagePopup3D>> _damagePopups;
    std::array<PopupTypeStyle, 3> _popupStyles;
};

}  // namespace game

template <>
struct engine::EnumNames<game::DamagePopupUI::PopupTypes> {
    using T = game::DamagePopupUI::PopupTypes;
    static constexpr std::pair<const char*, T> entries[] = {
        {"Normal", T::Normal}, {"Critical", T::Critical}, {"Damage", T::Damage}};
};
