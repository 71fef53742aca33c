/*
 * Draws the active scene as a camera sees it, in two stages. Collect walks the scene and gathers
 * enabled components into lists; Draw turns those lists into sorted items for one camera, and can
 * run for several cameras on the same lists. Within Draw the order is opaque meshes, sky,
 * transparent meshes mixed with world canvases, trails, particles, labels and debug lines, since
 * blended things need the finished opaque depth. The lists hold raw pointers, so they are good
 * until a collected object is destroyed. Init must have run with the GL context current.
 */
#include "engine/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/gl/GlResources.h"
#include "engine/gl/UiRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// The i attributes come from the instance buffer. iEmission.w is a switch: 1 replaces the light
// with plain white, 0 keeps ambient plus sun. vFog is the share of surface colour that survives:
// with linear fog from 10 to 50, a vertex 30 away gets (50 - 30) / 40 = 0.5. The 1e-4 floor avoids
// dividing by zero when start equals end.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uFogMode;  // 0 off, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogParams;  // start, end, density
out vec2 vUv;
out vec4 vColor;
out vec3 vLight;
out vec3 vEmission;
out float vFog;
// Diffuse light and fog are worked out per vertex: the content is low-poly and lit by one
// directional light without highlights, so per-pixel lighting would look the same and cost far
// more on a software rasteriser.
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPos, 1.0);
    vec3 n = normalize(mat3(model) * aNormal);
    float ndl = max(dot(n, -uLightDir), 0.0);
    vLight = mix(uAmbient + uLightColor * ndl, vec3(1.0), iEmission.w);
    // Mesh uvs count v from the bottom; textures are stored top row first.
    vUv = vec2(aUv.x, 1.0 - aUv.y);
    vColor = iColor;
    vEmission = iEmission.rgb;
    float d = length(world.xyz - uEye);
    float f = 1.0;
    if (uFogMode == 1) {
        f = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
    } else if (uFogMode == 2) {
        f = exp(-uFogParams.z * d);
    } else if (uFogMode == 3) {
        float k = uFogParams.z * d;
        f = exp(-k * k);
    }
    vFog = f;
    gl_Position = uViewProj * world;
}
)";

// Emission is added after lighting, so it shows in the dark; fog is mixed in last and leaves alpha
// alone. With uTextured at 0 the vertex colour is used without the texture.
const char* kLitFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vLight;
in vec3 vEmission;
in float vFog;
uniform sampler2D uTex;
uniform int uTextured;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 albedo = uTextured != 0 ? vColor * texture(uTex, vUv) : vColor;
    vec3 c = albedo.rgb * vLight + vEmission;
    fragColor = vec4(mix(uFogColor, c, vFog), albedo.a);
}
)";

// One triangle covers the screen, built from gl_VertexID alone: corners (-1, -1), (3, -1) and (-1,
// 3). It lies at depth 1, so it passes GL_LEQUAL only where the depth buffer still holds the
// cleared value.
const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel to the far plane and takes the direction from the eye. Above the horizon
// the square root brings the sky colour in quickly: up = 0.25 is already half way. Below it the
// full ground colour is reached at up = -0.25.
const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    float up = dir.y;
    vec3 c = up >= 0.0 ? mix(uHorizon, uSky, pow(clamp(up, 0.0, 1.0), 0.5))
                       : mix(uHorizon, uGround, clamp(-up * 4.0, 0.0, 1.0));
    fragColor = vec4(c, 1.0);
}
)";

const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

glm::vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

// Serves as the key for deformed meshes, so two renderers sharing one mesh keep separate baked
// copies.
uint64_t KeyOf(const Object* o) {
    return (static_cast<uint64_t>(o->slot()) << 32) | o->generation();
}

