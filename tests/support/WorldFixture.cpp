/*
 * Gives each test a fresh world on top of process-wide engine state, which is reset both before
 * and after the test. Step then drives that world frame by frame. Trace is one list shared by the
 * whole process, emptied in SetUp, whose lines carry the current world's frame and phase.
 */
#include "tests/support/WorldFixture.h"

namespace testsupport {

void WorldFixture::SetUp() {
    engine::Statics::ResetAll();
    engine::RegisterCoreTypes();
    engine::Log::SetPrintLevel(engine::LogLevel::Error);
    engine::Log::StartCapture();
    world = std::make_unique<engine::World>();
    world->CreateEmptyScene("Test");
    Trace::Clear();
}

void WorldFixture::TearDown() {
    // Goes first, so that code run by the world's destruction still finds the statics and the log
    // capture in place.
    world.reset();
    engine::Statics::ResetAll();
    engine::Log::StopCapture();
    engine::Log::SetPrintLevel(engine::LogLevel::Info);
}

void WorldFixture::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) world->Step(dt);
}

int WorldFixture::ErrorCount() const {
    return engine::Log::CountCaptured(engine::LogLevel::Error);
}

engine::GameObject* WorldFixture::TemplateFromJson(const std::string& json,
                                                   const std::string& name) {
    return engine::AssetDatabase::Get().BuildTemplateFromJson(engine::Json::parse(json), name);
}

std::vector<std::string>& Trace::Lines() {
    static std::vector<std::string> lines;
    return lines;
}
void Trace::Clear() {
    Lines().clear();
}
void Trace::Add(const std::string& object, const std::string& callback) {
    // With no current world, frame and phase both become "-".
    engine::World* w = engine::World::FindCurrent();
    const std::string frame = w ? std::to_string(w->time().frameCount) : "-";
    const std::string phase = w ? engine::PhaseName(w->phase()) : "-";
    Lines().push_back(frame + " " + phase + " " + object + " " + callback);
}
std::string Trace::Joined() {
    std::string s;
    for (const auto& l : Lines()) s += l + "\n";
    return s;
}

}  // namespace testsupport
