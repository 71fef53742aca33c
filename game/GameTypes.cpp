/*
 * Fills the type registry with the game's classes by calling StaticType() on them one after
 * another; the returned value is dropped, since the calls are made for their effect. Engine types
 * go in first, then the classes listed here, then those that the player, tutorial and track code
 * register through functions of their own. The content rules come last. All of this has to happen
 * before project settings are loaded and the content check runs, because loading finds classes by
 * name and the check relies on the rules.
 */
#include "game/GameTypes.h"

#include "engine/app/EngineTypes.h"
#include "game/player/PlayerCombatTypes.h"
#include "game/track/TrackTypes.h"
#include "game/tutorial/TutorialTypes.h"

#include "game/common/AudioResourceFile.h"
#include "game/common/CameraBillboard.h"
#include "game/common/CameraManager.h"
#include "game/common/MusicPlayer.h"
#include "game/common/ObjectFollower.h"
#include "game/common/SetCameraRotation.h"
#include "game/flow/ContentRules.h"
#include "game/flow/GameConfigs.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/Level.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LogoSceneController.h"
#include "game/ui/FinishFailPanel.h"
#include "game/ui/FinishSuccessPanel.h"
#include "game/ui/ImageToggle.h"
#include "game/ui/InGamePanel.h"
#include "game/ui/LevelProgressBar.h"
#include "game/ui/LoadingPanel.h"
#include "game/ui/MenuPanel.h"
#include "game/ui/MoneyPanel.h"
#include "game/ui/SaveNotice.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/TapSounds.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPanel.h"
#include "game/ui/UpgradeCardController.h"
#include "game/ui/UpgradeCardVisual.h"
#include "game/ui/UpgradesPanel.h"
#include "game/upgrades/UpgradeItemBase.h"
#include "game/upgrades/UpgradeItems.h"

namespace game {

// May run many times in one process: the start-up fuzz run calls it for each input it accepts,
// right after Statics::ResetAll(), so whatever is added here has to stand being repeated.
void RegisterGameTypes() {
    // Game data names engine types too: make sure they are known first.
    engine::RegisterEngineTypes();
    // flow
    GameConfigs::StaticType();
    LevelData::StaticType();
    Level::StaticType();
    LevelManager::StaticType();
    GameplayController::StaticType();
    GameManager::StaticType();
    LogoSceneController::StaticType();
    // upgrades, in the order the item classes are discovered
    UpgradeItemBase::StaticType();
    // Keep this sequence when adding an item; sorting by name, for instance, would put
    // AttackDistanceUpgrade ahead of AttackSpeedUpgrade and change the discovery order.
    AttackSpeedUpgrade::StaticType();
    StartVoltageUpgrade::StaticType();
    AttackDistanceUpgrade::StaticType();
    IncomeUpgrade::StaticType();
    // ui
    UIPanel::StaticType();
    UIManager::StaticType();
    LoadingPanel::StaticType();
    MenuPanel::StaticType();
    InGamePanel::StaticType();
    FinishSuccessPanel::StaticType();
    FinishFailPanel::StaticType();
    MoneyPanel::StaticType();
    UpgradesPanel::StaticType();
    UpgradeCardController::StaticType();
    UpgradeCardVisual::StaticType();
    SettingsPanel::StaticType();
    SettingsPopup::StaticType();
    // Has no header of its own among the includes above; its declaration arrives through one of
    // the others.
    PrivacyNoticePopup::StaticType();
    ImageToggle::StaticType();
    LevelProgressBar::StaticType();
    TapSounds::StaticType();
    SaveNotice::StaticType();
    // common
    CameraManager::StaticType();
    ObjectFollower::StaticType();
    CameraBillboard::StaticType();
    SetCameraRotation::StaticType();
    AudioResourceFile::StaticType();
    MusicPlayer::StaticType();
    // the other subsystems register their own
    RegisterPlayerCombatTypes();
    RegisterTutorialTypes();
    RegisterTrackTypes();
    // what the game needs from its content, checked at start-up
    ContentRules::Register();
}

}  // namespace game