// A substring test for two spellings; a name containing only UNLIT would count as lit.
bool Unlit(const Material& m) {
    return m.shader.find("Unlit") != std::string::npos ||
           m.shader.find("unlit") != std::string::npos;
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    if (_instanceVbo) glDeleteBuffers(1, &_instanceVbo);
    if (_emptyVao) glDeleteVertexArrays(1, &_emptyVao);
    if (_lineVao) glDeleteVertexArrays(1, &_lineVao);
    if (_lineVbo) glDeleteBuffers(1, &_lineVbo);
}

void SceneRenderer::Init() {
    _lit.Build("lit", kLitVertex, kLitFragment);
    _sky.Build("sky", kSkyVertex, kSkyFragment);
    _lines.Build("debug lines", kLineVertex, kLineFragment);
    glGenBuffers(1, &_instanceVbo);
    // The core profile needs a vertex array bound even for a draw without attributes, such as the
    // sky.
    glGenVertexArrays(1, &_emptyVao);
    glGenVertexArrays(1, &_lineVao);
    glGenBuffers(1, &_lineVbo);
    glBindVertexArray(_lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, _lineVbo);
    glEnableVertexAttribArray(0);
    // Line vertices are 7 floats, position then RGBA: a stride of 28 bytes with the colour at byte
    // 12. DrawLines fills the buffer in the same layout.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
}

// Walks depth-first; an inactive or destroy-marked object ends the walk for its whole subtree. The
// first cast that matches decides a component's list, so the order of the tests matters for a type
// that fits more than one.
void SceneRenderer::Visit(GameObject* go) {
    if (go->IsDestroyMarked() || !go->activeInHierarchy()) return;
    for (Component* c : go->components()) {
        if (!c->enabled() || c->IsDestroyMarked()) continue;
        if (auto* r = dynamic_cast<Renderer*>(c)) {
            _renderers.push_back(r);
        } else if (auto* p = dynamic_cast<ParticleSystem*>(c)) {
            _particles.push_back(p);
        } else if (auto* tr = dynamic_cast<TrailRenderer*>(c)) {
            _trails.push_back(tr);
        } else if (auto* l = dynamic_cast<TextLabel*>(c)) {
            _labels.push_back(l);
        } else if (auto* cam = dynamic_cast<Camera*>(c)) {
            _cameras.push_back(cam);
        } else if (dynamic_cast<Light*>(c)) {
            _anyLight = true;
        } else if (auto* cv = dynamic_cast<Canvas*>(c)) {
            if (cv->renderMode == Canvas::RenderMode::WorldSpace && cv->isRootCanvas()) {
                _worldCanvases.push_back(cv);
            }
        }
    }
    for (Transform* child : go->transform()->children()) Visit(child->gameObject());
}

