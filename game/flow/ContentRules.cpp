/*
 * Checks authored content against what the game's code relies on. Register hands the engine's
 * content check one function per type plus a global one; each per-type function gets an object and
 * a Site, which gives access to the asset database, the scene index and the file to name in a
 * message. Rules about a single object report through the Site, while rules about the scene list
 * or the resources as a whole throw engine::DataError with a location of their own. Pool keys are
 * matched against the tags of the PoolObject assets in the database.
 */
#include "game/flow/ContentRules.h"

#include <cmath>
#include <set>
#include <string>

#include "engine/assets/ContentCheck.h"
#include "engine/core/World.h"
#include "game/combat/BulletController.h"
#include "game/combat/ObjectPooler.h"
#include "game/combat/PoolObject.h"
#include "game/combat/WeaponWithBulletController.h"
#include "game/common/AudioResourceEnum.h"
#include "game/common/AudioResourceFile.h"
#include "game/flow/GameConfigs.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LogoSceneController.h"
#include "game/ui/InGamePanel.h"
#include "game/ui/LoadingPanel.h"
#include "game/ui/MenuPanel.h"
#include "game/ui/MoneyPanel.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
using engine::ContentCheck;
using Site = ContentCheck::Site;

// Pools the game's code asks for by name (the others are named in fields, checked below).
constexpr const char* kPoolsNamedInCode[] = {"RocketExplosion", "Firework", "BulbExplosion"};

// Gathers the tag of each PoolObject the database loads. Equal tags fold into one, since callers
// only ask whether a name exists.
std::set<std::string> PoolTags(engine::AssetDatabase& db) {
    std::set<std::string> tags;
    for (const G_Pooler::PoolObject* def : db.LoadAll<G_Pooler::PoolObject>())
        tags.insert(def->poolTag);
    return tags;
}

// Fails the field unless some pool's tag equals the key exactly, case included. An empty key fails
// too as long as no pool has an empty tag, which CheckPool refuses. The tag set is rebuilt on each
// call.
void NeedsPool(const std::string& key, const std::string& field, const Site& site) {
    if (!PoolTags(site.assets()).count(key))
        site.Fail(field, "no pool is named \"" + key + "\" (pools are defined under resources/)");
}

// The boot scene hands over to the next scene of the list once its logo has faded.
void CheckLogoScene(const LogoSceneController&, const Site& site) {
    // A negative index gives no position to look past, and the cast below would wrap it to a huge
    // unsigned value.
    if (site.sceneIndex() < 0) return;
    const auto& scenes = engine::World::Current().buildScenes();
    // The successor's index must lie inside the list: with two scenes, index 0 passes (1 < 2) and
    // index 1 throws (2 >= 2).
    if (static_cast<size_t>(site.sceneIndex()) + 1 >= scenes.size()) {
        // The fault lies in the project's scene list, not in the scene holding the logo, so the
        // error is thrown with that location instead of going through site.Fail.
        throw engine::DataError(site.projectFile(), "/scenes",
                                site.file() +
                                    " hands over to the next scene of the list, and there is none "
                                    "(the game scene must follow it)");
    }
}

// GameManager::Start uses these references without a null test: it clones the configuration if
// none is installed, then initializes the gameplay controller and the UI manager.
void CheckGameManager(const GameManager& m, const Site& site) {
    if (!m.gameConfigs) site.Fail("gameConfigs", "the configuration asset is missing");
    if (!m.uiManager) site.Fail("uiManager", "the UI manager is missing");
    if (!m.gameplayController)
        site.Fail("gameplayController", "the gameplay controller is missing");
}

void CheckUIManager(const UIManager& ui, const Site& site) {
    // Pairs each field name with whether its reference is set, so that the message names the exact
    // panel. A panel added to UIManager needs a row here to be checked.
    const std::pair<const char*, bool> panels[] = {
        {"menuPanel", static_cast<bool>(ui.menuPanel)},
        {"inGamePanel", static_cast<bool>(ui.inGamePanel)},
        {"winPanel", static_cast<bool>(ui.winPanel)},
        {"failPanel", static_cast<bool>(ui.failPanel)},
        {"moneyPanel", static_cast<bool>(ui.moneyPanel)},
        {"settingsPanel", static_cast<bool>(ui.settingsPanel)},
        {"loadingPanel", static_cast<bool>(ui.loadingPanel)}};
    for (const auto& [field, set] : panels) {
        if (!set) site.Fail(field, "the panel is missing");
    }
}

