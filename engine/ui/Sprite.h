#pragma once
// Sprite: a rectangle of a texture, with a pivot and nine-slice borders. Authored as
//   {"type": "Sprite", "fields": {"texture": {"asset": "..."}, "rect": [0, 0, 64, 64]}}
// or made in code from a PNG file or from pixels. The rect is in texture pixels from the
// texture's top-left corner (as the texture stores its rows); an empty rect means the whole
// texture.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite : public Object {
    SPARK_OBJECT(Sprite, Object)
    static void Reflect(TypeBuilder<Sprite>& t) {
        t.Field("texture", &Sprite::texture);
        t.Field("rect", &Sprite::rect);
        t.Field("pivot", &Sprite::pivot);
        t.Field("border", &Sprite::border);
    }

    Handle<Texture> texture;
    glm::vec4 rect{0, 0, 0, 0};  // x, y, width, height in texture pixels
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec4 border{0, 0, 0, 0};  // left, bottom, right, top in pixels (nine-slice)

    // A sprite over the whole of a PNG file; the sprite owns the texture. Errors are the
    // texture's (std::runtime_error naming the file).
    static std::unique_ptr<Sprite> LoadPng(const std::string& path);
    // A sprite over a texture owned elsewhere.
    static std::unique_ptr<Sprite> Create(std::string name, Texture* texture, glm::vec4 rect = {});
    // A sprite that owns a texture made in code (a white square for plain panels, generated icons).
    static std::unique_ptr<Sprite> FromTexture(std::string name, std::unique_ptr<Texture> texture);

    // The rect with the empty-rect default resolved.
    glm::vec4 pixelRect() const;
    glm::vec2 size() const {
        const glm::vec4 r = pixelRect();
        return {r.z, r.w};
    }
    // Texture coordinates (u from the left, v from the top): u0, v0, u1, v1.
    glm::vec4 uv() const;

private:
    std::unique_ptr<Texture> _ownedTexture;
};

}  // namespace engine
