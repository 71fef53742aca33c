#pragma once
// Draws the 3D scene for each camera: the sky (or the camera's solid colour), opaque meshes
// batched into instanced draws by mesh, sub-mesh and texture, then the transparent pass sorted by
// sorting order and far to near (meshes, world-space canvases), particles as camera-facing quads,
// trails as camera-facing ribbons, world text labels, and the debug lines when the debug view is
// on.
//
// Lighting, per vertex: albedo × (ambient + directional colour × n·l) + emission, then fog by
// distance. A scene with no light at all draws at full brightness so nothing vanishes in the
// dark.
#include "engine/gl/GlApi.h"

#include <glm/glm.hpp>
#include <vector>

#include "engine/gl/GlMeshCache.h"
#include "engine/gl/GlShader.h"
#include "engine/gl/TextLayout.h"

namespace engine {

class Camera;
class Canvas;
class GameObject;
class ParticleSystem;
class Renderer;
class TextLabel;
class TrailRenderer;
class World;
struct GlResources;
class UiRenderer;

class SceneRenderer {
public:
    struct Stats {
        int opaqueItems = 0, transparentItems = 0, culled = 0, drawCalls = 0;
        long triangles = 0;
    };

    SceneRenderer() = default;
    ~SceneRenderer();
    void Init();

    // Gathers what the current world draws (active objects only). Cameras come out sorted by
    // depth.
    void Collect(World& world);
    const std::vector<Camera*>& cameras() const { return _cameras; }
    // Draws one camera's view into `viewport` (x, y, width, height in pixels) of the bound
    // framebuffer.
    void Draw(Camera& camera, const glm::ivec4& viewport, GlResources& res, UiRenderer& ui,
              bool debugLines);
    const Stats& stats() const { return _stats; }

private:
    struct Item {
        const GlMesh* mesh;
        uint32_t subMesh;
        GLuint texture;
        GlInstance instance;
        float distance;
        int sortingOrder;
        const Canvas* canvas;  // transparent pass: a world-space canvas instead of a mesh
    };

    void Visit(GameObject* go);
    void AddRenderer(Renderer& r);
    void DrawSky(const glm::mat4& viewProj);
    void DrawItems(std::vector<Item>& items, bool instanced, GlResources& res, UiRenderer& ui,
                   const glm::mat4& viewProj);
    void DrawParticles(Camera& camera, const glm::mat4& viewProj, GlResources& res);
    void DrawLabels(const glm::mat4& viewProj, GlResources& res);
    void DrawTrails(const glm::mat4& viewProj, GlResources& res);
    void DrawLines(const glm::mat4& viewProj);
    void SetLighting();

    GlShader _lit, _sky, _lines;
    GLuint _instanceVbo = 0;
    size_t _instanceCapacity = 0;
    GLuint _emptyVao = 0, _lineVao = 0, _lineVbo = 0;

    // Gathered per frame.
    std::vector<Camera*> _cameras;
    std::vector<Renderer*> _renderers;
    std::vector<ParticleSystem*> _particles;
    std::vector<TextLabel*> _labels;
    std::vector<TrailRenderer*> _trails;
    std::vector<Canvas*> _worldCanvases;
    bool _anyLight = false;

    // Per camera.
    std::vector<Item> _opaque, _transparent;
    std::vector<GlInstance> _instances;
    std::vector<TextLayout::Quad> _quads;
    std::vector<TextLayout::Item> _textItems;
    std::vector<glm::vec3> _deformPositions, _deformNormals;
    std::vector<float> _lineData;
    Stats _stats;
    GlResources* _res = nullptr;
    glm::vec3 _eye{0};
    glm::vec4 _planes[6];
};

}  // namespace engine