void CheckGameplayController(const GameplayController& g, const Site& site) {
    if (!g.levelManager) site.Fail("levelManager", "the level manager is missing");
}

// Every level the list can play, including the random ones past its end, must load and play.
void CheckLevelList(const LevelManager& m, const Site& site) {
    if (m.levelDataArray.empty()) site.Fail("levelDataArray", "the level list is empty");
    for (size_t i = 0; i < m.levelDataArray.size(); ++i) {
        // The path counts from 0 while the messages count levels from 1: the third entry is
        // levelDataArray/2 and level 3.
        const std::string field = "levelDataArray/" + std::to_string(i);
        const LevelData* level = m.levelDataArray[i].get();
        // The template test below dereferences the level, so this relies on Fail not returning.
        if (!level)
            site.Fail(field,
                      "an empty entry in the level list (level " + std::to_string(i + 1) + ")");
        if (!level->LevelTemplate) {
            // The fault is in the level asset itself, so FailAt points at that object; the message
            // adds which list, and which place in it, refers to the level.
            site.FailAt(*level, "LevelTemplate",
                        "the level has no template (level " + std::to_string(i + 1) +
                            " of the list in " + site.file() + ")");
        }
    }
}

// Checks one price table. The name is the GameConfigs field that holds it and starts each reported
// path, as in AttackSpeedMultiplier/Properties/0/PriceValue.
void CheckTable(const UpgradeMultiplier& table, const std::string& name, const Site& site) {
    const auto& rows = table.Properties;
    const std::string field = name + "/Properties";
    if (rows.empty()) site.Fail(field, "the price table has no rows: level 1 has no price");
    for (size_t i = 0; i < rows.size(); ++i) {
        // The negated comparison below also catches NaN, for which "above 0" is false; isfinite
        // then rules out infinity.
        const std::string row = field + "/" + std::to_string(i);
        // Past what a float can take away from a saved amount of money, a price changes nothing.
        if (!(rows[i].PriceValue > 0) || !std::isfinite(rows[i].PriceValue))
            site.Fail(row + "/PriceValue", "a price must be a number above 0");
        // Zero and negative values are allowed here, unlike for prices; NaN and the infinities are
        // not.
        if (!std::isfinite(rows[i].PropertyValue))
            site.Fail(row + "/PropertyValue", "the value must be a finite number");
    }
    // Past the last row prices go on along the line through the last two: a falling line
    // reaches zero, and upgrades past it would be free.
    if (rows.size() >= 2 && rows.back().PriceValue < rows[rows.size() - 2].PriceValue) {
        // Last prices of 100 and 80 would go on to 60, 40, 20 and 0. Equal last prices pass, since
        // the line stays flat, and so does a dip earlier in the table, which has no part in that
        // line.
        site.Fail(field + "/" + std::to_string(rows.size() - 1) + "/PriceValue",
                  "the last price is below the one before it: prices past the table would fall "
                  "to zero");
    }
}

void CheckConfigs(const GameConfigs& c, const Site& site) {
    CheckTable(c.AttackSpeedMultiplier, "AttackSpeedMultiplier", site);
    CheckTable(c.StartVoltageMultiplier, "StartVoltageMultiplier", site);
    CheckTable(c.AttackDistanceMultiplier, "AttackDistanceMultiplier", site);
    CheckTable(c.IncomeUpgradeMultiplier, "IncomeUpgradeMultiplier", site);
    if (c.StartingMoney < 0) site.Fail("StartingMoney", "the starting money is below 0");
}

