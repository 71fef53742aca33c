/*
 * Builds sprites over a whole texture or part of one and turns their pixel rectangles into texture
 * coordinates. Create only points at a texture, FromTexture adds ownership on top of it, and
 * LoadPng adds a name taken from the file.
 */
#include "engine/ui/Sprite.h"

namespace engine {

std::unique_ptr<Sprite> Sprite::LoadPng(const std::string& path) {
    std::string name = path;
    if (const size_t slash = name.find_last_of('/'); slash != std::string::npos)
        name = name.substr(slash + 1);
    // A leading dot is kept: "ui/coin.png" gives "coin", but "ui/.icon" gives ".icon".
    if (const size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
        name = name.substr(0, dot);
    return FromTexture(std::move(name), Texture::LoadPng(path));
}

std::unique_ptr<Sprite> Sprite::Create(std::string name, Texture* texture, glm::vec4 rect) {
    auto s = std::make_unique<Sprite>();
    s->SetName(std::move(name));
    s->texture = Handle<Texture>(texture);
    s->rect = rect;
    return s;
}

std::unique_ptr<Sprite> Sprite::FromTexture(std::string name, std::unique_ptr<Texture> texture) {
    auto s = Create(std::move(name), texture.get());
    // Moving the pointer leaves the texture at the same address, so the handle set in Create still
    // refers to it.
    s->_ownedTexture = std::move(texture);
    return s;
}

glm::vec4 Sprite::pixelRect() const {
    if (rect.z > 0 && rect.w > 0) return rect;
    const Texture* t = texture.get();
    return t ? glm::vec4(0, 0, static_cast<float>(t->width()), static_cast<float>(t->height()))
             : glm::vec4(0, 0, 0, 0);
}

glm::vec4 Sprite::uv() const {
    const Texture* t = texture.get();
    if (!t || t->width() == 0 || t->height() == 0) return {0, 0, 1, 1};
    const glm::vec4 r = pixelRect();
    const float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
    // In a 256 by 128 texture, the rect 64, 0, 64, 64 gives 0.25, 0, 0.5, 0.5.
    return {r.x / w, r.y / h, (r.x + r.z) / w, (r.y + r.w) / h};
}

}  // namespace engine
