#pragma once
// Draws canvases: overlay canvases over the screen in pixels, in their sort order, and
// world-space canvases inside the scene (the scene renderer calls DrawCanvas in its transparent
// pass). Inside a canvas, graphics draw in hierarchy order, parents before children, so later
// siblings cover earlier ones. Nested canvases that sort on their own are drawn in their own
// turn, not inside their parent's.
//
// Images: simple, sliced (nine-slice by the sprite's borders), tiled, filled (horizontal,
// vertical and radial fills), with the sprite's texture rect, the graphic's draw colour (colour ×
// transition tint × canvas-group alpha). Texts: glyphs from the atlas, wrapped in the rect,
// nine-way aligned, with inline sprites. UI particles: their sprite (or a soft dot) per particle,
// in the emitter's local space.
#include <glm/glm.hpp>
#include <vector>

#include "engine/gl/TextLayout.h"

namespace engine {

class Canvas;
class GameObject;
class Image;
class Text;
class UiParticleEmitter;
struct GlResources;

class UiRenderer {
public:
    void DrawOverlays(int fbWidth, int fbHeight, GlResources& res);
    void DrawCanvas(const Canvas& canvas, const glm::mat4& viewProj, GlResources& res);
    int graphicsDrawn() const { return _graphicsDrawn; }

private:
    void Visit(GameObject* go, const Canvas& canvas, bool isRoot, GlResources& res);
    void DrawImage(Image& image, GlResources& res);
    void DrawText(Text& text, bool overlay, GlResources& res);
    void DrawParticles(UiParticleEmitter& emitter, GlResources& res);

    std::vector<TextLayout::Item> _items;
    std::vector<TextLayout::Quad> _quads;
    int _graphicsDrawn = 0;
};

}  // namespace engine
