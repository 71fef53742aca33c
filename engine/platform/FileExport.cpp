#include "engine/platform/FileExport.h"

#include "engine/core/Log.h"

namespace engine {

std::string FileExport::Offer(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(file, error);
    std::string line = "saved " + (error ? file : full).string();
    Log::Info("{}", line);
    return line;
}

}  // namespace engine
