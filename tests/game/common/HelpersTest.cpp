// Layers and masks, type discovery, node helpers and the scene singleton.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Layers.h"
#include "game/common/ReflectionHelpers.h"
#include "game/common/SingleLayerProperty.h"
#include "game/common/TagsAndLayers.h"
#include "game/common/TransformHelpers.h"
#include "game/flow/LevelManager.h"
#include "game/upgrades/UpgradeItems.h"
#include "tests/game/common/GameTestFixture.h"

namespace {

using game::ReflectionHelpers;

// Checks the small shared helpers: layer masks, look-up and creation of types by name, edits to
// transforms, and the scene singleton. The fixture adds nothing to GameFixture, whose SetUp
// registers the types and loads the project settings that the look-ups here depend on. The layer
// property needs no world, so it is tested without the fixture. Where objects are destroyed, a
// Step follows before the test relies on their being gone.
class HelpersTest : public gametest::GameFixture {};

TEST_F(HelpersTest, LayerIndicesAndMasksComeFromTheProjectLayers) {
    EXPECT_EQ(game::TagsAndLayers::DefaultLayer(), 0);
    EXPECT_EQ(game::TagsAndLayers::PlayerLayer(), engine::Layers::NameToLayer("Player"));
    // A mask holds the layer's bit, not its index: layer 2 gives 4.
    EXPECT_EQ(game::TagsAndLayers::IgnoreRaycastMask(), 1 << 2);
    EXPECT_EQ(game::TagsAndLayers::CollectableMask() | game::TagsAndLayers::ObstacleMask(),
              engine::Layers::GetMask({"Collectable", "Obstacle"}));
    // An undefined name: index -1, mask of bit 31 only.
    EXPECT_EQ(game::TagsAndLayers::MaskOf(-1), INT32_MIN);
}

TEST(SingleLayerPropertyTest, TakesOnlyLayersOneToThirtyOne) {
    game::SingleLayerProperty p;
    // A valid 5 goes in first, so that ignoring 0, -3 and 32 shows as the 5 being kept, not as
    // some empty state.
    p.Set(5);
    p.Set(0);
    p.Set(-3);
    p.Set(32);
    EXPECT_EQ(p.LayerIndex(), 5);
    EXPECT_EQ(p.Mask(), 1 << 5);
    // Layer 31 is the sign bit of a 32-bit int, so its mask is negative. Code that tests masks
    // must compare with zero, not ask for a positive number.
    p.Set(31);
    EXPECT_EQ(p.LayerIndex(), 31);
    EXPECT_EQ(p.Mask(), INT32_MIN);
}

// The order is checked by position, so reordering the item declarations fails here. The base type
// itself is not in its own result.
TEST_F(HelpersTest, InheritedClassTypesAreTheFourItemsInDeclarationOrder) {
    const auto types =
        ReflectionHelpers::GetInheritedClassTypes({&game::UpgradeItemBase::StaticType()});
    ASSERT_EQ(types.size(), 4u);
    EXPECT_EQ(types[0]->name, "AttackSpeedUpgrade");
    EXPECT_EQ(types[1]->name, "StartVoltageUpgrade");
    EXPECT_EQ(types[2]->name, "AttackDistanceUpgrade");
    EXPECT_EQ(types[3]->name, "IncomeUpgrade");
    // Listed once per matching base.
    const auto twice = ReflectionHelpers::GetInheritedClassTypes(
        {&game::UpgradeItemBase::StaticType(), &game::IncomeUpgrade::StaticType(),
         &engine::Object::StaticType()});
    // The result keeps duplicates; a caller that needs each type once has to remove them.
    EXPECT_EQ(std::count(twice.begin(), twice.end(), &game::IncomeUpgrade::StaticType()), 2);
}

TEST_F(HelpersTest, CreateInstanceByFullName) {
    auto item =
        ReflectionHelpers::CreateInstanceFromTypeName<game::UpgradeItemBase>("IncomeUpgrade");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->SavePrefKey(), "IncomeUpgrade");
    // The three failures differ: an unknown name gives null, while a known type that is no upgrade
    // item, or one that cannot be constructed, throws.
    EXPECT_EQ(ReflectionHelpers::CreateInstanceFromTypeName<game::UpgradeItemBase>("NoSuchUpgrade"),
              nullptr);
    EXPECT_THROW(
        ReflectionHelpers::CreateInstanceFromTypeName<game::UpgradeItemBase>("GameConfigs"),
        std::bad_cast);
    EXPECT_THROW(
        ReflectionHelpers::CreateInstanceFromTypeName<game::UpgradeItemBase>("UpgradeItemBase"),
        std::invalid_argument);
    EXPECT_TRUE(ReflectionHelpers::HasDefaultConstructor(game::IncomeUpgrade::StaticType()));
    EXPECT_FALSE(ReflectionHelpers::HasDefaultConstructor(game::UpgradeItemBase::StaticType()));
}

TEST_F(HelpersTest, DestroyAllChildrenRemovesEveryChild) {
    engine::GameObject* parent = world->CreateObject("Parent");
    for (int i = 0; i < 3; ++i) world->CreateObject("Child", parent->transform());
    game::TransformHelpers::DestroyAllChildren(parent->transform());
    // The children are counted after a frame, so nothing is promised about the count right after
    // the call.
    Step();
    EXPECT_EQ(parent->transform()->childCount(), 0);
}

TEST_F(HelpersTest, SetOneCoordinateKeepsTheOthers) {
    engine::GameObject* go = world->CreateObject("Node");
    go->transform()->SetPosition({1, 2, 3});
    game::TransformHelpers::SetPositionY(go->transform(), 9);
    game::TransformHelpers::SetLocalScaleZ(go->transform(), 4);
    // Only y moves from 2 to 9; the scale below starts at 1 on each axis and changes in z alone.
    EXPECT_EQ(go->transform()->position(), glm::vec3(1, 9, 3));
    EXPECT_EQ(go->transform()->localScale(), glm::vec3(1, 1, 4));
}

TEST_F(HelpersTest, SingletonFindsAgainAfterItsObjectIsDestroyed) {
    EXPECT_EQ(game::LevelManager::Instance(), nullptr);
    engine::GameObject* first = world->CreateObject("Levels");
    auto* a = first->AddComponent<game::LevelManager>();
    EXPECT_EQ(game::LevelManager::Instance(), a);
    engine::Destroy(first);
    // Marked objects leave singleton look-ups at once.
    EXPECT_EQ(game::LevelManager::Instance(), nullptr);
    Step();
    // A new manager must be found although the look-up has already returned both an object and
    // null, so neither answer may be cached for good.
    auto* b = world->CreateObject("Levels2")->AddComponent<game::LevelManager>();
    EXPECT_EQ(game::LevelManager::Instance(), b);
}

}  // namespace
