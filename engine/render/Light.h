#pragma once
// A light: directional (parallel rays along the node's +z) or ambient (the same light from
// every side). Lights on inactive objects or disabled give nothing.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class Light : public Component {
    SPARK_OBJECT(Light, Component)
public:
    enum class Type { Directional, Ambient };
    static void Reflect(TypeBuilder<Light>& t);

    Type type = Type::Directional;
    Color color = Color::White();
    float intensity = 1;

    // The direction the light travels, in world space (directional lights).
    glm::vec3 direction() const;
    // Sum of the enabled ambient lights' colour × intensity (black when there are none).
    static Color AmbientTotal();
    // The first enabled directional light, or null.
    static Light* MainDirectional();
};

template <>
struct EnumNames<Light::Type> {
    static constexpr std::pair<const char*, Light::Type> entries[] = {
        {"Directional", Light::Type::Directional}, {"Ambient", Light::Type::Ambient}};
};

inline void Light::Reflect(TypeBuilder<Light>& t) {
    t.Field("type", &Light::type);
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
}

}  // namespace engine
