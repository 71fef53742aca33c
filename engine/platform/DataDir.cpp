/*
 * Picks the folder for files kept between runs and checks that it can be used. Resolve falls back
 * to Default(), which reads the environment on each call. CanWrite runs Ensure first, since a
 * trial file needs an existing folder.
 */
#include "engine/platform/DataDir.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace engine {

namespace {
constexpr const char* kAppFolder = "sparksquad";

std::filesystem::path EnvPath(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, so the next choice is tried.
    if (value == nullptr || value[0] == '\0') return {};
    return std::filesystem::path(value);
}
}  // namespace

std::filesystem::path DataDir::Default() {
    std::filesystem::path xdg = EnvPath("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.is_absolute()) return xdg / kAppFolder;
    std::filesystem::path home = EnvPath("HOME");
    if (!home.empty()) return home / ".local" / "share" / kAppFolder;
    return std::filesystem::path(".sparksquad");
}

std::filesystem::path DataDir::Resolve(const std::filesystem::path& override) {
    return override.empty() ? Default() : override;
}

bool DataDir::CanWrite(const std::filesystem::path& dir, std::error_code& error) {
    if (!Ensure(dir, error)) return false;
    std::string probe = (dir / ".write-probe-XXXXXX").string();
    // Fills in the X's in place and creates a new file, so no existing file is overwritten.
    const int fd = mkstemp(probe.data());
    if (fd < 0) {
        error = std::error_code(errno, std::generic_category());
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool DataDir::Ensure(const std::filesystem::path& dir, std::error_code& error) {
    error.clear();
    std::filesystem::create_directories(dir, error);
    if (error) return false;
    if (!std::filesystem::is_directory(dir, error)) {
        // A path that exists as something else may leave error clear, and callers need a reason
        // with every false.
        if (!error) error = std::make_error_code(std::errc::not_a_directory);
        return false;
    }
    return true;
}

}  // namespace engine