void SceneRenderer::Collect(World& world) {
    _cameras.clear();
    _renderers.clear();
    _particles.clear();
    _labels.clear();
    _trails.clear();
    _worldCanvases.clear();
    _anyLight = false;
    for (GameObject* root : world.activeScene().roots()) Visit(root);
    // Lower depth comes first; the stable sort keeps scene order for cameras with equal depth.
    std::stable_sort(_cameras.begin(), _cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

// Needs _lit to be the current program, since glUniform calls act on the program in use; bindLit
// in DrawItems sees to that. Without a directional light the sun colour is black and only ambient
// remains.
void SceneRenderer::SetLighting() {
    Light* sun = Light::MainDirectional();
    Color ambient = Light::AmbientTotal();
    glm::vec3 dir{0, -1, 0}, sunColor{0};
    if (sun) {
        dir = glm::normalize(sun->direction());
        sunColor = Rgb(sun->color) * sun->intensity;
    }
    glm::vec3 amb = Rgb(ambient);
    // With no enabled light in the scene, full ambient shows objects in their own colour.
    if (!_anyLight) amb = glm::vec3(1);
    _lit.Set("uLightDir", dir);
    _lit.Set("uLightColor", sunColor);
    _lit.Set("uAmbient", amb);
    int fogMode = 0;
    if (RenderSettings::fog()) {
        switch (RenderSettings::fogMode()) {
            case RenderSettings::FogMode::Linear:
                fogMode = 1;
                break;
            case RenderSettings::FogMode::Exponential:
                fogMode = 2;
                break;
            case RenderSettings::FogMode::ExponentialSquared:
                fogMode = 3;
                break;
        }
    }
    _lit.Set("uFogMode", fogMode);
    _lit.Set("uFogColor", Rgb(RenderSettings::fogColor()));
    _lit.Set("uFogParams",
             glm::vec3(RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance(),
                       RenderSettings::fogDensity()));
}

// Turns one renderer into an item per submesh, in the opaque or the transparent list. Needs _res,
// _eye and _planes, which Draw sets first. Missing or empty meshes, and those outside the view,
// add nothing.
void SceneRenderer::AddRenderer(Renderer& r) {
    Mesh* mesh = r.mesh.get();
    if (!mesh) return;
    const GlMesh* gm = nullptr;
    try {
        auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(&r);
        bool deformed = false;
        if (skinned && mesh->blendShapeCount() > 0) {
            // One non-zero weight is enough to need baking; with all weights at 0 the renderer
            // uses the shared mesh and can be instanced with others.
            for (float w : skinned->blendShapeWeights()) deformed = deformed || w != 0.f;
        }
        if (deformed) {
            skinned->BakeMesh(_deformPositions, _deformNormals);
            gm = &_res->meshes.GetDeformed(KeyOf(&r), *mesh, skinned->weightsVersion(),
                                           _deformPositions, _deformNormals);
        } else {
            gm = &_res->meshes.Get(*mesh);
        }
    } catch (const std::exception&) {
        return;  // a mesh that fails to build was logged by its loader; draw the rest
    }
    if (gm->vertexCount == 0) return;

    const glm::mat4 model = r.transform()->localToWorldMatrix();
    // Cull by the bounding sphere of the rest pose.
    const glm::vec3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
    const glm::vec3 centre = glm::vec3(model * glm::vec4((lo + hi) * 0.5f, 1));
    // The longest axis gives the scale, so the sphere still encloses a mesh scaled unevenly.
    const float scale =
        std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                  glm::length(glm::vec3(model[2]))});
    // Half the box diagonal, scaled, plus a quarter of slack for shapes that reach outside the
    // rest pose. A 2x2x2 box at scale 2 gives 1.732 * 2 * 1.25 + 0.01, about 4.34.
    const float radius = glm::length(hi - lo) * 0.5f * scale * 1.25f + 0.01f;
    for (const glm::vec4& p : _planes) {
        // The planes are normalised and point inwards, so this is a signed distance: the mesh is
        // skipped only when its whole sphere lies behind one plane.
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) {
            ++_stats.culled;
            return;
        }
    }
    const float distance = glm::length(centre - _eye);
    const auto& mats = r.sharedMaterials();
    for (uint32_t i = 0; i < gm->subMeshes.size(); ++i) {
        if (gm->subMeshes[i].count == 0) continue;
        Material* m = i < mats.size() ? mats[i].get() : nullptr;
        // With fewer materials than submeshes the extra submeshes are not drawn: one material and
        // three submeshes draw submesh 0. An empty list or a null slot draws white instead.
        if (!m && i >= mats.size() && !mats.empty()) continue;
        Item item{};
        item.mesh = gm;
        item.subMesh = i;
        item.texture = _res->textures.Get(m ? m->mainTexture.get() : nullptr);
        item.instance.model = model;
        item.instance.color = m ? m->color().ToVec4() : glm::vec4(1);
        const Color e = m ? m->GetColor("_EmissionColor") : Color::Clear();
        item.instance.emission = glm::vec4(e.r, e.g, e.b, (m && Unlit(*m)) ? 1.f : 0.f);
        item.distance = distance;
        item.sortingOrder = r.sortingOrder;
        item.canvas = nullptr;
        if (m && m->renderMode == Material::RenderMode::Transparent) {
            _transparent.push_back(item);
        } else {
            _opaque.push_back(item);
        }
    }
}

