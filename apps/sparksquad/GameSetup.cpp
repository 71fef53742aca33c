#include "apps/sparksquad/GameSetup.h"

#include "apps/sparksquad/Replays.h"

#include <optional>
#include <string>
#include <system_error>

#include "engine/platform/DataDir.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/window/DebugConsole.h"
#include "game/flow/DebugOptions.h"

namespace sparksquad {

void OpenDataFolder(const Options& o) {
    const auto dataDir = engine::DataDir::Resolve(o.dataDir);
    engine::PlayerPrefs::Open(dataDir);
    std::error_code error;
    if (engine::DataDir::CanWrite(dataDir, error)) engine::PublisherSdk::OpenLog(dataDir);
}

void AddDebugOptionsToConsole(engine::DebugConsole& console, game::DebugOptions& options) {
    game::DebugOptions::SetCurrent(&options);
    for (const auto& m : game::DebugOptions::Members()) {
        const std::string name = m.name;
        if (m.kind == game::DebugOptions::Member::Kind::Operation) {
            console.AddAction(m.category, name, [&options, name] {
                NoteConsoleAction(name, std::nullopt);
                options.Invoke(name, std::nullopt);
            });
        } else {
            console.AddIntProperty(
                m.category, name, [&options] { return options.JumpToLevel(); },
                [&options, name](int v) {
                    NoteConsoleAction(name, std::to_string(v));
                    options.Invoke(name, std::to_string(v));
                });
        }
    }
}

}  // namespace sparksquad
