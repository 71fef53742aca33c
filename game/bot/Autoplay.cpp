#include "game/bot/Autoplay.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/app/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameWatch.h"
#include "game/flow/PlayerStats.h"
#include "game/player/InputHandler.h"
#include "game/player/PlayerController.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialSections.h"
#include "game/ui/FinishFailPanel.h"
#include "game/ui/FinishSuccessPanel.h"
#include "game/ui/MenuPanel.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/UIManager.h"
#include "game/ui/UpgradeCardController.h"
#include "game/ui/UpgradesPanel.h"
#include "game/upgrades/UpgradeItemBase.h"

namespace game {

namespace {

// Steering: sideways speed wanted per unit of distance to the target, and the distance that
// counts as there.
constexpr float kSteerGain = 6;
constexpr float kOnTarget = 0.08f;
// Seconds of running without moving forward that count as being held.
constexpr float kStuckTime = 0.5f;

glm::vec2 Centre(engine::Button* button) {
    auto* rect = button->GetComponent<engine::RectTransform>();
    if (!rect) return {-1, -1};
    const auto corners = rect->GetWorldCorners();
    return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
}

// What a tap at `point` would click: the click handler nearest the top-most hit.
engine::IPointerClickHandler* TopClickHandler(glm::vec2 point) {
    engine::EventSystem* events = engine::EventSystem::Find();
    if (!events) return nullptr;
    std::vector<engine::RaycastResult> hits;
    events->RaycastAll(point, hits);
    if (hits.empty()) return nullptr;
    return engine::EventSystem::FindHandler<engine::IPointerClickHandler>(
        hits.front().gameObject.get());
}

bool PanelReady(const UIPanel* panel) {
    return panel && panel->IsShown() && !panel->InProcess();
}

UIManager* Ui() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->uiManager.get() : nullptr;
}

}  // namespace

Autoplay& Autoplay::Install(Options options) {
    // The log first: at each end of frame it has closed the level's record before the bot looks.
    LevelLog& log = LevelLog::Get();
    Autoplay& bot = engine::World::Current().GetSystem<Autoplay>();
    bot._options = options;
    bot._log = &log;
    log.onClosed = [b = &bot](const LevelResult& record) { b->OnLevelClosed(record); };
    bot._script = &engine::Input::Install<engine::ScriptedInputBackend>();
    bot._stateSince = engine::Time::unscaledTime();
    if (!bot._stateWatch) {
        bot._stateWatch = GameWatch::StateChanged.Add(
            nullptr,
            [b = &bot](GameState from, GameState to) { b->_stateChanges.emplace_back(from, to); });
    }
    return bot;
}

Autoplay::~Autoplay() {
    GameWatch::StateChanged.Remove(_stateWatch);
    if (LevelLog* log = LevelLog::Find(); log && log == _log) log->onClosed = nullptr;
}

const std::vector<Autoplay::LevelResult>& Autoplay::levels() const {
    return _log->levels();  // Install always makes the log
}

std::string Autoplay::Describe(const LevelResult& r) {
    std::string speed;
    if (r.wallSeconds > 0) speed = fmt::format(", {:.0f}x real time", r.seconds / r.wallSeconds);
    return fmt::format(
        "Level {}: {} in {:.1f} s, money +{:.0f}, voltage peak {:.0f}, balls {}, fill doors {}, "
        "hits {}, blocked {:.1f} s{}{}",
        r.number, r.won ? "win" : "fail", r.seconds, r.moneyEarned, r.voltagePeak, r.ballCount,
        r.fillDoorsOpened, r.hitsTaken, r.longestBlockedSeconds, speed,
        r.timedOut ? " (timed out)" : "");
}

bool Autoplay::ReadyToTap(float now) const {
    return _script && _script->pendingFrames() == 0 && !_pressed &&
           now - _stateSince >= kReactionTime && now - _lastTap >= kTapInterval;
}

bool Autoplay::TapButton(engine::Button* button, float now) {
    if (!button || !_script || !button->isActiveAndEnabled()) return false;
    const glm::vec2 centre = Centre(button);
    if (centre.x < 0) return false;
    _script->Tap(centre);
    _lastTap = now;
    ++_taps;
    return true;
}

