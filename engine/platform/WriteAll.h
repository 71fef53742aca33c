#pragma once

#include <string_view>

namespace engine {

// Writes all of `text` to the open descriptor `fd`, again after an interrupted or short write.
// False when a write fails (errno says why) or writes nothing.
bool WriteAll(int fd, std::string_view text);

}  // namespace engine
