#pragma once
// Reading back what was drawn and saving it as PNG.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Screenshot {
public:
    // The bound framebuffer's colour as RGBA8, top row first (OpenGL reads bottom-up).
    static std::vector<uint8_t> ReadPixels(int width, int height);
    // Writes RGBA8 pixels, top row first. Throws std::runtime_error naming the file when it
    // cannot be written, std::invalid_argument when the pixel count does not match the size.
    static void WritePng(const std::string& path, int width, int height,
                         const std::vector<uint8_t>& rgba);
};

}  // namespace engine
