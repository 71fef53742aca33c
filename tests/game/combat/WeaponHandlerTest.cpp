// The handler fires only its current weapon, switches by exact weapon class and hands every
// power-up to all of its weapons.
#include <stdexcept>
#include <string>
#include <vector>

#include "game/combat/WeaponHandler.h"
#include "tests/game/combat/CombatFixture.h"

using game::IWeapon;
using game::PowerUpType;
using game::WeaponHandler;

namespace {

// Records the calls it gets, in order, as "Name.Op(value)".
class LogGun : public engine::Behaviour, public IWeapon {
    SPARK_OBJECT(LogGun, engine::Behaviour)
public:
    // One log shared by all guns, so the order of calls across different weapons can be checked.
    // Being static it outlives a test, and SetUp has to clear it.
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }
    void Note(const std::string& op) { Calls().push_back(gameObject()->name() + "." + op); }
    void EnableGun(engine::GameObject* o) override {
        owner = o;
        armed = true;
        Note("EnableGun");
    }
    void DisableGun() override {
        armed = false;
        Note("DisableGun");
    }
    // Logs a disarmed shot under another name instead of ignoring it, so a test can see that the
    // handler still passed the call on.
    void Fire() override { Note(armed ? "Fire" : "FireDisarmed"); }
    void DecreaseFireRate(float v) override {
        // The cast to int keeps the text short: 30 is logged as "30", not "30.000000".
        Note("DecreaseFireRate(" + std::to_string(int(v)) + ")");
    }
    void IncreaseBulletDistance(float v) override {
        Note("IncreaseBulletDistance(" + std::to_string(int(v)) + ")");
    }
    void MakeBulletTriple() override { Note("MakeBulletTriple"); }
    void IncreaseCriticalChance(float v) override {
        Note("IncreaseCriticalChance(" + std::to_string(int(v)) + ")");
    }
    void IncreaseDamage(float v) override {
        Note("IncreaseDamage(" + std::to_string(int(v)) + ")");
    }
    engine::GameObject* owner = nullptr;
    bool armed = false;
};

// Derives from LogGun on purpose for the lookup tests: a search that accepted subclasses could
// confuse the two, a search by exact class cannot.
class OtherGun : public LogGun {
    SPARK_OBJECT(OtherGun, LogGun)
};

// The handler sits on one object and is initialised with another, the owner, which it passes to a
// gun when enabling it. Guns are added in the order in which the tests create them, and that order
// decides lookups and power-ups.
class WeaponHandlerTest : public combattest::CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        LogGun::Calls().clear();
        owner = Object("Squad");
        handler = Object("Form")->AddComponent<WeaponHandler>();
        handler->Init(owner);
    }
    // Puts the gun on its own object, whose name becomes the prefix of its log entries.
    template <class T>
    T* Gun(const std::string& name) {
        T* g = Object(name)->AddComponent<T>();
        handler->AddWeapon(g);
        return g;
    }
    // Copies the log and then empties it, so each check sees just the calls made since the
    // previous one.
    std::vector<std::string> TakeCalls() {
        auto c = LogGun::Calls();
        LogGun::Calls().clear();
        return c;
    }
    engine::GameObject* owner = nullptr;
    WeaponHandler* handler = nullptr;
};

TEST_F(WeaponHandlerTest, FiresNothingUntilAWeaponIsEnabled) {
    Gun<LogGun>("A");
    handler->Fire();
    // The list holds a LogGun, so the request finds no match, and the handler is left without a
    // current weapon.
    handler->EnableWeapon<OtherGun>();  // no such class in the list: ignored
    handler->Fire();
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(handler->currentActiveWeapon(), nullptr);
}

TEST_F(WeaponHandlerTest, EnableSwitchesByExactClassDisarmingTheCurrentOneFirst) {
    LogGun* a = Gun<LogGun>("A");
    Gun<OtherGun>("B");
    Gun<LogGun>("A2");  // a second of the same class: the first one added wins
    handler->EnableWeapon<LogGun>();
    // The gun receives the object given to Init, not the object that holds the handler.
    EXPECT_EQ(a->owner, owner);
    handler->EnableWeapon<OtherGun>();
    handler->Fire();
    // There is no shortcut for the weapon already in use: it gets DisableGun and then EnableGun
    // again.
    handler->EnableWeapon<OtherGun>();  // the current kind again: disarm and re-arm
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"A.EnableGun", "A.DisableGun", "B.EnableGun",
                                                     "B.Fire", "B.DisableGun", "B.EnableGun"}));
    EXPECT_EQ(handler->GetWeapon<LogGun>(), a);
}

TEST_F(WeaponHandlerTest, DisableCurrentKeepsItCurrentButDisarmed) {
    Gun<LogGun>("A");
    handler->EnableWeapon<LogGun>();
    handler->DisableCurrentWeapon();
    // The handler does not check whether the weapon is armed. The shot still reaches A, and it is
    // up to the gun to hold fire.
    handler->Fire();
    EXPECT_EQ(TakeCalls(),
              (std::vector<std::string>{"A.EnableGun", "A.DisableGun", "A.FireDisarmed"}));
}

TEST_F(WeaponHandlerTest, PowerUpsReachEveryWeaponInListOrder) {
    using T = PowerUpType;
    Gun<LogGun>("A");
    Gun<OtherGun>("B");
    handler->EnableWeapon<LogGun>();
    // Throws away the EnableGun entry so that the comparisons below hold power-up calls alone.
    TakeCalls();
    struct Case {
        T type;
        std::string op;
    };
    for (const Case& c : {Case{T::FireRate, "DecreaseFireRate(30)"},
                          Case{T::BulletDistance, "IncreaseBulletDistance(30)"},
                          Case{T::TripleBullet, "MakeBulletTriple"},
                          Case{T::CriticalChance, "IncreaseCriticalChance(30)"},
                          Case{T::Damage, "IncreaseDamage(30)"}}) {
        // A is the current weapon and B was never enabled, yet both get the call, A first.
        // MakeBulletTriple takes no value, so the 30 is not passed on for that kind.
        handler->ApplyPowerUp(c.type, 30);
        EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"A." + c.op, "B." + c.op}));
    }
}

TEST_F(WeaponHandlerTest, NonWeaponKindsRaiseOutOfRangeAndChangeNothing) {
    Gun<LogGun>("A");
    // Values that match none of the five weapon power-ups, including a negative one.
    for (int kind : {4, 6, 3, 8, -1}) {
        try {
            handler->ApplyPowerUp(static_cast<PowerUpType>(kind), 5);
            // Reached when nothing was thrown. The catch checks that the message names both the
            // argument and the rejected number, for example "8".
            ADD_FAILURE() << "kind " << kind << " was accepted";
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find("doorType"), std::string::npos);
            EXPECT_NE(std::string(e.what()).find(std::to_string(kind)), std::string::npos);
        }
    }
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(WeaponHandlerTest, RemoveDisarmsEvenAWeaponThatWasNotListed) {
    LogGun* a = Gun<LogGun>("A");
    LogGun* stray = Object("Stray")->AddComponent<LogGun>();
    handler->RemoveWeapon(a);
    // This gun was never added. It is still disarmed, and the list stays as it was.
    handler->RemoveWeapon(stray);
    EXPECT_TRUE(handler->weaponList.empty());
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"A.DisableGun", "Stray.DisableGun"}));
}

}  // namespace
