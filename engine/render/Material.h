#pragma once
// Material: a data asset of colour and number properties by name, one texture and a render
// mode. The renderer reads "_Color" (albedo tint), "_EmissionColor" (added light) and the
// texture; other properties are kept for game code and special shaders ("Skybox" reads
// "_SkyTint" and "_GroundColor").
//
//   {"type": "Material", "name": "DoorGreen", "fields": {
//       "shader": "Standard", "renderMode": "Transparent",
//       "colors": {"_Color": [0.2, 1, 0.3, 0.6], "_EmissionColor": [0, 0.5, 0]},
//       "floats": {"_Glossiness": 0.3}, "mainTexture": {"asset": "sprites/stripes.png"}}}
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/assets/DataAsset.h"
#include "engine/core/Color.h"
#include "engine/render/MaterialProperties.h"
#include "engine/render/Texture.h"

namespace engine {

class Material : public DataAsset {
    SPARK_OBJECT(Material, DataAsset)
public:
    enum class RenderMode { Opaque, Transparent };
    static void Reflect(TypeBuilder<Material>& t);

    std::string shader = "Standard";
    RenderMode renderMode = RenderMode::Opaque;
    MaterialProperties<Color> colors;
    MaterialProperties<float> floats;
    Handle<Texture> mainTexture;

    // "_Color"; white when the material has none.
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }

    bool HasProperty(std::string_view name) const;
    // A missing colour reads as clear (0, 0, 0, 0) except "_Color", which reads as white, so an
    // untinted material draws its texture as it is.
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& c);
    float GetFloat(std::string_view name) const;  // 0 when missing
    void SetFloat(std::string_view name, float v);

    // Bumped by every change made through the setters.
    uint32_t version() const { return _version; }

private:
    uint32_t _version = 1;
};

template <>
struct EnumNames<Material::RenderMode> {
    static constexpr std::pair<const char*, Material::RenderMode> entries[] = {
        {"Opaque", Material::RenderMode::Opaque},
        {"Transparent", Material::RenderMode::Transparent}};
};

inline void Material::Reflect(TypeBuilder<Material>& t) {
    t.Field("shader", &Material::shader);
    t.Field("renderMode", &Material::renderMode);
    t.Field("colors", &Material::colors);
    t.Field("floats", &Material::floats);
    t.Field("mainTexture", &Material::mainTexture);
}

}  // namespace engine
