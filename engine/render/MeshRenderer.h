#pragma once
#include "engine/render/Renderer.h"

namespace engine {

// A rigid mesh drawn at its node.
class MeshRenderer : public Renderer {
    SPARK_OBJECT(MeshRenderer, Renderer)
};

}  // namespace engine