// Needs RenderSettings::skybox() to be non-null, which Draw checks. Depth writes and culling are
// off for this draw and on again afterwards, as the transparent pass expects culling.
void SceneRenderer::DrawSky(const glm::mat4& viewProj) {
    Material* sky = RenderSettings::skybox();
    const glm::vec3 top =
        sky->HasProperty("_SkyTint") ? Rgb(sky->GetColor("_SkyTint")) : glm::vec3(0.5f);
    const glm::vec3 ground = sky->HasProperty("_GroundColor") ? Rgb(sky->GetColor("_GroundColor"))
                                                              : glm::vec3(0.37f, 0.35f, 0.34f);
    _sky.Use();
    _sky.Set("uInvViewProj", glm::inverse(viewProj));
    _sky.Set("uEye", _eye);
    _sky.Set("uSky", top);
    _sky.Set("uGround", ground);
    // The horizon is the top colour moved 45% towards white: 0.5 becomes 0.725.
    _sky.Set("uHorizon", glm::mix(top, glm::vec3(1), 0.45f));
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    // The triangle is counter-clockwise on screen, so with GL_CW as the front face it would be
    // culled.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    ++_stats.drawCalls;
}

// Draws the list in its given order. All instance data goes up in one upload, then each run of
// meshes becomes a draw reading its own part of the buffer, and canvases are drawn in their place
// between them.
void SceneRenderer::DrawItems(std::vector<Item>& items, bool instanced, GlResources& res,
                              UiRenderer& ui, const glm::mat4& viewProj) {
    if (items.empty()) return;
    _instances.clear();
    // Canvas items take a slot too, so that item i and instance i stay matched.
    for (const Item& it : items) _instances.push_back(it.instance);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    const size_t bytes = _instances.size() * sizeof(GlInstance);
    if (bytes > _instanceCapacity) _instanceCapacity = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _instances.data());

    bool litBound = false;
    int lastTextured = -1;
    // Binds the lit program and its per-camera uniforms when first needed, and again after a
    // canvas has drawn. lastTextured returns to -1 so that uTextured is sent again.
    auto bindLit = [&] {
        if (litBound) return;
        lastTextured = -1;
        _lit.Use();
        _lit.Set("uViewProj", viewProj);
        _lit.Set("uEye", _eye);
        _lit.Set("uTex", 0);
        SetLighting();
        litBound = true;
    };
    glActiveTexture(GL_TEXTURE0);
    size_t i = 0;
    while (i < items.size()) {
        const Item& first = items[i];
        if (first.canvas) {
            ui.DrawCanvas(*first.canvas, viewProj, res);
            litBound = false;
            ++i;
            continue;
        }
        size_t j = i + 1;
        // After the sort in Draw, equal mesh, submesh and texture sit side by side: 100 such items
        // become one draw of 100 instances. Without instancing j stays at i + 1.
        if (instanced) {
            while (j < items.size() && !items[j].canvas && items[j].mesh == first.mesh &&
                   items[j].subMesh == first.subMesh && items[j].texture == first.texture) {
                ++j;
            }
        }
        bindLit();
        glBindVertexArray(first.mesh->vao);
        GlMeshCache::BindInstances(_instanceVbo, i);
        glBindTexture(GL_TEXTURE_2D, first.texture);
        // The shared white texture marks an untextured item; the uniform is sent only when this
        // flips.
        const bool textured = first.texture != res.textures.white();
        if (static_cast<int>(textured) != lastTextured) {
            _lit.Set("uTextured", textured ? 1 : 0);
            lastTextured = textured;
        }
        const GlMesh::Range& range = first.mesh->subMeshes[first.subMesh];
        glDrawElementsInstanced(
            GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<size_t>(range.start) * sizeof(uint32_t)),
            static_cast<GLsizei>(j - i));
        ++_stats.drawCalls;
        _stats.triangles += static_cast<long>(range.count / 3) * static_cast<long>(j - i);
        i = j;
    }
    glBindVertexArray(0);
}

