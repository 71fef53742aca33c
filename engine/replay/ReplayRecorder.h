#pragma once
// Records this world's run into a replay file, frame by frame: the frame time handed to
// World::Step, the screen when it changed, every input event that reached Input (from the
// window, the scripted pointer or the bot alike), and the named actions made from outside the
// input path (debug console buttons, noted by whoever runs them).
//
// It must be the world's first system: in phase 1 of every frame it notes the screen and then
// samples the input, so that every system after it sees the same snapshot in a replay as it
// did here, whatever order they were made in.
//
//   auto& recorder = world.GetSystem<ReplayRecorder>();   // before any other system
//   recorder.outcome = [] { return report.Outcome(); };
//   recorder.Start(file, header, &error);
//   ... frames ...
//   recorder.Finish(&error);                               // once the run is over
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/replay/ReplayWriter.h"

namespace engine {

class ReplayRecorder : public WorldSystem {
public:
    // The world's recorder when it has one (and outside a world, none).
    static ReplayRecorder* Find();

    // Records from the next frame on. False, with the reason, when the file cannot be made.
    bool Start(const std::filesystem::path& file, const ReplayHeader& header, std::string* error);
    bool recording() const { return _writer.isOpen(); }
    const std::filesystem::path& file() const { return _writer.file(); }
    uint64_t frames() const { return _writer.frames(); }

    // A call made from outside the input path in the frame under way.
    void NoteAction(std::string name, std::optional<std::string> value = std::nullopt);
    // Ends the recording with the frame under way (a console button): the frames up to it are
    // written with the closing line as the next frame begins, when this one is over.
    void RequestStop() { _stopRequested = recording(); }

    // What the run came to, for the closing line (asked once, when the recording ends).
    std::function<nlohmann::json()> outcome;
    // Called once the file is closed: whether all of it was written, and if not why.
    std::function<void(const std::filesystem::path& file, bool written, const std::string& why)>
        onClosed;

    // Ends the recording now (the run is over): the frame under way, then the closing line.
    // False, with the reason, when the file could not be written whole.
    bool Finish(std::string* error = nullptr);

    void OnInput() override;

private:
    void EndFrame();

    ReplayWriter _writer;
    bool _frameOpen = false;
    float _dt = 0;
    std::optional<ReplayScreen> _screenChange;
    ReplayScreen _screen;
    std::vector<InputEvent> _events;
    std::vector<ReplayAction> _actions;
    bool _stopRequested = false;
    bool _tapSet = false;
    std::string _commit, _assets;
};

}  // namespace engine
