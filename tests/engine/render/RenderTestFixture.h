/*
 * Sets up a world with the render types registered, then lets tests build assets or live objects
 * from JSON text; AssetFromJson gives null when the built asset isn't a T.
 */
#pragma once
#include "engine/render/RenderTypes.h"
#include "tests/support/WorldFixture.h"

class RenderTest : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::RegisterRenderTypes();
    }
    template <class T>
    T* AssetFromJson(const std::string& json, const std::string& path = "test.json") {
        auto* o = engine::AssetDatabase::Get().BuildAssetFromJson(engine::Json::parse(json), path);
        return dynamic_cast<T*>(o);
    }
    engine::GameObject* Live(const std::string& templateJson) {
        return world->Instantiate(TemplateFromJson(templateJson));
    }
};
