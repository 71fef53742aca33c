/*
 * Gives combat tests a world in which shots, hits and their feedback can be counted. Targets
 * record the attack messages they receive, and pools built from small JSON templates supply the
 * bullets and hit effects, which the Active helpers then read back from the shared pool table.
 * MakePools has to run before ActiveBullets or ActiveHits, and InstallCues before a test compares
 * cue names. Popups, sounds and haptics are read from the manager, the audio service and the
 * recording backend.
 */
#pragma once
// A headless world with the physics, render and game types and the game's layer table, and
// helpers to make targets, the bullet and hit-effect pools and the popup manager.
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/RecordingHapticsBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "game/combat/BulletController.h"
#include "game/combat/DamagePopupUI.h"
#include "game/combat/IDamageable.h"
#include "game/combat/ObjectPooler.h"
#include "game/common/AudioResourceFile.h"
#include "game/common/SoundManager.h"
#include "game/player/PlayerCombatTypes.h"
#include "tests/support/WorldFixture.h"

namespace combattest {

// A damage receiver that keeps every message it gets.
class Receiver : public engine::Behaviour, public game::IDamageable {
    SPARK_OBJECT(Receiver, engine::Behaviour)
public:
    // Keeps a copy of each attack in order of arrival, so a test can check both the number of hits
    // and their contents.
    void ApplyDamage(game::AttackData a) override { hits.push_back(a); }
    std::vector<game::AttackData> hits;
};

class CombatFixture : public testsupport::WorldFixture {
protected:
    // Registration comes first because the JSON templates name their components by type. The layer
    // table must be loaded before Target or a bullet template looks up a layer by name.
    void SetUp() override {
        WorldFixture::SetUp();
        engine::RegisterPhysicsTypes();
        engine::RegisterRenderTypes();
        engine::RegisterAudioTypes();
        game::RegisterPlayerCombatTypes();
        (void)Receiver::StaticType();
        // The game's own layer table (Player, PlayerBullet, Collectable...).
        engine::AssetDatabase::Get().LoadProjectSettings();
    }
    engine::GameObject* Object(const std::string& name, glm::vec3 position = glm::vec3(0)) {
        engine::GameObject* go = world->CreateObject(name);
        go->transform()->SetPosition(position);
        return go;
    }
    // A box of `size` on `layer` carrying `receivers` damage receivers.
    engine::GameObject* Target(const std::string& name, glm::vec3 position, int receivers = 1,
                               const char* layer = "Obstacle", glm::vec3 size = glm::vec3(1)) {
        // The receivers are separate components on a single object, so one hit on its box can be
        // delivered several times over. With the default size, a target at z = 10 has its faces at
        // 9.5 and 10.5.
        engine::GameObject* go = Object(name, position);
        go->SetLayer(engine::Layers::NameToLayer(layer));
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        for (int i = 0; i < receivers; ++i) go->AddComponent<Receiver>();
        return go;
    }
    // "DefaultBullet" (speed 100, trigger sphere on PlayerBullet) and its "Hit" effect pool.
    void MakePools(int bullets = 10,
                   game::G_Pooler::ExpandType rule = game::G_Pooler::ExpandType::Expand) {
        // Speed 100 means about 1.67 units per frame of 1/60 s, the figure behind the distances
        // and tolerances in the bullet tests.
        auto* bullet = TemplateFromJson(R"({"name": "Bullet", "layer": "PlayerBullet",
            "components": [{"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.2}},
                           {"type": "BulletController",
                            "fields": {"_bulletSpeed": 100, "hitParticleKey": "Hit"}}]})",
                                        "Bullet.json");
        auto* hit = TemplateFromJson(
            R"({"name": "Hit", "components": [{"type": "ParticleSystem", "fields": {"loop": false}}]})",
            "Hit.json");
        Pool<game::BulletController>("DefaultBullet", bullet, bullets, rule);
        // The tag must equal the bullet's hitParticleKey above, as that key is how an ending
        // bullet finds its effect.
        Pool<engine::ParticleSystem>("Hit", hit, 10, game::G_Pooler::ExpandType::Expand);
    }
    // The pool item holds the T component of the template rather than its object, so tmpl must
    // carry a T. The runtime type is passed along with it.
    template <class T>
    void Pool(const std::string& tag, engine::GameObject* tmpl, int amount,
              game::G_Pooler::ExpandType rule) {
        game::G_Pooler::ObjectPoolItem<T> item;
        item.tag = tag;
        item.objectToPool = tmpl->GetComponent<T>();
        item.amountToPool = amount;
        item.expandType = rule;
        game::G_Pooler::ObjectPooler::CreatePoolObject(item, T::StaticType());
    }
    // The pool must exist already, since at() throws for an unknown tag. The cast relies on this
    // tag having been filled with BulletController. Bullets come back in pool order, which the fan
    // test reads as left to right.
    std::vector<game::BulletController*> ActiveBullets() {
        std::vector<game::BulletController*> out;
        for (const auto& h :
             game::G_Pooler::ObjectPooler::pools().at("DefaultBullet").poolObjects) {
            auto* b = static_cast<game::BulletController*>(h.get());
            if (b->gameObject()->activeInHierarchy()) out.push_back(b);
        }
        return out;
    }
    // Looks under the Hit tag, so effects pooled under another name are not counted.
    std::vector<engine::ParticleSystem*> ActiveHits() {
        std::vector<engine::ParticleSystem*> out;
        for (const auto& h : game::G_Pooler::ObjectPooler::pools().at("Hit").poolObjects) {
            auto* p = static_cast<engine::ParticleSystem*>(h.get());
            if (p->gameObject()->activeInHierarchy()) out.push_back(p);
        }
        return out;
    }
    // The popup manager with a world-text popup template; its 10 popups exist after a frame.
    game::DamagePopupUI* MakePopups() {
        auto* tmpl = TemplateFromJson(R"({"name": "Popup", "components": [{"type": "TextLabel"},
            {"type": "DamagePopup3D", "fields": {"damageText": {"ref": ".", "component": "TextLabel"},
                                                  "_transform": {"ref": "."}}}]})",
                                      "Popup.json");
        auto* ui = Object("Popups")->AddComponent<game::DamagePopupUI>();
        // Assigned before the step below, because the manager builds its popups from this template
        // during that frame.
        ui->damagePopupTemplate = tmpl->GetComponent<game::DamagePopup3D>();
        Step();
        return ui;
    }
    // Free popups stay in the manager's set but are not active and enabled, so that state is what
    // tells a showing one from a waiting one.
    std::vector<game::DamagePopup3D*> ShowingPopups(game::DamagePopupUI* ui) {
        std::vector<game::DamagePopup3D*> out;
        for (const auto& h : ui->damagePopups()) {
            if (h->isActiveAndEnabled()) out.push_back(h.get());
        }
        return out;
    }
    // A cue table with a short clip named after each cue, so played cues can be read back.
    void InstallCues() {
        auto* table = static_cast<game::AudioResourceFile*>(
            world->CreateAsset(game::AudioResourceFile::StaticType()));
        int i = 0;
        // The index follows the order of the enum's entries, starting at 0. The clips are 4410
        // silent mono samples at 44100 Hz, which is 0.1 s each.
        for (const auto& cue : engine::EnumNames<game::AudioResourceEnum>::entries) {
            const std::string name(cue.first);
            auto clip =
                engine::AudioClip::FromSamples(name, std::vector<float>(4410, 0.f), 1, 44100);
            game::AudioResourceAsset entry;
            entry.index = i++;
            entry.soundKey = name;
            entry.soundClip = clip.get();
            // The world takes ownership here. The entry must have taken its pointer beforehand,
            // because release leaves clip empty.
            world->AdoptAsset(clip.release());
            table->audioAssets.push_back(entry);
        }
        game::SoundManager::SetAudioResourceFile(table);
    }
    // Cues playing now, by clip name.
    std::vector<std::string> PlayingCues() {
        std::vector<std::string> out;
        for (const auto& s : world->GetSystem<engine::AudioService>().sounds()) {
            // A sound without a clip has no name to report and is passed over.
            if (s.clip) out.push_back(s.clip->name());
        }
        return out;
    }
    // Recorder() must not be null, so the recording backend has to be in place before a test asks
    // for counts.
    engine::RecordingHapticsBackend& haptics() { return *engine::Haptics::Recorder(); }
};

}  // namespace combattest
