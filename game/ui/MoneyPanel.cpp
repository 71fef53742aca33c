/*
 * Flies money icons to the counter and pays each amount in when its icon lands. SpawnMoney takes
 * an idle icon from the pool, stores the amount in it and starts the flight; Land adds that amount
 * to PlayerStats and frees the icon by deactivating it. The text follows PlayerStats through an
 * event that is subscribed only between showing and hiding. Level earnings are counted separately,
 * at the spawn.
 */
#include "game/ui/MoneyPanel.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "game/common/CameraManager.h"
#include "game/common/FunctionHelpers.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayerStats.h"

namespace game {

// The icon's active flag doubles as the pool's "in use" mark. A missing icon counts as idle.
bool MoneyPanel::CurrencyHudParticle::IsActive() const {
    return moneyTransform && moneyTransform->gameObject()->activeSelf();
}

void MoneyPanel::CurrencyHudParticle::SetActive(bool isActive) const {
    if (moneyTransform) moneyTransform->gameObject()->SetActive(isActive);
}

engine::Transform* MoneyPanel::CloneIcon() {
    engine::GameObject* clone =
        engine::World::Current().Instantiate(moneyTemplate->gameObject(), transform());
    return clone->transform();
}

void MoneyPanel::OnInitialize() {
    GameManager::OnGameStateChanged.Add(this, &MoneyPanel::GameManager_OnGameStateChanged);
    // The text's transform is the point the icons fly to.
    _moneyAreaTransform = engine::Handle<engine::Transform>(moneyText->transform());
    for (int i = 0; i < kInitialPoolSize; ++i) {
        engine::Transform* icon = CloneIcon();
        icon->gameObject()->SetActive(false);
        _moneyPool.emplace_back(icon);
    }
}

size_t MoneyPanel::GetMoneyInPool() {
    for (size_t i = 0; i < _moneyPool.size(); ++i) {
        if (!_moneyPool[i].IsActive()) return i;
    }
    // Every icon is in flight, so the pool grows by one. The clone is not switched off here, as
    // SpawnMoney activates it anyway.
    _moneyPool.emplace_back(CloneIcon());
    return _moneyPool.size() - 1;
}

void MoneyPanel::GameManager_OnGameStateChanged(GameState oldGameState, GameState newGameState) {
    // Only a start from the menu clears the sum; coming back from a pause keeps it.
    if (oldGameState == GameState::Menu && newGameState == GameState::InGame) _levelEarnings = 0;
}

void MoneyPanel::SpawnMoney(float moneyValue, const glm::vec3& worldPos) {
    // Counted at once, while the balance waits for the landing, so the earnings are complete even
    // with icons still in the air.
    _levelEarnings += moneyValue;
    glm::vec3 start;
    // A position less than 0.00001 from the origin counts as no position. The squared length is
    // compared, hence 1e-10.
    engine::Camera* camera =
        glm::dot(worldPos, worldPos) < 1e-10f ? nullptr : CameraManager::MainCamera();
    if (camera) {
        start = camera->WorldToScreenPoint(worldPos);
    } else {
        // At the origin (or with no camera to project through): near the screen centre, within
        // 300 canvas units (the panel's scale turns them into pixels of this screen).
        const glm::vec2 jitter =
            engine::Random::insideUnitCircle() * 300.f * transform()->lossyScale().x;
        start = glm::vec3(static_cast<float>(engine::Screen::width() / 2) + jitter.x,
                          static_cast<float>(engine::Screen::height() / 2) + jitter.y, 0.f);
    }
    const size_t index = GetMoneyInPool();
    // This reference is taken after GetMoneyInPool(), whose growth may move the elements. The
    // landing callback keeps the index for the same reason: a later spawn can grow the pool during
    // the flight.
    CurrencyHudParticle& icon = _moneyPool[index];
    icon.carriedCurrency = moneyValue;
    engine::Transform* node = icon.moneyTransform.get();
    node->SetPosition(start);
    icon.SetActive(true);
    engine::Tween::PunchScale(node, glm::vec3(0.4f), 0.2f, 10, 1.f);
    const engine::Handle<MoneyPanel> self(this);
    engine::Tween::Move(node, _moneyAreaTransform->position(), kFlightDuration)
        .SetEase(engine::Ease::InQuint)
        .SetOwner(engine::Handle<engine::Object>(this))
        .OnComplete([self, index] { self->Land(index); });
}

void MoneyPanel::Land(size_t index) {
    CurrencyHudParticle& icon = _moneyPool[index];
    // Each icon pays in its own amount, so overlapping flights add up whatever order they land in.
    PlayerStats::SetMoney(PlayerStats::Money() + icon.carriedCurrency);
    icon.SetActive(false);
    // The whole counter pulses, frame and all, so the amount never spills out of its frame (a
    // punch of the text alone at 1.4 times did). Punches never stack: the last one lands at rest
    // first.
    engine::Transform* text = moneyText->transform();
    // A text with no parent pulses by itself.
    engine::Transform* counter = text->parent() ? text->parent() : text;
    engine::Tween::CompleteAll(counter, false);
    engine::Tween::PunchScale(counter, glm::vec3(kLandPunch), 0.2f, 10, 1.f);
}

void MoneyPanel::OnShowPanel(bool withAnimation) {
    UIPanel::OnShowPanel(withAnimation);
    // Brings the text up to date first, since changes made while the panel was hidden did not
    // reach it.
    OnMoneyChanged(PlayerStats::Money());
    // Showing a shown panel again must not subscribe twice.
    PlayerStats::OnMoneyChanged.Remove(this, &MoneyPanel::OnMoneyChanged);
    PlayerStats::OnMoneyChanged.Add(this, &MoneyPanel::OnMoneyChanged);
}

void MoneyPanel::OnHidePanel(bool withAnimation) {
    UIPanel::OnHidePanel(withAnimation);
    // From here on the balance can change without touching the text; the next showing catches up.
    PlayerStats::OnMoneyChanged.Remove(this, &MoneyPanel::OnMoneyChanged);
}

void MoneyPanel::OnMoneyChanged(float value) {
    moneyText->SetText(FunctionHelpers::ToMoney(value));
}

}  // namespace game
