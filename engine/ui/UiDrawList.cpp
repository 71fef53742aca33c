/*
 * Flattens the canvases into one list of quads by walking each canvas's transform tree, parents
 * before children, so later items paint over earlier ones. Build starts one walk per sorted
 * canvas, and Walk passes a node's graphics and emitters to AddGraphic and AddParticles, which
 * append what is visible. One Context travels through the whole recursion and supplies the canvas
 * fields of the items.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCast.h"
#include "engine/ui/UiParticleEmitter.h"

namespace engine {

namespace {

struct Context {
    std::vector<UiDrawItem>& out;
    const Canvas* canvas;
    int order;
    bool world;
};

// Each corner is transformed separately, so rotation and scale carry over into the quad.
std::array<glm::vec3, 4> Corners(Transform* t, const Rect& r) {
    return {t->TransformPoint({r.x, r.y, 0}), t->TransformPoint({r.x, r.y + r.height, 0}),
            t->TransformPoint({r.x + r.width, r.y + r.height, 0}),
            t->TransformPoint({r.x + r.width, r.y, 0})};
}

void AddGraphic(Context& c, Graphic* g) {
    if (!g->isActiveAndEnabled() || g->IsDestroyMarked()) return;
    RectTransform* rt = g->rectTransform();
    if (!rt) return;
    UiDrawItem item;
    item.canvas = c.canvas;
    item.sortingOrder = c.order;
    item.worldSpace = c.world;
    item.color = g->DrawColor();
    if (item.color.a <= 0) return;
    if (auto* img = UiCast<Image>(g)) {
        // A filled image at zero would have no area, so it gets no item.
        if (img->type == Image::Type::Filled && img->fillAmount() <= 0) return;
        item.kind = UiDrawItem::Kind::Image;
        item.image = img;
        item.sprite = img->activeSprite();
        // This call also writes item.uv, so the texture coordinates match the rect it returns.
        const Rect r = img->FilledRect(&item.uv);
        item.corners = Corners(g->transform(), r);
    } else if (auto* text = UiCast<Text>(g)) {
        if (text->text().empty()) return;
        item.kind = UiDrawItem::Kind::Text;
        item.text = text;
        item.corners = Corners(g->transform(), rt->rect());
    } else {
        // Other kinds of graphic have nothing to draw and add no item.
        return;
    }
    c.out.push_back(item);
}

void AddParticles(Context& c, UiParticleEmitter* e) {
    if (!e->isActiveAndEnabled() || e->particles().empty()) return;
    Transform* t = e->transform();
    // The group alpha belongs to the emitter's node, so it is looked up once and multiplied into
    // each particle's own alpha.
    const float alpha = CanvasGroup::EffectiveAlpha(e->gameObject());
    const Sprite* sprite = e->sprite.get();
    const glm::vec4 uv = sprite ? sprite->uv() : glm::vec4(0, 0, 1, 1);
    for (const UiParticleEmitter::Particle& p : e->particles()) {
        UiDrawItem item;
        item.kind = UiDrawItem::Kind::Particle;
        item.canvas = c.canvas;
        item.sortingOrder = c.order;
        item.worldSpace = c.world;
        item.emitter = e;
        item.sprite = sprite;
        item.uv = uv;
        item.color = p.color;
        item.color.a *= alpha;
        if (item.color.a <= 0 || p.size <= 0) continue;
        // The size is the full edge length: a particle of size 24 at 10, 0 spans -2 to 22 across
        // and -12 to 12 up.
        const float h = p.size * 0.5f;
        item.corners = Corners(t, {p.position.x - h, p.position.y - h, p.size, p.size});
        c.out.push_back(item);
    }
}

void Walk(Context& c, Transform* t) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy() || go->IsDestroyMarked()) return;
    // The walk begins at the canvas's own node, so without the comparison with c.canvas a canvas
    // that overrides sorting would skip itself and draw nothing.
    if (Canvas* nested = UiGetComponent<Canvas>(go);
        nested && nested != c.canvas && nested->isActiveAndEnabled() && nested->overrideSorting)
        return;  // drawn in its own turn
    for (Component* comp : go->components()) {
        if (auto* g = UiCast<Graphic>(comp)) AddGraphic(c, g);
    }
    // A second pass keeps particles above this node's graphics whatever the component order; the
    // children, walked afterwards, cover both.
    for (Component* comp : go->components()) {
        if (auto* e = UiCast<UiParticleEmitter>(comp)) AddParticles(c, e);
    }
    for (Transform* child : t->children()) Walk(c, child);
}

}  // namespace

void UiDrawList::Build(std::vector<UiDrawItem>& out) {
    out.clear();
    for (Canvas* canvas : Canvas::SortedCanvases()) {
        Context c{out, canvas, canvas->EffectiveSortingOrder(),
                  canvas->rootCanvas()->renderMode == Canvas::RenderMode::WorldSpace};
        Walk(c, canvas->transform());
    }
}

}  // namespace engine
