#pragma once
// A headless world per test, stepped frame by frame with a fixed frame time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"

namespace testsupport {

class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Advances n frames of dt real seconds each.
    void Step(int frames = 1, float dt = 1.f / 60.f);
    // Errors logged since SetUp.
    int ErrorCount() const;
    // Builds an inert template from inline JSON text.
    engine::GameObject* TemplateFromJson(const std::string& json,
                                         const std::string& name = "test.json");

    std::unique_ptr<engine::World> world;
};

// A process-wide trace that test behaviours append "frame phase object callback" lines to.
class Trace {
public:
    static void Add(const std::string& object, const std::string& callback);
    static std::vector<std::string>& Lines();
    static void Clear();
    static std::string Joined();
};

}  // namespace testsupport
