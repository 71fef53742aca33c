/*
 * Looks material properties up by name, with fallbacks for absent ones, and bumps the version on
 * each write through a setter.
 */
#include "engine/render/Material.h"

namespace engine {

bool Material::HasProperty(std::string_view name) const {
    // "_Color" counts only when stored, although GetColor answers white without it; "_MainTex"
    // counts only while a texture is set.
    return colors.Find(name) || floats.Find(name) || (name == "_MainTex" && mainTexture);
}

Color Material::GetColor(std::string_view name) const {
    if (const Color* c = colors.Find(name)) return *c;
    return name == "_Color" ? Color::White() : Color::Black().WithAlpha(0);
}

void Material::SetColor(std::string_view name, const Color& c) {
    colors.Set(name, c);
    ++_version;
}

float Material::GetFloat(std::string_view name) const {
    const float* f = floats.Find(name);
    return f ? *f : 0.f;
}

void Material::SetFloat(std::string_view name, float v) {
    floats.Set(name, v);
    ++_version;
}

}  // namespace engine
