/*
 * Turns each canvas's object tree into textured triangles in one shared batch. DrawOverlays sets
 * the GL state and a pixel projection, then passes each overlay canvas to DrawCanvas, which brings
 * the layout up to date, opens res.batch, walks the tree with Visit and closes the batch. The
 * image, text and particle methods only append to that open batch, so they must run between its
 * Begin and End. Vertices are built in the element's local space and moved to world space by its
 * transform; the batch holds the view-projection.
 */
#include "engine/gl/UiRenderer.h"

#include "engine/gl/GlApi.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gl/GlResources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiParticleEmitter.h"

namespace engine {
namespace {

struct Corner {
    glm::vec2 p;
    glm::vec2 uv;  // v from the top of the texture
};

// The point where a ray from `c` at `angle` (radians, 0 = +x, counter-clockwise) leaves the rect.
glm::vec2 RectExit(const Rect& r, glm::vec2 c, float angle) {
    const glm::vec2 d{std::cos(angle), std::sin(angle)};
    float t = 1e30f;
    // Takes the nearest side the ray heads towards. From (5, 5) in a 10 x 10 rect at the origin,
    // angle 0 gives t = 5 and the exit (10, 5). The 1e-6 threshold matters for rays along an edge:
    // the float cosine of a right angle is a tiny non-zero number, and from a corner it would give
    // t = 0 and collapse the triangle.
    if (d.x > 1e-6f) t = std::min(t, (r.x + r.width - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.x - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.y + r.height - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.y - c.y) / d.y);
    if (t > 1e29f) t = 0;
    return c + d * std::max(t, 0.f);
}

}  // namespace

void UiRenderer::DrawOverlays(int fbWidth, int fbHeight, GlResources& res) {
    // The count restarts here and not in DrawCanvas, so canvases drawn directly through DrawCanvas
    // add to the running figure.
    _graphicsDrawn = 0;
    glViewport(0, 0, fbWidth, fbHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: half-transparent over opaque gives 0.5 +
    // 1 * 0.5 = 1, where the colour factors would give 0.75 and leave the target partly
    // see-through.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // One unit is one pixel, with the origin at the bottom-left and y up.
    const glm::mat4 ortho = glm::ortho(0.f, static_cast<float>(fbWidth), 0.f,
                                       static_cast<float>(fbHeight), -1000.f, 1000.f);
    for (Canvas* c : Canvas::SortedCanvases()) {
        // The render mode is read from the root canvas, so a nested canvas follows its root
        // whatever its own mode field says.
        if (!c->rootCanvas() ||
            c->rootCanvas()->renderMode != Canvas::RenderMode::ScreenSpaceOverlay)
            continue;
        DrawCanvas(*c, ortho, res);
    }
    glEnable(GL_DEPTH_TEST);
}

void UiRenderer::DrawCanvas(const Canvas& canvas, const glm::mat4& viewProj, GlResources& res) {
    // Layout comes first because Visit reads the rects and matrices it settles. The cast is there
    // because laying out changes a canvas that callers pass as const.
    const_cast<Canvas&>(canvas).UpdateLayout();
    res.batch.Begin(viewProj);
    Visit(canvas.gameObject(), canvas, true, res);
    res.batch.End();
}

void UiRenderer::Visit(GameObject* go, const Canvas& canvas, bool isRoot, GlResources& res) {
    // Returning here drops the whole subtree, not just this object.
    if (go->IsDestroyMarked() || !go->activeInHierarchy()) return;
    // The starting object is exempt: a canvas with overrideSorting, drawn in its own turn, would
    // otherwise return here and draw nothing.
    if (!isRoot) {
        // A nested canvas that sorts on its own is drawn in its own turn.
        if (Canvas* nested = go->GetComponent<Canvas>();
            nested && nested->isActiveAndEnabled() && nested->overrideSorting) {
            return;
        }
    }
    const bool overlay = canvas.rootCanvas() &&
                         canvas.rootCanvas()->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
    for (Component* c : go->components()) {
        if (!c->enabled() || c->IsDestroyMarked()) continue;
        // Components on one object draw in component order, and its children follow, so they land
        // on top.
        if (auto* img = dynamic_cast<Image*>(c)) {
            DrawImage(*img, res);
        } else if (auto* txt = dynamic_cast<Text*>(c)) {
            DrawText(*txt, overlay, res);
        } else if (auto* fx = dynamic_cast<UiParticleEmitter*>(c)) {
            DrawParticles(*fx, res);
        }
    }
    for (Transform* child : go->transform()->children())
        Visit(child->gameObject(), canvas, false, res);
}

void UiRenderer::DrawImage(Image& image, GlResources& res) {
    RectTransform* rt = image.rectTransform();
    if (!rt) return;
    const Color color = image.DrawColor();
    if (color.a <= 0.f) return;
    // A copy, because the aspect fit below changes it while the transform's own rect must stay as
    // it is.
    Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return;
    const glm::mat4& m = image.transform()->localToWorldMatrix();
    Sprite* sprite = image.activeSprite();
    const GLuint tex = res.textures.Get(sprite ? sprite->texture.get() : nullptr);
    const glm::vec4 uv = sprite ? sprite->uv() : glm::vec4(0, 0, 1, 1);
    const glm::vec4 col = color.ToVec4();
    auto at = [&](glm::vec2 p) { return glm::vec3(m * glm::vec4(p, 0, 1)); };
    // Corners go lower-left, upper-left, upper-right, lower-right. q holds left u, top v, right u,
    // bottom v, since v runs down from the top of the texture.
    auto quad = [&](glm::vec2 lo, glm::vec2 hi, glm::vec4 q) {
        res.batch.AddQuad(tex, at(lo), at({lo.x, hi.y}), at(hi), at({hi.x, lo.y}), q, col);
    };
    // uv of a local point inside `area` mapped over `q`.
    auto uvAt = [](const Rect& area, const glm::vec4& q, glm::vec2 p) {
        const float fx = area.width > 0 ? (p.x - area.x) / area.width : 0;
        const float fy = area.height > 0 ? (p.y - area.y) / area.height : 0;
        // v is flipped against y: with q = (0, 0, 1, 1), a point a quarter of the way up gets v =
        // 1 - 0.25 = 0.75.
        return glm::vec2(q.x + (q.z - q.x) * fx, q.w + (q.y - q.w) * fy);
    };
    ++_graphicsDrawn;

    // Shrinks the longer side to the sprite's ratio and keeps the pivot point in place. A square
    // sprite in a 200 x 100 rect with pivot 0.5 gets w = 100, and x moves right by (200 - 100) *
    // 0.5 = 50.
    if (image.preserveAspect && sprite &&
        (image.type == Image::Type::Simple || image.type == Image::Type::Filled)) {
        const glm::vec2 s = sprite->size();
        if (s.x > 0 && s.y > 0) {
            const float want = s.x / s.y, have = r.width / r.height;
            const glm::vec2 piv = rt->pivot();
            if (have > want) {
                const float w = r.height * want;
                r.x += (r.width - w) * piv.x;
                r.width = w;
            } else {
                const float h = r.width / want;
                r.y += (r.height - h) * piv.y;
                r.height = h;
            }
        }
    }

    switch (image.type) {
        case Image::Type::Simple:
            quad(r.min(), r.max(), uv);
            return;
        case Image::Type::Sliced: {
            const glm::vec4 b = sprite ? sprite->border : glm::vec4(0);  // left, bottom, right, top
            if (!sprite || b == glm::vec4(0)) {
                quad(r.min(), r.max(), uv);
                return;
            }
            const glm::vec2 ss = sprite->size();
            // Borders shrink together when the rect is smaller than they are.
            const float kx = std::min(1.f, r.width / std::max(b.x + b.z, 1e-4f));
            // With bottom and top borders of 20 each and a height of 30, ky is 0.75: both borders
            // become 15 high and the middle row has no height left.
            const float ky = std::min(1.f, r.height / std::max(b.y + b.w, 1e-4f));
            const float xs[4] = {r.x, r.x + b.x * kx, r.x + r.width - b.z * kx, r.x + r.width};
            const float ys[4] = {r.y, r.y + b.y * ky, r.y + r.height - b.w * ky, r.y + r.height};
            const float du = (uv.z - uv.x) / std::max(ss.x, 1e-4f),
                        dv = (uv.w - uv.y) / std::max(ss.y, 1e-4f);
            // Texture cuts use the unshrunk borders, so a squeezed border shows its whole artwork
            // scaled down, not cropped. A 64-pixel sprite with uv 0 to 1 and side borders of 16 is
            // cut at 0, 0.25, 0.75 and 1.
            const float us[4] = {uv.x, uv.x + b.x * du, uv.z - b.z * du, uv.z};
            const float vs[4] = {uv.w, uv.w - b.y * dv, uv.y + b.w * dv, uv.y};  // bottom to top
            for (int yi = 0; yi < 3; ++yi) {
                for (int xi = 0; xi < 3; ++xi) {
                    // Leaves out empty cells, such as a side without a border or a centre squeezed
                    // to nothing.
                    if (xs[xi + 1] <= xs[xi] || ys[yi + 1] <= ys[yi]) continue;
                    quad({xs[xi], ys[yi]}, {xs[xi + 1], ys[yi + 1]},
                         {us[xi], vs[yi + 1], us[xi + 1], vs[yi]});
                }
            }
            return;
        }
        case Image::Type::Tiled: {
            const glm::vec2 ts = sprite ? sprite->size() : glm::vec2(0);
            // Falls back to one stretched quad without a sprite, for tiles under one pixel, or
            // when the area would take more than 4096 tiles, which bounds the batch. A 1024 x 1024
            // rect still tiles at 16 pixels (64 * 64 = 4096) but not at 8.
            if (ts.x < 1 || ts.y < 1 || (r.width / ts.x) * (r.height / ts.y) > 4096) {
                quad(r.min(), r.max(), uv);
                return;
            }
            // Tiles start at the bottom-left. The small slack stops rounding in the running sum
            // from adding a sliver at the far edge.
            for (float y = r.y; y < r.y + r.height - 1e-3f; y += ts.y) {
                for (float x = r.x; x < r.x + r.width - 1e-3f; x += ts.x) {
                    const float w = std::min(ts.x, r.x + r.width - x),
                                h = std::min(ts.y, r.y + r.height - y);
                    // Tiles at the right and top edges are cropped, not squashed: 40-pixel tiles
                    // across 100 pixels are 40, 40 and 20 wide, and the last shows the left half
                    // of the sprite.
                    const glm::vec4 q{uv.x, uv.w + (uv.y - uv.w) * (h / ts.y),
                                      uv.x + (uv.z - uv.x) * (w / ts.x), uv.w};
                    quad({x, y}, {x + w, y + h}, q);
                }
            }
            return;
        }
        case Image::Type::Filled:
            break;
    }

    const float fill = image.fillAmount();
    if (fill <= 0) return;
    if (image.fillMethod == Image::FillMethod::Horizontal ||
        image.fillMethod == Image::FillMethod::Vertical) {
        glm::vec4 fuv = uv;
        Rect fr = image.FilledRect(&fuv);
        if (image.preserveAspect) {
            // FilledRect works on the full rect: map its share onto the aspect-fitted one.
            const Rect full = rt->rect();
            // Turns the filled part into fractions of the full rect and applies them to the fitted
            // one. If 0 to 100 of a 200-wide rect is filled, the fractions are 0 and 0.5, and a
            // fitted rect at x = 50, width 100, is filled from 50 to 100.
            const float fx0 = (fr.x - full.x) / full.width,
                        fx1 = (fr.x + fr.width - full.x) / full.width;
            const float fy0 = (fr.y - full.y) / full.height,
                        fy1 = (fr.y + fr.height - full.y) / full.height;
            fr = {r.x + fx0 * r.width, r.y + fy0 * r.height, (fx1 - fx0) * r.width,
                  (fy1 - fy0) * r.height};
        }
        if (fr.width > 0 && fr.height > 0) quad(fr.min(), fr.max(), fuv);
        return;
    }

    // Radial fills: a fan around the centre (a corner, an edge's midpoint or the middle).
    constexpr float kPi = 3.14159265358979f;
    glm::vec2 centre = r.center();
    float start = 0, sweep = 2 * kPi;
    // Wraps any integer into 0 to 3, negatives too (-1 becomes 3), so the tables below are never
    // read out of range.
    const int origin = ((image.fillOrigin % 4) + 4) % 4;
    if (image.fillMethod == Image::FillMethod::Radial90) {
        sweep = kPi / 2;
        // Origins run clockwise from the lower-left corner. Origin 0 starts at kPi / 2, straight
        // up the left edge, and sweeps down to angle 0 along the bottom edge.
        const glm::vec2 corners[4] = {
            r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
        centre = corners[origin];
        // Clockwise from the corner: start on the edge that the clockwise sweep leaves.
        const float startsCw[4] = {kPi / 2, 0, -kPi / 2, kPi};
        start = startsCw[origin];
    } else if (image.fillMethod == Image::FillMethod::Radial180) {
        sweep = kPi;
        // Origins are bottom, left, top, right. From the bottom midpoint the clockwise sweep
        // starts pointing left, passes up and ends pointing right.
        const glm::vec2 mids[4] = {{r.center().x, r.y},
                                   {r.x, r.center().y},
                                   {r.center().x, r.y + r.height},
                                   {r.x + r.width, r.center().y}};
        centre = mids[origin];
        const float startsCw[4] = {kPi, kPi / 2, 0, -kPi / 2};
        start = startsCw[origin];
    } else {
        // Radial360: origin 0 bottom, 1 left, 2 top, 3 right.
        const float startsCw[4] = {-kPi / 2, kPi, kPi / 2, 0};
        start = startsCw[origin];
    }
    // Clockwise sweeps turn the angle down from the start edge; counter-clockwise ones turn it
    // up, from the far edge of a quarter or half fill (and from the same origin of a full one).
    float dir = -1;
    if (!image.fillClockwise) {
        dir = 1;
        // For the lower-left quarter the start moves from kPi / 2 to 0, and the angle then grows
        // back towards kPi / 2.
        if (image.fillMethod != Image::FillMethod::Radial360) start -= sweep;
    }
    const float total = sweep * fill;
    // About 48 steps to a full turn, and at least 2 for tiny fills. A Radial360 image at half fill
    // gets 24 + 1 = 25.
    const int steps = std::max(2, static_cast<int>(std::ceil(48 * total / (2 * kPi))) + 1);
    const glm::vec2 cuv = uvAt(r, uv, centre);
    // Texture coordinates come from the vertex position in the whole fitted rect, so the picture
    // stays still while the fill uncovers it.
    auto vtx = [&](glm::vec2 p) { return QuadBatch::Vertex{at(p), uvAt(r, uv, p), col}; };
    std::vector<float> angles;
    for (int i = 0; i <= steps; ++i)
        angles.push_back(start + dir * total * static_cast<float>(i) / steps);
    const QuadBatch::Vertex cv{at(centre), cuv, col};
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        const glm::vec2 a = RectExit(r, centre, angles[i]);
        const glm::vec2 b = RectExit(r, centre, angles[i + 1]);
        // A step that crosses a corner is split at that corner.
        const float mid = (angles[i] + angles[i + 1]) * 0.5f;
        // The exit point at the middle angle gives every step a third rim point, hence two
        // triangles.
        const glm::vec2 mp = RectExit(r, centre, mid);
        res.batch.AddTriangle(tex, cv, vtx(a), vtx(mp));
        res.batch.AddTriangle(tex, cv, vtx(mp), vtx(b));
    }
}

void UiRenderer::DrawParticles(UiParticleEmitter& emitter, GlResources& res) {
    const auto& list = emitter.particles();
    if (list.empty()) return;
    // Particles carry their own colours, so the canvas-group fade is fetched here and multiplied
    // into each one's alpha. They are not added to _graphicsDrawn.
    const float alpha = CanvasGroup::EffectiveAlpha(emitter.gameObject());
    if (alpha <= 0) return;
    Sprite* sprite = emitter.sprite.get();
    const GLuint tex = sprite ? res.textures.Get(sprite->texture.get()) : res.softDot;
    const glm::vec4 uv = sprite ? sprite->uv() : glm::vec4(0, 0, 1, 1);
    const glm::mat4& m = emitter.transform()->localToWorldMatrix();
    auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0, 1)); };
    for (const auto& p : list) {
        // The position is the centre of the quad and size its full side, both in local units that
        // the transform then scales.
        const float h = p.size * 0.5f;
        glm::vec4 col = p.color.ToVec4();
        col.a *= alpha;
        res.batch.AddQuad(tex, at(p.position.x - h, p.position.y - h),
                          at(p.position.x - h, p.position.y + h),
                          at(p.position.x + h, p.position.y + h),
                          at(p.position.x + h, p.position.y - h), uv, col);
    }
}

void UiRenderer::DrawText(Text& text, bool overlay, GlResources& res) {
    const Color color = text.DrawColor();
    if (color.a <= 0.f) return;
    // Layout fills the two member vectors, kept between calls as working storage; a false result
    // means nothing is drawn or counted.
    if (!TextLayout::LayoutLabel(res.atlas, text, overlay, _items, _quads)) return;
    const glm::mat4& m = text.transform()->localToWorldMatrix();
    const GLuint atlasTex = res.atlas.texture();
    const glm::vec4 col = color.ToVec4();
    // Inline sprites keep their own colours and take only the text's alpha, so they fade along
    // with the glyphs.
    const glm::vec4 spriteCol{1, 1, 1, color.a};
    auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0, 1)); };
    ++_graphicsDrawn;
    for (const auto& q : _quads) {
        const GLuint tex = q.sprite ? res.textures.Get(q.sprite->texture.get()) : atlasTex;
        res.batch.AddQuad(tex, at(q.min.x, q.min.y), at(q.min.x, q.max.y), at(q.max.x, q.max.y),
                          at(q.max.x, q.min.y), q.uv, q.sprite ? spriteCol : col);
    }
}

}  // namespace engine