// Each particle is a quad spanned by the camera's right and up axes, so it faces the view. Size is
// the full edge length: size 2 reaches 1 unit each way from the centre.
void SceneRenderer::DrawParticles(Camera& camera, const glm::mat4& viewProj, GlResources& res) {
    if (_particles.empty()) return;
    const glm::vec3 right = camera.transform()->right();
    const glm::vec3 up = camera.transform()->up();
    res.batch.Begin(viewProj);
    for (ParticleSystem* ps : _particles) {
        const auto& list = ps->particles();
        for (int i = 0; i < static_cast<int>(list.size()); ++i) {
            const auto& p = list[static_cast<size_t>(i)];
            const glm::vec3 c = ps->ParticleWorldPosition(i);
            const glm::vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
            res.batch.AddQuad(res.softDot, c - r - u, c - r + u, c + r + u, c + r - u, {0, 0, 1, 1},
                              p.color.ToVec4());
        }
    }
    res.batch.End();
}

void SceneRenderer::DrawTrails(const glm::mat4& viewProj, GlResources& res) {
    if (_trails.empty()) return;
    res.batch.Begin(viewProj);
    for (TrailRenderer* trail : _trails) {
        const auto& pts = trail->points();
        if (pts.empty()) continue;
        Material* mat = trail->material.get();
        const GLuint tex = res.textures.Get(mat ? mat->mainTexture.get() : nullptr);
        const Color tint = mat ? mat->color() : Color::White();
        // Oldest first, then the head at the node itself.
        struct P {
            glm::vec3 p;
            float age;
        };
        std::vector<P> ribbon;
        ribbon.reserve(pts.size() + 1);
        for (const auto& pt : pts) ribbon.push_back({pt.position, pt.age});
        const glm::vec3 head = trail->transform()->position();
        // The head is left out when it sits on the last point, as a zero-length segment has no
        // direction. A single recorded point with the head on it then leaves one point, and
        // nothing is drawn.
        if (glm::length(head - ribbon.back().p) > 1e-4f) ribbon.push_back({head, 0});
        if (ribbon.size() < 2) continue;
        const float life = std::max(trail->time, 1e-4f);
        // Works out both ribbon edges at point i. The direction runs between the neighbours on
        // either side, or starts from the point itself at the ends. Crossing it with the line to
        // the eye gives the sideways vector; fixed axes step in when points coincide or the eye
        // looks straight along the ribbon.
        auto edge = [&](size_t i, glm::vec3& left, glm::vec3& right, glm::vec4& color) {
            const glm::vec3 prev = ribbon[i > 0 ? i - 1 : i].p,
                            next = ribbon[i + 1 < ribbon.size() ? i + 1 : i].p;
            glm::vec3 along = next - prev;
            if (glm::length(along) < 1e-6f) along = glm::vec3(0, 0, 1);
            glm::vec3 side = glm::cross(along, _eye - ribbon[i].p);
            side = glm::length(side) > 1e-6f ? glm::normalize(side) : glm::vec3(1, 0, 0);
            const float half = trail->WidthAt(ribbon[i].age) * 0.5f;
            left = ribbon[i].p - side * half;
            right = ribbon[i].p + side * half;
            color = (Color::Lerp(trail->startColor, trail->endColor, ribbon[i].age / life) * tint)
                        .ToVec4();
        };
        glm::vec3 l0, r0, l1, r1;
        glm::vec4 c0, c1;
        edge(0, l0, r0, c0);
        for (size_t i = 1; i < ribbon.size(); ++i) {
            edge(i, l1, r1, c1);
            // With 5 points u goes 0, 0.25, 0.5, 0.75, 1 along the ribbon, ending at its last
            // point.
            const float u0 = static_cast<float>(i - 1) / static_cast<float>(ribbon.size() - 1);
            const float u1 = static_cast<float>(i) / static_cast<float>(ribbon.size() - 1);
            using V = QuadBatch::Vertex;
            res.batch.AddTriangle(tex, V{l0, {u0, 1}, c0}, V{r0, {u0, 0}, c0}, V{r1, {u1, 0}, c1});
            res.batch.AddTriangle(tex, V{l0, {u0, 1}, c0}, V{r1, {u1, 0}, c1}, V{l1, {u1, 1}, c1});
            l0 = l1;
            r0 = r1;
            c0 = c1;
        }
    }
    res.batch.End();
}

