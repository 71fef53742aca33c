/*
 * Decodes PNG data with stb_image into RGBA bytes and gives checked access to them. The factories
 * all end in SetPixels, which validates the size, marks the image loaded and raises the version. A
 * texture that only has a file name stays empty until a size or pixel accessor calls EnsureLoaded,
 * which decodes the file into a temporary texture and takes over its pixels.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/assets/AssetDatabase.h"

// Static linkage keeps this decoder private to the texture code, so other modules may include
// their own stb implementations without clashing symbols.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {
namespace {
// A function-local static is built on first use, so the root can be set even while other files'
// statics are being initialised.
std::string& RootPath() {
    static std::string root;
    return root;
}
uint8_t ToByte(float v) {
    // Clamps before scaling, so out-of-range colours saturate instead of wrapping: 0.5 becomes 128
    // and 1.7 becomes 255.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}
}  // namespace

void Texture::SetAssetRoot(std::string root) {
    RootPath() = std::move(root);
}
const std::string& Texture::AssetRoot() {
    return RootPath();
}

std::unique_ptr<Texture> Texture::DecodePng(const uint8_t* data, size_t size,
                                            const std::string& sourceName) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb expand every image to RGBA, whatever the file holds; channels receives
    // the file's own count and is not used. That is why the copy below takes w * h * 4 bytes.
    stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!px) {
        throw std::runtime_error(sourceName + ": cannot decode PNG (" + stbi_failure_reason() +
                                 ")");
    }
    std::vector<uint8_t> rgba(px, px + static_cast<size_t>(w) * h * 4);
    // The pixels were copied into the vector, so stb's buffer is released here with stb's own
    // function.
    stbi_image_free(px);
    return FromPixels(sourceName, w, h, std::move(rgba));
}

std::unique_ptr<Texture> Texture::LoadPng(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* px = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!px) {
        throw std::runtime_error(path + ": cannot load PNG (" + stbi_failure_reason() + ")");
    }
    std::vector<uint8_t> rgba(px, px + static_cast<size_t>(w) * h * 4);
    stbi_image_free(px);
    auto t = FromPixels(path, w, h, std::move(rgba));
    // Records where the image came from. It causes no second load, because SetPixels has already
    // marked the texture loaded.
    t->file = path;
    return t;
}

std::unique_ptr<Texture> Texture::FromPixels(std::string name, int width, int height,
                                             std::vector<uint8_t> rgba) {
    auto t = std::make_unique<Texture>();
    t->SetName(std::move(name));
    t->SetPixels(width, height, std::move(rgba));
    return t;
}

std::unique_ptr<Texture> Texture::Solid(std::string name, int width, int height, Color color) {
    if (width <= 0 || height <= 0) throw std::out_of_range("Texture::Solid: width and height");
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    // Converted once, then the same four bytes are repeated for each pixel.
    const uint8_t c[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    for (size_t i = 0; i < rgba.size(); i += 4) std::copy(c, c + 4, rgba.begin() + i);
    return FromPixels(std::move(name), width, height, std::move(rgba));
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    if (width <= 0 || height <= 0) throw std::out_of_range("Texture::SetPixels: width and height");
    // The multiplication is done in size_t. Both checks come before any member changes, so a
    // refused call leaves the old image whole.
    if (rgba.size() != static_cast<size_t>(width) * height * 4) {
        throw std::out_of_range("Texture::SetPixels: rgba holds " + std::to_string(rgba.size()) +
                                " bytes, expected " + std::to_string(width * height * 4));
    }
    _width = width;
    _height = height;
    _pixels = std::move(rgba);
    // Also stops a later access from loading the file over these pixels.
    _loaded = true;
    ++_version;
}

// Const, so that plain getters can trigger it; the members it fills are mutable. If loading
// throws, the texture stays unloaded and the next access tries again.
void Texture::EnsureLoaded() const {
    if (_loaded || file.empty()) return;
    // Relative paths: from the root set here, else from the asset database's folder.
    std::string path = file;
    // A leading slash means the path is used as it stands. With neither a root nor a current
    // world, a relative path is left to resolve against the working directory.
    if (file.front() != '/') {
        if (!RootPath().empty()) {
            path = RootPath() + "/" + file;
        } else if (World::FindCurrent()) {
            path = AssetDatabase::Get().FullPath(file);
        }
    }
    auto t = LoadPng(path);
    _width = t->_width;
    _height = t->_height;
    _pixels = std::move(t->_pixels);
    _loaded = true;
    // Raised here too, so a copy uploaded before the load is seen as stale.
    ++_version;
}

int Texture::width() const {
    EnsureLoaded();
    return _width;
}
int Texture::height() const {
    EnsureLoaded();
    return _height;
}
const std::vector<uint8_t>& Texture::pixels() const {
    EnsureLoaded();
    return _pixels;
}

Color Texture::GetPixel(int x, int y) const {
    EnsureLoaded();
    if (x < 0 || x >= _width) throw std::out_of_range("Texture::GetPixel: x");
    if (y < 0 || y >= _height) throw std::out_of_range("Texture::GetPixel: y");
    // Rows follow each other without padding, four bytes a pixel: x = 2, y = 1 in an image 4 wide
    // starts at byte (4 + 2) * 4 = 24.
    const uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void Texture::SetPixel(int x, int y, Color c) {
    // Loading first means the edit lands on the file's image. A texture with neither file nor
    // pixels has size 0, so every coordinate throws.
    EnsureLoaded();
    if (x < 0 || x >= _width) throw std::out_of_range("Texture::SetPixel: x");
    if (y < 0 || y >= _height) throw std::out_of_range("Texture::SetPixel: y");
    uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    // Raised once per pixel written; SetPixels raises it once for a whole image.
    ++_version;
}

}  // namespace engine
