#pragma once
// The four kinds of tutorial step. All timing is on unscaled time, so a step keeps running
// while the game is paused (some of them pause it on purpose).
//   ButtonClickActionTutorial  points the hand at a button found by name and ends when it is tapped
//   DelayBetweenTutorial       waits
//   TestTutorial               shows a caption over the player for a moment
//   ActionBetweenTutorial      runs a piece of code and ends
//   SteerHandTutorial          shows the hand dragging sideways while the player plays on, and
//                              ends once the player has steered
#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/tutorial/TutorialSection.h"
#include "game/tutorial/TutorialUIController.h"

namespace game {

class ButtonClickActionTutorial : public TutorialSection {
    SPARK_OBJECT(ButtonClickActionTutorial, TutorialSection)
    static void Reflect(engine::TypeBuilder<ButtonClickActionTutorial>& t) {
        t.Field("buttonName", &ButtonClickActionTutorial::buttonName);
        t.Field("tutorialText", &ButtonClickActionTutorial::tutorialText);
        t.Field("textAlignment", &ButtonClickActionTutorial::textAlignment);
        t.Field("pauseGame", &ButtonClickActionTutorial::pauseGame);
        t.Field("glowButton", &ButtonClickActionTutorial::glowButton);
    }

    // Length of one hand pulse, in seconds.
    static constexpr float MaxAnimTime = 1.0f;

    // Looked up by buttonName when the section starts.
    engine::Handle<engine::Button> targetButton;
    // Name of the active scene object that carries the button.
    std::string buttonName;
    std::string tutorialText;
    engine::Text::Alignment textAlignment = engine::Text::Alignment::Bottom;
    // Game time stands still while the section runs.
    bool pauseGame = false;
    // Highlight the button with the info panel and put the hint there instead of under the hand.
    bool glowButton = false;

    bool EndCheck() override { return _onClickButton; }
    void OnTutorialStart() override;
    void OnTutorialEnded() override;
    void Tick() override;

protected:
    void SetupVisual();
    // The button's click: the button keeps doing what it does, the tutorial only listens.
    void OnClickButton();

private:
    bool _onClickButton = false;
    engine::Handle<TutorialUIController> _tutorialUIController;
    float _animationTime = 0;
    bool _holdsTime = false;  // this run took a pause hold (see GameManagerHelpers)
};

class DelayBetweenTutorial : public TutorialSection {
    SPARK_OBJECT(DelayBetweenTutorial, TutorialSection)
    static void Reflect(engine::TypeBuilder<DelayBetweenTutorial>& t) {
        t.Field("delay", &DelayBetweenTutorial::delay);
    }

    DelayBetweenTutorial() = default;
    explicit DelayBetweenTutorial(float delay) : delay(delay) {}
    // A world-owned section for groups built in code.
    static DelayBetweenTutorial* New(float delay);

    // Seconds of real time.
    float delay = 1;

    bool EndCheck() override { return _timeIsOver; }
    void Tick() override;

private:
    bool _timeIsOver = false;
    float _currentTime = 0;
};

class TestTutorial : public TutorialSection {
    SPARK_OBJECT(TestTutorial, TutorialSection)
    static void Reflect(engine::TypeBuilder<TestTutorial>& t) {
        t.Field("delay", &TestTutorial::delay);
        t.Field("text", &TestTutorial::text);
    }

    // Seconds of real time.
    float delay = 1;
    std::string text = "THIS IS PLAYER";

    bool EndCheck() override { return _timeIsOver; }
    void OnTutorialStart() override;
    void OnTutorialEnded() override;
    void Tick() override;

private:
    bool _timeIsOver = false;
    float _currentTime = 0;
    bool _holdsTime = false;
};

// The steering lesson: the pressing hand sweeps left and right across the screen with the
// caption in the info panel below, while the game runs on and the player can steer. It ends
// once the player has dragged sideways far enough and it has shown for a moment, or when the
// level's play ends (the hand never stays over the success screen).
class SteerHandTutorial : public TutorialSection {
    SPARK_OBJECT(SteerHandTutorial, TutorialSection)
    static void Reflect(engine::TypeBuilder<SteerHandTutorial>& t) {
        t.Field("tutorialText", &SteerHandTutorial::tutorialText);
        t.Field("sweepTime", &SteerHandTutorial::sweepTime);
        t.Field("sweepWidth", &SteerHandTutorial::sweepWidth);
        t.Field("handHeight", &SteerHandTutorial::handHeight);
        t.Field("steerDistance", &SteerHandTutorial::steerDistance);
        t.Field("minShowTime", &SteerHandTutorial::minShowTime);
    }

    std::string tutorialText = "DRAG LEFT AND RIGHT TO STEER";
    // Seconds of real time for one sweep, one way.
    float sweepTime = 0.9f;
    // The sweep's span and the hand's height, as fractions of the screen's width and height.
    float sweepWidth = 0.44f;
    float handHeight = 0.42f;
    // Sideways drag, as a fraction of the screen's width, that counts as the player steering.
    float steerDistance = 0.12f;
    // Seconds of real time the lesson shows at least.
    float minShowTime = 1.5f;

    bool EndCheck() override;
    void OnTutorialStart() override;
    void OnTutorialEnded() override;
    void Tick() override;

    // Where the hand stands `seconds` after the lesson started (screen pixels, y up).
    glm::vec2 HandPoint(float seconds) const;

private:
    engine::Handle<TutorialUIController> _tutorialUIController;
    float _time = 0;
    float _steered = 0;  // screen pixels dragged sideways while the lesson showed
};

// Made in code only (an action cannot be authored); a group's clone copies it with its action.
class ActionBetweenTutorial : public TutorialSection {
    SPARK_OBJECT(ActionBetweenTutorial, TutorialSection)

    explicit ActionBetweenTutorial(std::function<void()> action) : _action(std::move(action)) {}
    // A world-owned section for groups built in code.
    static ActionBetweenTutorial* New(std::function<void()> action);

    bool EndCheck() override { return true; }
    void OnTutorialStart() override;
    void Tick() override {}
    TutorialSection* CopyForRun() const override;

private:
    std::function<void()> _action;
};

}  // namespace game