// Labels are laid out in their own xy plane and placed by the transform, so they do not turn
// towards the camera. The font is opened at 64 pixels whatever the label's size; fontSize() goes
// to the layout separately.
void SceneRenderer::DrawLabels(const glm::mat4& viewProj, GlResources& res) {
    if (_labels.empty()) return;
    res.batch.Begin(viewProj);
    for (TextLabel* label : _labels) {
        if (label->text().empty() || label->alpha() <= 0) continue;
        GlyphAtlas::Font* font = nullptr;
        try {
            font = &res.atlas.GetFont(GlyphAtlas::FontFile(label->font.get(), label->bold), 64);
        } catch (const std::exception&) {
            // GetFont has logged the face that cannot be opened; the other labels still draw.
            continue;
        }
        _textItems.assign(1,
                          TextLayout::Item{TextLayout::Item::Kind::Text, &label->text(), nullptr});
        TextLayout::Box box;
        box.wrap = false;
        switch (label->alignment()) {
            case TextLabel::Alignment::Left:
                box.alignX = 0;
                break;
            case TextLabel::Alignment::Center:
                box.alignX = 0.5f;
                break;
            case TextLabel::Alignment::Right:
                box.alignX = 1;
                break;
        }
        switch (label->verticalAlignment()) {
            case TextLabel::VerticalAlignment::Top:
                box.alignY = 1;
                break;
            case TextLabel::VerticalAlignment::Middle:
                box.alignY = 0.5f;
                break;
            case TextLabel::VerticalAlignment::Bottom:
                box.alignY = 0;
                break;
        }
        _quads.clear();
        TextLayout::Layout(res.atlas, *font, label->fontSize(), _textItems, box, _quads);
        const glm::mat4& m = label->transform()->localToWorldMatrix();
        // Fetched after Layout, so glyphs rendered for this label are uploaded before the quads
        // sample them.
        const GLuint tex = res.atlas.texture();
        const glm::vec4 color = label->color().ToVec4();
        for (const auto& q : _quads) {
            auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0, 1)); };
            res.batch.AddQuad(tex, at(q.min.x, q.min.y), at(q.min.x, q.max.y), at(q.max.x, q.max.y),
                              at(q.max.x, q.min.y), q.uv, color);
        }
    }
    res.batch.End();
}

// Each line gives two vertices: 10 lines make 20 vertices and 140 floats.
void SceneRenderer::DrawLines(const glm::mat4& viewProj) {
    const auto& lines = DebugLines::lines();
    if (lines.empty()) return;
    _lineData.clear();
    for (const auto& l : lines) {
        for (const glm::vec3& p : {l.from, l.to}) {
            _lineData.insert(_lineData.end(),
                             {p.x, p.y, p.z, l.color.r, l.color.g, l.color.b, l.color.a});
        }
    }
    _lines.Use();
    _lines.Set("uViewProj", viewProj);
    glBindVertexArray(_lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, _lineVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_lineData.size() * sizeof(float)),
                 _lineData.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() * 2));
    glBindVertexArray(0);
    ++_stats.drawCalls;
}