bool Autoplay::BuyCard(UpgradesPanel* panel, float now) {
    if (!panel || _buysThisVisit >= kMaxBuysPerVisit) return false;
    // The cheapest card the money covers, as the player sees the cards: interactable, and on
    // top where the finger would land (a card under another one cannot be tapped).
    UpgradeCardController* best = nullptr;
    float bestPrice = 0;
    for (const auto& h : panel->upgradeButtons()) {
        UpgradeCardController* card = h.get();
        if (!card || !card->gameObject()->activeInHierarchy()) continue;
        engine::Button* button = card->button();
        const UpgradeItemBase* item = card->UpgradeItem();
        if (!button || !item || !button->IsInteractable()) continue;
        const float price = item->GetPriceForLevel(item->Level());
        if (price > PlayerStats::Money() || TopClickHandler(Centre(button)) != button) continue;
        if (!best || price < bestPrice) {
            best = card;
            bestPrice = price;
        }
    }
    if (!best || !TapButton(best->button(), now)) return false;
    ++_buysThisVisit;
    return true;
}

bool Autoplay::TapTutorialButton(float now) {
    TutorialManager* tutorial = TutorialManager::Instance();
    engine::Button* wanted = nullptr;
    if (tutorial) {
        for (const auto& g : tutorial->SectionGroups) {
            auto* section =
                g ? dynamic_cast<ButtonClickActionTutorial*>(g->currentSection()) : nullptr;
            if (section && section->targetButton && section->targetButton->isActiveAndEnabled()) {
                wanted = section->targetButton.get();
                break;
            }
        }
    }
    if (!wanted) {
        _tutorialSeen = -1;
        return false;
    }
    if (_tutorialSeen < 0) _tutorialSeen = now;
    // Let go of the steering first; a tap is a fresh press.
    ReleasePointer();
    if (now - _tutorialSeen < kReactionTime || !_script || _script->pendingFrames() != 0 ||
        now - _lastTap < kTapInterval)
        return true;
    TapButton(wanted, now);
    return true;
}

void Autoplay::ReleasePointer() {
    if (!_pressed || !_script) return;
    if (_script->pendingFrames() != 0) _script->Then();
    _script->Release(_pointer);
    _pressed = false;
}

void Autoplay::Steer(float targetX) {
    PlayerController* squad = PlayerController::Instance();
    if (!squad || !_script || _script->pendingFrames() != 0) return;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    if (!_pressed) {
        // Somewhere on the lower half of the screen that no button takes.
        glm::vec2 home{w * 0.5f, h * 0.3f};
        for (const float y : {0.3f, 0.2f, 0.45f, 0.1f}) {
            home = {w * 0.5f, h * y};
            if (!TopClickHandler(home)) break;
        }
        _pointer = home;
        _script->Press(_pointer);
        _pressed = true;
        return;  // the press frame moves nothing
    }
    const float x = squad->transform()->position().x;
    const float error = targetX - x;
    const float sideSpeed = squad->movement ? squad->movement->horizontalSpeed : 10.f;
    if (!engine::IsAlive(_input.get()) || !_input->gameObject()->activeInHierarchy())
        _input = engine::World::Current().FindObjectOfType<InputHandler>();
    InputHandler* input = _input.get();
    const float deadZone = input ? input->swerveThreshold : 2.f;
    float pixels = 0;
    if (std::abs(error) > kOnTarget && sideSpeed > 0) {
        const float speed = std::clamp(error * kSteerGain, -AutoplayPilot::PlannedSideSpeed,
                                       AutoplayPilot::PlannedSideSpeed);
        // The movement turns a delta of d pixels in one frame into d * 0.2 * speed units/s.
        pixels = speed / (0.2f * sideSpeed);
        if (std::abs(pixels) <= deadZone) pixels = std::copysign(deadZone + 0.25f, pixels);
    }
    if (pixels == 0) return;
    const float next = _pointer.x + pixels;
    if (next < w * 0.05f || next > w * 0.95f) {
        // Out of room on the screen: lift the finger; the next frame presses at home again.
        ReleasePointer();
        return;
    }
    _pointer.x = next;
    _script->MoveTo(_pointer);
}

