#include "engine/window/Screenshot.h"

#include "engine/gl/GlApi.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

std::vector<uint8_t> Screenshot::ReadPixels(int width, int height) {
    std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // OpenGL's first row is the bottom one; images start at the top.
    std::vector<uint8_t> out(rows.size());
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::memcpy(&out[static_cast<size_t>(y) * stride],
                    &rows[static_cast<size_t>(height - 1 - y) * stride], stride);
    }
    // The window's alpha is whatever blending left behind; a screenshot is opaque.
    for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

void Screenshot::WritePng(const std::string& path, int width, int height,
                          const std::vector<uint8_t>& rgba) {
    if (width < 1 || height < 1 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        throw std::invalid_argument("screenshot '" + path + "': " + std::to_string(rgba.size()) +
                                    " bytes do not make a " + std::to_string(width) + "x" +
                                    std::to_string(height) + " RGBA image");
    }
    // Encoded in memory, then written and closed with every step checked: a full disk shows
    // only when the file is flushed.
    int size = 0;
    unsigned char* png = stbi_write_png_to_mem(rgba.data(), width * 4, width, height, 4, &size);
    if (png == nullptr) throw std::runtime_error("screenshot '" + path + "': cannot encode");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file != nullptr && std::fwrite(png, 1, static_cast<size_t>(size), file) ==
                                          static_cast<size_t>(size);
    const int savedErrno = errno;
    if (file != nullptr && std::fclose(file) != 0) written = false;
    STBIW_FREE(png);
    if (!written) {
        throw std::runtime_error("screenshot '" + path + "': cannot write the file (" +
                                 std::strerror(errno != 0 ? errno : savedErrno) + ")");
    }
}

}  // namespace engine
