/*
 * Passes a file to the installed handler and returns its line, or, without one, logs and returns
 * where the file is.
 */
#include "engine/platform/FileExport.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
FileExport::Handler& Installed() {
    static FileExport::Handler handler;
    return handler;
}
}  // namespace

std::string FileExport::Offer(const std::filesystem::path& file) {
    if (const Handler& handler = Installed()) return handler(file);
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(file, error);
    // If no absolute path can be worked out, the path as given is shown.
    std::string line = "saved " + (error ? file : full).string();
    Log::Info("{}", line);
    return line;
}

void FileExport::SetHandler(Handler handler) {
    Installed() = std::move(handler);
}

}  // namespace engine