void Autoplay::Drive(float now) {
    PlayerController* squad = PlayerController::Instance();
    if (!squad) return;
    if ((_frame++ & 1) == 0) {
        // The bot's reading of the track is the player's, not the game's: keep it out of the
        // report's allocation figure.
        const engine::AllocationCounter::Excluded notTheGame;
        _situation = TrackSurvey::Survey(engine::World::Current(), _track);
        _targetX = AutoplayPilot::ChooseLane(_situation, _targetX).targetX;
    }
    // Running but not getting anywhere: something holds the squad; try another lane for a bit.
    const glm::vec3 at = squad->transform()->position();
    // A paused game (a tutorial caption) holds everything: that is not being stuck.
    const bool running = squad->movement && squad->movement->enabled() &&
                         squad->movement->GetForwardSpeed() > 0 && engine::Time::timeScale() > 0;
    if (!running || at.z > _progressZ + 0.05f) {
        _progressZ = at.z;
        _progressSince = now;
    } else if (now - _progressSince > kStuckTime && _unstickUntil < now) {
        _unstickUntil = now + kStuckTime * 2;
        _unstickX = at.x > 0 ? at.x - 1.5f : at.x + 1.5f;
        engine::Log::Warning(
            "autoplay: the squad is held at z {:.2f} while running; steering to x {:.2f}", at.z,
            _unstickX);
    }
    if (now < _unstickUntil) _targetX = _unstickX;
    Steer(_targetX);
    if (now - _log->levelStart() > _options.maxLevelSeconds) {
        _log->TimeOut(now);
        LevelDone();
        _restarting = true;
    }
}

void Autoplay::OnStateChanged(GameState f, GameState t, float now) {
    _buysThisVisit = 0;
    if (t == GameState::InGame && f == GameState::Menu) {
        _restarting = false;
        _progressSince = now;
        _progressZ = -1e9f;
        _unstickUntil = -1;
        _targetX = 0;
        if (PlayerController* squad = PlayerController::Instance())
            _targetX = squad->transform()->position().x;
    }
    if (t != GameState::InGame && t != GameState::Paused) ReleasePointer();
}

void Autoplay::OnLevelClosed(const LevelResult& record) {
    if (onLevel) onLevel(record);
    if (_options.printLines) {
        std::printf("%s\n", Describe(record).c_str());
        std::fflush(stdout);
    }
}

bool Autoplay::LevelDone() {
    if (_options.levels <= 0 || static_cast<int>(levels().size()) < _options.levels) return false;
    _finished = true;
    ReleasePointer();
    if (onFinished) onFinished();
    return true;
}

void Autoplay::OnEndOfFrame() {
    const float now = engine::Time::unscaledTime();
    // Handled here rather than as they happen, so that the bot reads the squad and the level
    // as the frame left them.
    for (size_t i = 0; i < _stateChanges.size(); ++i) {
        const auto [from, to] = _stateChanges[i];
        OnStateChanged(from, to, now);
        _stateSince = now;
    }
    _stateChanges.clear();
    if (_finished) return;
    UIManager* ui = Ui();
    if (!ui) return;
    const GameState gs = GameManager::gameState;
    if ((gs == GameState::InGame || gs == GameState::Paused || gs == GameState::Menu) &&
        TapTutorialButton(now))
        return;

    if (_restarting) {
        // A level that ran out of time: restart it from the settings, as a player would.
        auto* settings = ui->GetPanel<SettingsPanel>();
        SettingsPopup* popup = settings ? settings->settingsPopup.get() : nullptr;
        ReleasePointer();
        if (gs == GameState::Loading || gs == GameState::Menu) {
            _restarting = false;
        } else if (popup && PanelReady(popup)) {
            if (ReadyToTap(now)) TapButton(popup->restartButton.get(), now);
        } else if (settings && PanelReady(settings) && ReadyToTap(now)) {
            TapButton(settings->settingsButton.get(), now);
        } else if (!settings && GameManager::Instance()) {
            GameManager::Instance()->RestartLevel();
            _restarting = false;
        }
        return;
    }

    switch (gs) {
        case GameState::Menu: {
            MenuPanel* menu = ui->GetPanel<MenuPanel>();
            if (!PanelReady(menu) || !ReadyToTap(now)) break;
            if (!BuyCard(menu->upgradesPanel.get(), now)) TapButton(menu->startButton.get(), now);
            break;
        }
        case GameState::InGame:
            if (_log->playing()) Drive(now);
            break;
        case GameState::FinishSuccess: {
            auto* win = ui->GetPanel<FinishSuccessPanel>();
            if (!PanelReady(win) || !ReadyToTap(now)) break;
            if (BuyCard(win->upgradesPanel.get(), now)) break;
            // The level's record closes once the money has landed.
            if (now - _stateSince < kSettleTime || _log->open()) break;
            if (!LevelDone()) TapButton(win->continueButton.get(), now);
            break;
        }
        case GameState::FinishFailure: {
            auto* fail = ui->GetPanel<FinishFailPanel>();
            if (!PanelReady(fail) || !ReadyToTap(now) || now - _stateSince < kSettleTime ||
                _log->open())
                break;
            if (!LevelDone()) TapButton(fail->restartButton.get(), now);
            break;
        }
        default:
            break;
    }
}

}  // namespace game
