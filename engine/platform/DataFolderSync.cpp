/*
 * Holds one process-wide listener that Committed() calls directly, before it returns, or skips
 * when empty. The static reset empties it again.
 */
#include "engine/platform/DataFolderSync.h"

#include "engine/core/Statics.h"

namespace engine {

namespace {
std::function<void()>& Listener() {
    static std::function<void()> listener;
    return listener;
}
}  // namespace

void DataFolderSync::SetListener(std::function<void()> listener) {
    Listener() = std::move(listener);
}

void DataFolderSync::Committed() {
    if (const auto& listener = Listener()) listener();
}

SPARK_STATIC_RESET(DataFolderSync_Reset) {
    DataFolderSync::SetListener({});
}

}  // namespace engine
