#pragma once
// Texture: an RGBA8 image kept on the CPU (row 0 is the top row, as PNG files store it). The
// OpenGL backend uploads it and re-uploads whenever version() changes. Textures come from PNG
// files (authored as {"type": "Texture", "fields": {"file": "sprites/coin.png"}}, loaded on
// first use) or from pixels generated in code (gradients, the white fallback, UI shapes).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Texture : public Object {
    SPARK_OBJECT(Texture, Object)
public:
    enum class FilterMode { Point, Bilinear };
    enum class WrapMode { Clamp, Repeat };

    static void Reflect(TypeBuilder<Texture>& t);

    // PNG file to load on first use; relative paths are taken from AssetRoot(), or when that is
    // empty from the asset database's folder.
    std::string file;
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;

    // Loads a PNG at once. Throws std::runtime_error naming the file when it cannot be read.
    static std::unique_ptr<Texture> LoadPng(const std::string& path);
    // Decodes PNG bytes already in memory; `sourceName` only names the image in errors.
    static std::unique_ptr<Texture> DecodePng(const uint8_t* data, size_t size,
                                              const std::string& sourceName);
    // An image from RGBA8 pixels, top row first (4 bytes per pixel, width * height pixels).
    static std::unique_ptr<Texture> FromPixels(std::string name, int width, int height,
                                               std::vector<uint8_t> rgba);
    // A width x height image of one colour.
    static std::unique_ptr<Texture> Solid(std::string name, int width, int height, Color color);

    int width() const;
    int height() const;
    const std::vector<uint8_t>& pixels() const;
    bool loaded() const { return _loaded; }

    // x from the left, y from the top. Out-of-range coordinates throw std::out_of_range.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Replaces the whole image (size may change); rgba must hold width * height * 4 bytes.
    void SetPixels(int width, int height, std::vector<uint8_t> rgba);

    // Bumped whenever the pixels change, so the GPU copy knows it is stale.
    uint32_t version() const { return _version; }

    // Root folder for relative `file` paths (the app sets it to the assets folder).
    static void SetAssetRoot(std::string root);
    static const std::string& AssetRoot();

private:
    void EnsureLoaded() const;

    mutable int _width = 0;
    mutable int _height = 0;
    mutable std::vector<uint8_t> _pixels;
    mutable bool _loaded = false;
    mutable uint32_t _version = 1;
};

template <>
struct EnumNames<Texture::FilterMode> {
    static constexpr std::pair<const char*, Texture::FilterMode> entries[] = {
        {"Point", Texture::FilterMode::Point}, {"Bilinear", Texture::FilterMode::Bilinear}};
};
template <>
struct EnumNames<Texture::WrapMode> {
    static constexpr std::pair<const char*, Texture::WrapMode> entries[] = {
        {"Clamp", Texture::WrapMode::Clamp}, {"Repeat", Texture::WrapMode::Repeat}};
};

inline void Texture::Reflect(TypeBuilder<Texture>& t) {
    t.Field("file", &Texture::file);
    t.Field("filterMode", &Texture::filterMode);
    t.Field("wrapMode", &Texture::wrapMode);
}

}  // namespace engine