// Checks both directions: each entry must have a key and a sound, then each name in
// AudioResourceEnum must be the key of some entry. A cue added to the enum therefore needs an
// entry in the table before the check passes again.
void CheckCueTable(const AudioResourceFile& table, const Site& site) {
    for (size_t i = 0; i < table.audioAssets.size(); ++i) {
        const std::string entry = "audioAssets/" + std::to_string(i);
        if (table.audioAssets[i].soundKey.empty())
            site.Fail(entry + "/soundKey", "the entry names no cue");
        if (!table.audioAssets[i].soundClip)
            site.Fail(entry + "/soundClip", "the entry has no sound");
    }
    for (const auto& [name, cue] : engine::EnumNames<AudioResourceEnum>::entries) {
        bool found = false;
        for (const auto& e : table.audioAssets) found = found || e.soundKey == name;
        if (!found) site.Fail("audioAssets", std::string("no entry for the cue \"") + name + "\"");
    }
}

void CheckPool(const G_Pooler::PoolObject& def, const Site& site) {
    using G_Pooler::ExpandType;
    if (def.poolTag.empty()) site.Fail("poolTag", "the pool has no name");
    if (!def.objectToPool) site.Fail("objectToPool", "the pool names nothing to clone");
    // Both ends are allowed: 0 and kMaxPoolSize pass.
    if (def.amountToPool < 0 || def.amountToPool > G_Pooler::ObjectPooler::kMaxPoolSize) {
        site.Fail("amountToPool", "a pool holds 0 to " +
                                      std::to_string(G_Pooler::ObjectPooler::kMaxPoolSize) +
                                      " objects");
    }
    // An enum variable can hold a number that matches none of its enumerators, so the value is
    // compared with each known one. A new ExpandType has to be added here as well.
    if (def.expandType != ExpandType::None && def.expandType != ExpandType::Expand &&
        def.expandType != ExpandType::UseLast) {
        site.Fail("expandType", "unknown rule (None, Expand or UseLast)");
    }
}

void CheckBullet(const BulletController& b, const Site& site) {
    NeedsPool(b.hitParticleKey, "hitParticleKey", site);
}

void CheckGun(const WeaponWithBulletController& w, const Site& site) {
    NeedsPool(w.bulletPoolKey, "bulletPoolKey", site);
}

// Holds the rules that no single object can show: a per-type check has nothing to run on when an
// asset is absent, so a lacking cue table or pool has to be looked for here.
void CheckWholeContent(engine::AssetDatabase& db) {
    const auto tables = db.LoadAll<AudioResourceFile>();
    if (tables.empty()) {
        throw engine::DataError("resources", "",
                                "no cue table (an AudioResourceFile) among the resources");
    }
    if (tables.size() > 1) {
        // The origin is used to name the file of the second table; when there is none, the error
        // names the resources in general.
        const auto second = db.FieldOrigin(*tables[1], "");
        throw engine::DataError(second ? second->file : "resources", "",
                                "a second cue table: the game plays from exactly one");
    }
    // Collected once for the whole loop, where NeedsPool would rebuild the set for each key.
    const std::set<std::string> tags = PoolTags(db);
    for (const char* key : kPoolsNamedInCode) {
        if (!tags.count(key)) {
            throw engine::DataError(
                "resources", "",
                std::string("no pool is named \"") + key + "\", which the game asks for");
        }
    }
}
}  // namespace

void ContentRules::Register() {
    // The initializer of a local static runs on the first call only, even with several threads, so
    // calling Register again adds no rule twice.
    static const bool once = [] {
        ContentCheck::Register<LogoSceneController>(CheckLogoScene);
        ContentCheck::Register<GameManager>(CheckGameManager);
        ContentCheck::Register<GameplayController>(CheckGameplayController);
        ContentCheck::Register<UIManager>(CheckUIManager);
        ContentCheck::Register<LevelManager>(CheckLevelList);
        ContentCheck::Register<GameConfigs>(CheckConfigs);
        ContentCheck::Register<AudioResourceFile>(CheckCueTable);
        ContentCheck::Register<G_Pooler::PoolObject>(CheckPool);
        ContentCheck::Register<BulletController>(CheckBullet);
        ContentCheck::Register<WeaponWithBulletController>(CheckGun);
        ContentCheck::RegisterGlobal(CheckWholeContent);
        return true;
    }();
    (void)once;
}

}  // namespace game