// The viewport is x, y, width, height; an empty one draws nothing and leaves the stats at zero.
// Collect must have run first, since the component lists are read here but not filled.
void SceneRenderer::Draw(Camera& camera, const glm::ivec4& viewport, GlResources& res,
                         UiRenderer& ui, bool debugLines) {
    _res = &res;
    _stats = {};
    const int vx = viewport.x, vy = viewport.y, vw = viewport.z, vh = viewport.w;
    if (vw <= 0 || vh <= 0) return;
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport but obeys the scissor, so without it the rest of the target
    // would be wiped too.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);

    const glm::mat4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    _eye = camera.transform()->position();
    // Frustum planes (Gribb-Hartmann) for culling.
    const glm::mat4 t = glm::transpose(viewProj);
    // After the transpose t[0] to t[3] are the rows of viewProj. A clip-space point is inside when
    // -w <= x <= w, which gives row 3 plus and minus row 0, and likewise for y and z.
    _planes[0] = t[3] + t[0];
    _planes[1] = t[3] - t[0];
    _planes[2] = t[3] + t[1];
    _planes[3] = t[3] - t[1];
    _planes[4] = t[3] + t[2];
    _planes[5] = t[3] - t[2];
    // Dividing by the normal's length makes the plane test yield world units, comparable with the
    // sphere radius.
    for (glm::vec4& p : _planes) p /= glm::length(glm::vec3(p));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Clearing depth obeys the depth mask, so writes must be on first.
    glDepthMask(GL_TRUE);
    const bool sky = camera.clearMode == Camera::ClearMode::Skybox && RenderSettings::skybox();
    if (!sky) {
        const Color bg = camera.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // Colour needs no clear here: the sky fills the pixels the opaque pass leaves.
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    _opaque.clear();
    _transparent.clear();
    for (Renderer* r : _renderers) AddRenderer(*r);
    for (Canvas* c : _worldCanvases) {
        Item item{};
        item.canvas = c;
        item.sortingOrder = c->EffectiveSortingOrder();
        item.distance = glm::length(c->transform()->position() - _eye);
        _transparent.push_back(item);
    }
    _stats.opaqueItems = static_cast<int>(_opaque.size());
    _stats.transparentItems = static_cast<int>(_transparent.size());

    // Mesh, submesh and texture come before distance because DrawItems merges only neighbouring
    // items.
    std::sort(_opaque.begin(), _opaque.end(), [](const Item& a, const Item& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
        if (a.texture != b.texture) return a.texture < b.texture;
        return a.distance < b.distance;  // near first: hidden fragments fail the depth test early
    });
    // A higher sortingOrder draws later, over the rest; within one order the farthest goes first,
    // so nearer surfaces blend over it.
    std::stable_sort(_transparent.begin(), _transparent.end(), [](const Item& a, const Item& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.distance > b.distance;
    });

    // Front faces are clockwise on screen in our left-handed view.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    DrawItems(_opaque, true, res, ui, viewProj);
    // The sky fills only what the opaque pass left uncovered (the depth test rejects the rest
    // before shading).
    if (sky) DrawSky(viewProj);

    glEnable(GL_BLEND);
    // Alpha uses GL_ONE so an opaque target stays opaque: source 0.5 over 1 gives 0.5 + 0.5 = 1,
    // where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces test depth but do not write it, so they do not hide what is drawn after
    // them.
    glDepthMask(GL_FALSE);
    DrawItems(_transparent, false, res, ui, viewProj);
    // Ribbons and labels can be seen from behind, so both sides are drawn from here on.
    glDisable(GL_CULL_FACE);
    DrawTrails(viewProj, res);
    DrawParticles(camera, viewProj, res);
    DrawLabels(viewProj, res);
    glDepthMask(GL_TRUE);
    if (debugLines) {
        glDisable(GL_DEPTH_TEST);
        DrawLines(viewProj);
        glEnable(GL_DEPTH_TEST);
    }
    glDisable(GL_SCISSOR_TEST);
    // The shared batch counts its own draws; they are added to this camera's total and reset so
    // the next camera does not count them again.
    _stats.drawCalls += res.batch.drawCalls();
    res.batch.ResetStats();
}

}  // namespace engine
