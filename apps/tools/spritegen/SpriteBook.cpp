/*
 * Draws a fixed set of interface sprites in code and offers them as a table of file name, size,
 * description and draw function. A caller takes an entry from All or Find and passes it to Render,
 * which makes a canvas of the entry's size and runs its draw function on it. Those functions turn
 * distance formulas into masks, combine the masks, and paint them in layers, so the order of calls
 * decides what covers what. Many of them use absolute pixel positions that suit only the size
 * given in the table, so a size and its drawing have to change together.
 */
#include "apps/tools/spritegen/SpriteBook.h"

#include <cmath>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "apps/tools/spritegen/NeonStyle.h"
#include "apps/tools/spritegen/Sdf.h"
#include "apps/tools/spritegen/TextMask.h"

namespace tools {

// The lightning bolt, in a unit box (y down).
const std::vector<glm::vec2>& BoltUnit() {
    // The points span x 0.20 to 0.82 and y 0.03 to 0.97, so the bolt's middle is (0.51, 0.50), not
    // the middle of the box. Callers that centre a bolt subtract 0.51 and 0.5 times its size;
    // moving points here means revising those offsets.
    static const std::vector<glm::vec2> pts = {{0.58f, 0.03f}, {0.20f, 0.56f}, {0.46f, 0.56f},
                                               {0.34f, 0.97f}, {0.82f, 0.39f}, {0.56f, 0.39f},
                                               {0.74f, 0.03f}};
    return pts;
}

// origin is the top left corner of the scaled unit box, not of the bolt itself. With origin (0, 0)
// and size 100 the ink starts at x = 20 and y = 3, because Translated scales first and then adds
// the offset.
Mask BoltMask(const SpriteCanvas& c, glm::vec2 origin, float size) {
    const std::vector<glm::vec2> pts = Sdf::Translated(BoltUnit(), origin, size);
    return c.Shape([pts](glm::vec2 p) { return Sdf::Polygon(p, pts); });
}

namespace {

using P = NeonStyle::Palette;
using Look = NeonStyle::PanelLook;
using Pts = std::vector<glm::vec2>;
using glm::vec2;

constexpr float kPi = 3.14159265358979f;

// With y pointing down, a positive angle turns clockwise on screen: the upward offset (0, -1)
// turned by a quarter becomes (1, 0), which points right. BulletGroove relies on this direction to
// line up with the bullet.
Pts Rotated(Pts pts, vec2 pivot, float angle) {
    const float cs = std::cos(angle), sn = std::sin(angle);
    for (auto& p : pts) {
        const vec2 d = p - pivot;
        p = pivot + vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
    }
    return pts;
}

// ---- shapes shared by several sprites -------------------------------------------------------

// A bullet pointing up, centred on `center`, then turned by `angle` (radians, clockwise).
Pts BulletPoints(vec2 center, float length, float width, float angle) {
    // The outline is built around the origin first, so that adding the centre and then turning
    // about it keeps the bullet in place. The nose takes up 0.9 of the width: length 50 and width
    // 22 put its shoulders at y = -5.2 and its tip at -25. The length has to stay above 0.9 times
    // the width, or the shoulders would pass the flat base.
    const float h = length * 0.5f, w = width * 0.5f;
    Pts pts = {{-w, h},
               {-w, -h + width * 0.9f},
               {-w * 0.9f, -h + width * 0.55f},
               {-w * 0.66f, -h + width * 0.28f},
               {-w * 0.34f, -h + width * 0.08f},
               {0.f, -h},
               {w * 0.34f, -h + width * 0.08f},
               {w * 0.66f, -h + width * 0.28f},
               {w * 0.9f, -h + width * 0.55f},
               {w, -h + width * 0.9f},
               {w, h}};
    for (auto& p : pts) p += center;
    return Rotated(pts, center, angle);
}

Mask BulletMask(const SpriteCanvas& c, vec2 center, float length, float width, float angle) {
    const Pts pts = BulletPoints(center, length, width, angle);
    return c.Shape([pts](vec2 p) { return Sdf::Polygon(p, pts); });
}

// The groove between a bullet's tip and its casing, drawn over a bullet already painted.
void BulletGroove(SpriteCanvas& c, vec2 center, float length, float width, float angle) {
    // dir is where the tip points after the turn and matches Rotated: angle 0 gives (0, -1),
    // straight up. The groove lies 0.12 of the length behind the centre, about 7.4 pixels for a
    // bullet of length 62.
    const vec2 dir(std::sin(angle), -std::cos(angle));
    const vec2 side(dir.y * -1.f, dir.x);
    const vec2 at = center - dir * (length * 0.12f);
    // Needs the same centre, length, width and angle as the painted bullet. The stroke reaches a
    // full width to either side, twice what the bullet covers, and multiplying by the bullet's
    // mask trims it to the outline.
    const Mask bullet = BulletMask(c, center, length, width, angle);
    const Mask groove = c.Shape([=](vec2 p) {
        return Sdf::Capsule(p, at - side * width, at + side * width, width * 0.16f);
    });
    c.Draw(bullet.Times(groove), Paint::Solid(NeonStyle::Palette::kInk), 0.55f);
}

// A pill or circle with the neon rim; the standard button.
void Pill(SpriteCanvas& c, float pad, const Look& look) {
    // The corner radius equals half the height, so the ends are half circles and a square canvas
    // gives a full circle. The canvas must be at least as wide as it is high. Pad plus radius is
    // half the canvas height whatever the pad, which is why the sliced borders in the table are
    // half the height: 80 high with pad 8 gives 8 + 32 = 40.
    const vec2 half(c.width() * 0.5f - pad, c.height() * 0.5f - pad);
    NeonStyle::Panel(c, {{c.width() * 0.5f, c.height() * 0.5f}, half, half.y}, look);
}

// Fields not set here, such as the glow strength, keep the defaults of Look. A caller may still
// change the returned value before drawing, as the privacy button does with its rim and gloss.
Look ButtonLook(Rgba top, Rgba bottom, Rgba rimFrom, Rgba rimTo, Rgba glow, uint32_t seed) {
    Look l;
    l.bodyTop = top;
    l.bodyBottom = bottom;
    l.rimFrom = rimFrom;
    l.rimTo = rimTo;
    l.glow = glow;
    l.rimWidth = 5.f;
    l.glowSigma = 5.f;
    l.bodyAlpha = 1.f;
    l.facetCell = 30.f;
    l.facetAmount = 0.10f;  // quieter than panels: white labels sit on buttons
    l.gloss = 0.28f;
    l.seed = seed;
    return l;
}

// A faceted coin: a twelve-sided rim and face lit from the top left, with a bolt stamped in.
void Coin(SpriteCanvas& c, vec2 center, float radius, bool glow) {
    const int sides = 12;
    auto ngon = [&](float r) {
        Pts pts;
        for (int i = 0; i < sides; ++i) {
            // The half step puts corners at 15, 45, 75 degrees and so on, which leaves a flat side
            // at the top instead of a corner.
            const float a = 2.f * kPi * (static_cast<float>(i) + 0.5f) / sides;
            pts.push_back(center + r * vec2(std::sin(a), -std::cos(a)));
        }
        return pts;
    };
    const Pts outer = ngon(radius), inner = ngon(radius * 0.76f);
    const Mask rim = c.Shape([outer](vec2 p) { return Sdf::Polygon(p, outer); });
    const Mask face = c.Shape([inner](vec2 p) { return Sdf::Polygon(p, inner); });
    // Each wedge of the fan takes its brightness from how much it faces the light.
    auto lit = [center, sides](Rgba base, float spread) {
        return [=](vec2 p) {
            const vec2 d = p - center;
            // Measures the angle clockwise from straight up. atan2 gives negative values for the
            // left half, so a full turn is added to keep the wedge numbers from 0 upwards.
            float a = std::atan2(d.x, -d.y);
            if (a < 0.f) a += 2.f * kPi;
            const float wedge = std::floor(a / (2.f * kPi / sides)) + 0.5f;
            const float mid = wedge * 2.f * kPi / sides;
            // The cosine peaks where mid is 315 degrees, the top left. That is wedge 10, (10 +
            // 0.5) * 30 = 315, so with spread 0.35 its factor is 1.35, while wedge 4 opposite at
            // 135 degrees gets 0.65.
            const float facing = std::cos(mid + kPi * 0.25f);  // light from the top left
            return base.Scaled(1.f + spread * facing);
        };
    };
    if (glow) c.Glow(rim, radius * 0.12f, P::kYellow, 1.1f);
    c.Draw(rim.Grown(2.f), Paint::Solid(P::kInk), 0.9f);
    c.Draw(rim, lit(P::kGold, 0.35f));
    c.Draw(face, lit(P::kYellow, 0.18f));
    const float s = radius * 1.2f;
    // The offsets 0.51 and 0.5 put the middle of the bolt, rather than its unit box, on the coin's
    // centre.
    const Mask bolt = BoltMask(c, center - vec2(s * 0.51f, s * 0.5f), s);
    // Stamped: a light raised edge around a deep orange bolt, readable even at 24 pixels.
    c.Draw(bolt.Grown(radius * 0.06f), Paint::Solid(Rgba::Hex("#FFF6C8")));
    c.Draw(bolt, Paint::Linear(center - vec2(0, s * 0.5f), Rgba::Hex("#FF9A10"),
                               center + vec2(0, s * 0.5f), Rgba::Hex("#C8480A")));
}

// ---- the sprites ----------------------------------------------------------------------------

void DrawLogo(SpriteCanvas& c) {
    const float w = static_cast<float>(c.width());
    // The two words sit 8 pixels left and right of the middle, at x = 248 and 264 on the 512 wide
    // canvas, which staggers the lines.
    const Mask spark = TextMask::Render(c.width(), c.height(), "SPARK", TextMask::kBoldFont, 112,
                                        {w * 0.5f - 8.f, 84.f}, 0.2f, w - 120.f);
    const Mask squad = TextMask::Render(c.width(), c.height(), "SQUAD", TextMask::kBoldFont, 112,
                                        {w * 0.5f + 8.f, 182.f}, 0.2f, w - 120.f);
    const Mask letters = spark.Plus(squad);
    const Mask bolt = BoltMask(c, {w * 0.5f - 78.f, 8.f}, 232.f);

    // Both glows come first so that neither tints the finished shapes. The bolt follows and the
    // letters come last, so the words cross in front of it and stay whole.
    c.Glow(letters.Grown(10.f), 14.f, P::kMagenta, 0.9f);
    c.Glow(bolt, 10.f, P::kYellow, 1.2f);
    c.Draw(bolt.Grown(4.f), Paint::Solid(P::kInk), 0.9f);
    c.Draw(bolt, Paint::Facets(Paint::Linear({0, 8}, Rgba::Hex("#FFF8C8"), {0, 240}, P::kGold),
                               26.f, 0.12f, 6));
    // The dark mask is grown by 9 and the coloured one by 6, so 3 pixels of dark edge remain
    // outside a 6 pixel coloured border. Drawing them the other way round would hide the border.
    c.Draw(letters.Grown(9.f), Paint::Solid(P::kInk));
    c.Draw(letters.Grown(6.f), Paint::Linear({0, 30}, P::kElectric, {0, 230}, P::kPurple));
    // Each word has its own vertical gradient of 88 pixels, 40 to 128 here and 138 to 226 below.
    // Moving a line of text means moving its gradient too.
    c.Draw(spark,
           Paint::Facets(Paint::Linear({0, 40}, P::kWhite, {0, 128}, P::kCyan), 22.f, 0.08f, 7));
    c.Draw(squad, Paint::Facets(Paint::Linear({0, 138}, Rgba::Hex("#FFF7C0"), {0, 226}, P::kGold),
                                22.f, 0.08f, 8));
}

void DrawCoin(SpriteCanvas& c) {
    // On the 128 pixel canvas the radius is 51.2, which leaves 12.8 pixels around the coin for its
    // glow.
    Coin(c, {c.width() * 0.5f, c.height() * 0.5f}, c.width() * 0.4f, true);
}

void DrawMoneyCounter(SpriteCanvas& c) {
    Look l;
    l.bodyAlpha = 0.88f;
    l.rimWidth = 3.f;
    l.glowSigma = 4.f;
    l.facetCell = 24.f;
    l.seed = 3;
    Pill(c, 8.f, l);
}

// The frame that DrawLoadingFill has to fit: its edge lies 8 pixels inside the canvas and its rim
// is 3 wide. Changing either number calls for a look at the inset used there.
void DrawLoadingBack(SpriteCanvas& c) {
    Look l;
    l.bodyTop = P::kNight;
    l.bodyBottom = P::kDeepViolet;
    l.rimWidth = 3.f;
    l.glowSigma = 5.f;
    l.facetCell = 20.f;
    l.gloss = 0.f;
    l.seed = 4;
    Pill(c, 8.f, l);
}

void DrawLoadingFill(SpriteCanvas& c) {
    // Sits inside the back's rim when both fill the same rect.
    const float inset = 13.f;
    const vec2 center(c.width() * 0.5f, c.height() * 0.5f);
    const vec2 half = center - vec2(inset);
    const auto body = [=](vec2 p) { return Sdf::RoundBox(p, center, half, half.y); };
    const Mask shape = c.Shape(body);
    c.Draw(shape,
           Paint::Facets(Paint::Linear({inset, 0}, P::kElectric, {c.width() - inset, 0}, P::kCyan),
                         16.f, 0.12f, 5));
    // Diagonal energy stripes.
    c.Draw(shape, [](vec2 p) {
        // Lines of equal x + y run diagonally and repeat every 28 pixels, the first 10 of them
        // lightened. Adding 1000 keeps the operand of fmod positive, since a negative one would
        // give a negative remainder and count as stripe. The mask is the fill's own shape, so the
        // stripes stop at its edge.
        const float s = std::fmod(p.x + p.y + 1000.f, 28.f);
        return P::kWhite.WithAlpha(s < 10.f ? 0.18f : 0.f);
    });
    // Whitens the top edge and fades out at half height, so the lower half keeps its plain colour.
    c.Draw(shape, Paint::Linear({0, inset}, P::kWhite.WithAlpha(0.55f), {0, center.y},
                                P::kWhite.WithAlpha(0.f)));
}

// On 384 by 128 the pad of 10 gives half size (182, 54), and 54 + 10 is the border of 64 in the
// table. The continue and restart buttons share this geometry and differ in colours and facet
// seed.
void DrawStartButton(SpriteCanvas& c) {
    Pill(c, 10.f,
         ButtonLook(Rgba::Hex("#3A9BFF"), Rgba::Hex("#1A2BC4"), P::kCyan, Rgba::Hex("#8FF8FF"),
                    P::kCyan, 11));
}

void DrawContinueButton(SpriteCanvas& c) {
    Pill(c, 10.f,
         ButtonLook(Rgba::Hex("#F040D8"), Rgba::Hex("#6A1AC8"), Rgba::Hex("#FFB0F0"), P::kMagenta,
                    P::kMagenta, 12));
}

void DrawRestartButton(SpriteCanvas& c) {
    Pill(c, 10.f,
         ButtonLook(Rgba::Hex("#FF9A2A"), Rgba::Hex("#D8204E"), P::kYellow, Rgba::Hex("#FF7A3A"),
                    P::kGold, 13));
}

void DrawPrivacyButton(SpriteCanvas& c) {
    Look l =
        ButtonLook(P::kViolet, P::kDeepViolet, Rgba::Hex("#B07CFF"), P::kPurple, P::kPurple, 14);
    // These replace values that ButtonLook has just set, so they have to come after the call. The
    // thinner rim and weaker gloss make this button quieter than the main ones.
    l.rimWidth = 3.f;
    l.gloss = 0.14f;
    Pill(c, 8.f, l);
}

enum class CardKind { Affordable, NotAffordable, Maxed };

void DrawCard(SpriteCanvas& c, CardKind kind) {
    Look l;
    l.rimWidth = 4.f;
    l.facetCell = 40.f;
    l.facetAmount = 0.18f;
    // The seed comes from the enum's order: 20, 21 and 22. Reordering or inserting kinds changes
    // the facet pattern of existing cards even if their colours stay.
    l.seed = 20 + static_cast<uint32_t>(kind);
    switch (kind) {
        // The affordable card leaves rim, glow and gloss at the defaults of Look. The other two
        // override what sets them apart: grey without glow, or yellow and gold.
        case CardKind::Affordable:
            l.bodyTop = Rgba::Hex("#2C1B7E");
            l.bodyBottom = Rgba::Hex("#110B38");
            break;
        case CardKind::NotAffordable:
            l.bodyTop = Rgba::Hex("#2A2745");
            l.bodyBottom = Rgba::Hex("#15132A");
            l.rimFrom = P::kSlate;
            l.rimTo = Rgba::Hex("#34324F");
            l.glowStrength = 0.f;
            l.gloss = 0.04f;
            l.facetAmount = 0.08f;
            break;
        case CardKind::Maxed:
            l.bodyTop = Rgba::Hex("#3E2378");
            l.bodyBottom = Rgba::Hex("#1E0F3C");
            l.rimFrom = P::kYellow;
            l.rimTo = P::kGold;
            l.glow = P::kGold;
            break;
    }
    const vec2 center(c.width() * 0.5f, c.height() * 0.5f);
    const vec2 half = center - vec2(12.f);
    NeonStyle::Panel(c, {center, half, 26.f}, l);
    // Low-poly corner shards in the rim's colour mark the card as a card, whatever it shows.
    const float x0 = center.x - half.x + 12.f, x1 = center.x + half.x - 12.f;
    const float y0 = center.y - half.y + 12.f, y1 = center.y + half.y - 12.f;
    const Pts tl = {{x0, y0 + 26.f}, {x0, y0}, {x0 + 26.f, y0}};
    const Pts br = {{x1, y1 - 26.f}, {x1, y1}, {x1 - 26.f, y1}};
    const float alpha = kind == CardKind::NotAffordable ? 0.25f : 0.55f;
    // The colours are read from the look after the switch, so the shards follow the rim of
    // whichever kind was chosen without a second table.
    c.Fill([tl](vec2 p) { return Sdf::Polygon(p, tl); }, l.rimFrom, alpha);
    c.Fill([br](vec2 p) { return Sdf::Polygon(p, br); }, l.rimTo, alpha);
    if (kind == CardKind::Maxed) {
        // The star's centre is 6 below y0 and its outer radius 16, so it begins at y0 - 10, the
        // same height at which its gradient starts. It is drawn last and overlaps the panel's top
        // edge.
        const Pts star = Sdf::StarPoints({center.x, y0 + 6.f}, 16.f, 7.f, 5, 0.f);
        const Mask m = c.Shape([star](vec2 p) { return Sdf::Polygon(p, star); });
        NeonStyle::GlowIcon(c, m,
                            Paint::Linear({0, y0 - 10.f}, P::kWhite, {0, y0 + 22.f}, P::kYellow),
                            P::kYellow, 4.f, 2.f);
    }
}

// ---- upgrade icons (full colour, shown on the cards) ------------------------------------------

void DrawAttackSpeedIcon(SpriteCanvas& c) {
    // Two bullets racing to the top right, each trailing speed lines.
    const float a = kPi * 0.25f;
    // dir points up and to the right, and side is dir turned a quarter clockwise. The bullets
    // stand 17 to each side of mid, at about (62, 42) and (86, 66); being 22 wide, they leave a
    // gap of 12.
    const vec2 dir(std::sin(a), -std::cos(a)), side(-dir.y, dir.x);
    const vec2 mid(74.f, 54.f);
    const vec2 centers[2] = {mid - side * 17.f, mid + side * 17.f};
    const float length = 50.f, width = 22.f;
    Mask lines(c.width(), c.height());
    for (int i = 0; i < 2; ++i) {
        // The middle of the bullet's flat base. Each line starts 8 pixels behind it, clear of the
        // casing, and runs for 30 or 40 pixels; the uneven lengths keep the pair from looking
        // mirrored.
        const vec2 base = centers[i] - dir * (length * 0.5f);
        const float reach = i == 0 ? 30.f : 40.f;
        lines = lines.Plus(c.Shape([=](vec2 p) {
            return Sdf::Capsule(p, base - dir * 8.f, base - dir * (8.f + reach), 7.f);
        }));
    }
    lines = lines.Plus(c.Shape([=](vec2 p) {
        const vec2 base = mid - dir * (length * 0.5f);
        return Sdf::Capsule(p, base - dir * 14.f, base - dir * 30.f, 6.f);
    }));
    // The lines are painted before the bullets so that their glow and edges fall behind them. The
    // grooves come last because the bullets' fill would cover them.
    NeonStyle::GlowIcon(c, lines, Paint::Linear(mid - dir * 70.f, P::kElectric, mid, P::kCyan),
                        P::kCyan, 4.f, 2.f);
    const Mask bullets = BulletMask(c, centers[0], length, width, a)
                             .Plus(BulletMask(c, centers[1], length, width, a));
    NeonStyle::GlowIcon(c, bullets,
                        Paint::Linear(mid + dir * 30.f, P::kWhite, mid - dir * 30.f, P::kGold),
                        P::kYellow, 5.f, 3.f);
    for (const vec2& ctr : centers) BulletGroove(c, ctr, length, width, a);
}

void DrawStartVoltageIcon(SpriteCanvas& c) {
    // The battery body spans y 26 to 114 and the cap y 16 to 28, so the two overlap and their
    // union has no gap.
    const vec2 center(64.f, 70.f), half(28.f, 44.f);
    const auto body = [=](vec2 p) { return Sdf::RoundBox(p, center, half, 10.f); };
    const auto cap = [](vec2 p) { return Sdf::RoundBox(p, {64.f, 22.f}, {12.f, 6.f}, 3.f); };
    const Mask shell =
        c.Shape([=](vec2 p) { return Sdf::Union(Sdf::Outline(body(p), 7.f), cap(p)); });
    const Mask charge = c.Shape([=](vec2 p) {
        // The term 46 - p.y is negative below y = 46, so the intersection cuts the top off the
        // charge. The inner box alone would run from 35 to 105; the cell therefore shows as not
        // quite full.
        return Sdf::Intersect(Sdf::RoundBox(p, center, half - vec2(9.f), 4.f), 46.f - p.y);
    });
    c.Glow(shell, 5.f, P::kCyan, 1.3f);
    // The charge goes under the shell and its dark edge, and the bolt over both, so the bolt stays
    // readable where it crosses the bright fill.
    c.Draw(charge, Paint::Facets(Paint::Linear({0, 110}, P::kElectric, {0, 40}, P::kCyan), 14.f,
                                 0.15f, 31));
    c.Draw(shell.Grown(2.f), Paint::Solid(P::kInk), 0.85f);
    c.Draw(shell, Paint::Linear({0, 16}, P::kWhite, {0, 114}, P::kCyan));
    const Mask bolt = BoltMask(c, {64.f - 0.51f * 62.f, 40.f}, 62.f);
    NeonStyle::GlowIcon(c, bolt, Paint::Linear({0, 40}, P::kWhite, {0, 100}, P::kYellow),
                        P::kYellow, 4.f, 3.f);
}

void DrawAttackDistanceIcon(SpriteCanvas& c) {
    const vec2 t(72.f, 56.f);
    const Mask rings = c.Shape([=](vec2 p) {
        // Two rings of radius 40 and 24 and a disc of radius 8 share one centre. Joined into a
        // single mask, they get one gradient across the whole target instead of one for each ring.
        return Sdf::Union(Sdf::Union(Sdf::Outline(Sdf::Circle(p, t, 40.f), 7.f),
                                     Sdf::Outline(Sdf::Circle(p, t, 24.f), 7.f)),
                          Sdf::Circle(p, t, 8.f));
    });
    NeonStyle::GlowIcon(c, rings,
                        Paint::Linear({30, 16}, Rgba::Hex("#FF9BEA"), {110, 96}, P::kMagenta),
                        P::kMagenta, 5.f, 2.f);
    // The arrow flies in from the bottom left and sticks in the centre.
    const vec2 tail(16.f, 112.f);
    const vec2 dir = glm::normalize(t - tail);
    const vec2 side(-dir.y, dir.x);
    // The tip stops 4 pixels short of the centre. dir and side form the arrow's own axes, so the
    // head and both fins follow if tail or t moves.
    const vec2 tip = t - dir * 4.f;
    const Pts head = {tip, tip - dir * 22.f + side * 12.f, tip - dir * 22.f - side * 12.f};
    const Pts fin1 = {tail + dir * 14.f, tail - side * 12.f, tail - side * 12.f + dir * 12.f,
                      tail + dir * 24.f};
    const Pts fin2 = {tail + dir * 14.f, tail + side * 12.f, tail + side * 12.f + dir * 12.f,
                      tail + dir * 24.f};
    const Mask arrow = c.Shape([=](vec2 p) {
        // The shaft ends 16 pixels behind the tip while the head is 22 long, so its round end
        // stays hidden inside the head.
        float d = Sdf::Capsule(p, tail + dir * 8.f, tip - dir * 16.f, 7.f);
        d = Sdf::Union(d, Sdf::Polygon(p, head));
        d = Sdf::Union(d, Sdf::Polygon(p, fin1));
        return Sdf::Union(d, Sdf::Polygon(p, fin2));
    });
    NeonStyle::GlowIcon(c, arrow, Paint::Linear(tail, P::kCyan, t, P::kWhite), P::kCyan, 4.f, 3.f);
}

void DrawIncomeIcon(SpriteCanvas& c) {
    // A stack of coins seen from the side with one face-on coin in front.
    for (int i = 0; i < 4; ++i) {
        // i = 0 is the bottom coin at y = 106 and the last is at 61. Each is 18 high but only 15
        // above the previous one, so later coins cover the upper 3 pixels of those below and the
        // stack looks solid.
        const vec2 center(46.f, 106.f - 15.f * i);
        const auto disc = [=](vec2 p) { return Sdf::RoundBox(p, center, {32.f, 9.f}, 8.f); };
        const Mask m = c.Shape(disc);
        c.Draw(m.Grown(2.f), Paint::Solid(P::kInk), 0.9f);
        c.Draw(m, Paint::Linear(center - vec2(32, 0), P::kYellow, center + vec2(32, 0), P::kGold));
        c.Fill(
            [=](vec2 p) {
                return Sdf::Capsule(p, center + vec2(-24, -3), center + vec2(24, -3), 2.5f);
            },
            P::kWhite, 0.45f);
    }
    // This softer glow stands in for the one Coin can draw itself, hence the false below. It must
    // come before the coin, and it also falls on the stack behind.
    c.Glow([](vec2 p) { return Sdf::Circle(p, {86.f, 54.f}, 30.f); }, 6.f, P::kYellow, 0.8f);
    Coin(c, {86.f, 54.f}, 32.f, false);
    // A spark of gain.
    const Pts star = Sdf::StarPoints({104.f, 18.f}, 13.f, 4.f, 4, 0.f);
    c.Fill([star](vec2 p) { return Sdf::Polygon(p, star); }, P::kWhite);
}

// ---- settings -------------------------------------------------------------------------------

void DrawGear(SpriteCanvas& c) {
    const vec2 center(64.f, 64.f);
    const int teeth = 8;
    Pts pts;
    for (int i = 0; i < teeth; ++i) {
        // Each tooth covers 45 degrees with four corners: the base at 13.5 degrees either side on
        // radius 44 and the tip at 8.1 degrees on radius 56. The straight edge to the next tooth's
        // first corner forms the valley, so eight teeth make 32 corners in order round the circle.
        const float a = 2.f * kPi * static_cast<float>(i) / teeth;
        const float step = 2.f * kPi / teeth;
        const float angles[4] = {a - step * 0.30f, a - step * 0.18f, a + step * 0.18f,
                                 a + step * 0.30f};
        const float radii[4] = {44.f, 56.f, 56.f, 44.f};
        for (int k = 0; k < 4; ++k)
            pts.push_back(center + radii[k] * vec2(std::sin(angles[k]), -std::cos(angles[k])));
    }
    const Mask gear = c.Shape(
        [=](vec2 p) { return Sdf::Subtract(Sdf::Polygon(p, pts), Sdf::Circle(p, center, 17.f)); });
    NeonStyle::GlowIcon(
        c, gear,
        Paint::Facets(Paint::Linear({20, 10}, P::kWhite, {108, 118}, P::kCyan), 18.f, 0.12f, 41),
        P::kCyan, 5.f, 3.f);
    c.Fill([=](vec2 p) { return Sdf::Outline(Sdf::Circle(p, center, 28.f), 3.f); }, P::kElectric,
           0.8f);
}

void DrawSettingsPopup(SpriteCanvas& c) {
    Look l;
    l.rimWidth = 5.f;
    l.glowSigma = 7.f;
    l.facetCell = 56.f;
    l.facetAmount = 0.14f;
    l.bodyAlpha = 0.97f;
    l.gloss = 0.05f;
    l.seed = 50;
    const vec2 center(c.width() * 0.5f, c.height() * 0.5f);
    const vec2 half = center - vec2(16.f);
    NeonStyle::Panel(c, {center, half, 36.f}, l);
    // Title band along the top, clipped to the panel's inside.
    const float top = center.y - half.y, bandEnd = top + 100.f;
    // Smaller than the panel by the rim's 5 pixels, with the corner radius reduced equally from 36
    // to 31, so the two curves keep the same centre and the band does not cover the rim.
    const auto inside = [=](vec2 p) { return Sdf::RoundBox(p, center, half - vec2(5.f), 31.f); };
    // p.y - bandEnd is negative above the line, so the intersection keeps only the upper part of
    // the inner box.
    c.Fill([=](vec2 p) { return Sdf::Intersect(inside(p), p.y - bandEnd); },
           Paint::Facets(Paint::Linear({16, 0}, P::kMagenta, {c.width() - 16.f, 0}, P::kPurple),
                         30.f, 0.14f, 51),
           0.9f);
    c.Glow(
        [=](vec2 p) {
            return Sdf::Capsule(p, {40.f, bandEnd}, {c.width() - 40.f, bandEnd}, 3.f);
        },
        4.f, P::kCyan, 1.2f);
    c.Fill(
        [=](vec2 p) {
            return Sdf::Capsule(p, {40.f, bandEnd}, {c.width() - 40.f, bandEnd}, 3.f);
        },
        P::kCyan);
}

enum class ToggleIcon { Vibration, Sound };

void DrawToggle(SpriteCanvas& c, ToggleIcon icon, bool on) {
    Look l;
    l.rimWidth = 4.f;
    l.glowSigma = 4.f;
    l.facetCell = 22.f;
    // The seed depends on the state but not on the icon, so both switches show the same facets
    // when both are on or both are off.
    l.seed = 60 + (on ? 1u : 0u);
    if (on) {
        l.bodyTop = Rgba::Hex("#2A5BE8");
        l.bodyBottom = Rgba::Hex("#1A1A8A");
        l.gloss = 0.22f;
    } else {
        l.bodyTop = Rgba::Hex("#2E2B4C");
        l.bodyBottom = Rgba::Hex("#191730");
        l.rimFrom = P::kSlate;
        l.rimTo = Rgba::Hex("#3A3858");
        l.glowStrength = 0.f;
        l.gloss = 0.06f;
    }
    NeonStyle::Panel(c, {{64.f, 64.f}, {54.f, 54.f}, 54.f}, l);

    Mask shape(c.width(), c.height());
    if (icon == ToggleIcon::Sound) {
        const Pts speaker = {{32, 52}, {46, 52}, {66, 34}, {66, 94}, {46, 76}, {32, 76}};
        // Taking 2 off the distance grows the polygon by 2 pixels and rounds its outer corners,
        // which matches the round ends of the sound waves.
        shape = c.Shape([=](vec2 p) { return Sdf::Polygon(p, speaker) - 2.f; });
        if (on)
            shape = shape.Plus(c.Shape([](vec2 p) {
                // Angle 0 points right, and 0.8 radians is about 46 degrees either side. Both arcs
                // share the centre (64, 64); the inner one, of radius 16, begins clear of the
                // speaker's front edge at x = 68.
                return Sdf::Union(Sdf::Arc(p, {64, 64}, 16.f, 0.f, 0.8f, 6.f),
                                  Sdf::Arc(p, {64, 64}, 29.f, 0.f, 0.8f, 6.f));
            }));
    } else {
        const auto phone = [](vec2 p) { return Sdf::RoundBox(p, {64, 64}, {16.f, 27.f}, 6.f); };
        shape = c.Shape([=](vec2 p) {
            return Sdf::Union(Sdf::Outline(phone(p), 6.f),
                              Sdf::Capsule(p, {58, 82}, {70, 82}, 4.f));
        });
        if (on)
            shape = shape.Plus(c.Shape([](vec2 p) {
                // The bars mirror each other about x = 64: 38 and 90 are 26 away, 28 and 100 are
                // 36 away. The outer pair is shorter, which suggests shaking that dies away.
                float d = Sdf::Capsule(p, {38, 52}, {38, 76}, 5.f);
                d = Sdf::Union(d, Sdf::Capsule(p, {28, 57}, {28, 71}, 5.f));
                d = Sdf::Union(d, Sdf::Capsule(p, {90, 52}, {90, 76}, 5.f));
                return Sdf::Union(d, Sdf::Capsule(p, {100, 57}, {100, 71}, 5.f));
            }));
    }
    if (on) {
        NeonStyle::GlowIcon(c, shape,
                            Paint::Linear({0, 30}, P::kWhite, {0, 98}, Rgba::Hex("#BFF6FF")),
                            P::kCyan, 3.f, 2.f);
    } else {
        NeonStyle::GlowIcon(c, shape, Paint::Solid(Rgba::Hex("#8A87A8")), P::kSlate, 0.f, 2.f);
        // The slash is a mask of its own, painted after the grey icon, so it keeps its own colour,
        // edge and glow where the two cross.
        const Mask slash = c.Shape([](vec2 p) { return Sdf::Capsule(p, {36, 36}, {92, 92}, 9.f); });
        NeonStyle::GlowIcon(c, slash, Paint::Solid(P::kMagenta), P::kMagenta, 3.f, 3.f);
    }
}

void DrawCloseButton(SpriteCanvas& c) {
    // The width sets the radius, 40 on the 96 pixel canvas, so the button is round only as the
    // sprite is square.
    const float r = c.width() * 0.5f - 8.f;
    const vec2 center(c.width() * 0.5f, c.height() * 0.5f);
    NeonStyle::Panel(c, {center, {r, r}, r},
                     ButtonLook(Rgba::Hex("#FF4FD2"), Rgba::Hex("#7A1AC8"), Rgba::Hex("#FFC4F4"),
                                P::kMagenta, P::kMagenta, 70));
    // The arms reach k from the centre on both axes, 15.2 for a radius of 40. Their round ends are
    // then about 26.5 from the centre, well inside the rim.
    const float k = r * 0.38f;
    const Mask x = c.Shape([=](vec2 p) {
        return Sdf::Union(Sdf::Capsule(p, center - vec2(k), center + vec2(k), 10.f),
                          Sdf::Capsule(p, center + vec2(-k, k), center + vec2(k, -k), 10.f));
    });
    NeonStyle::GlowIcon(c, x, Paint::Solid(P::kWhite), P::kWhite, 0.f, 2.f);
}

// ---- tutorial overlay -----------------------------------------------------------------------

void DrawHand(SpriteCanvas& c, bool pressed) {
    // A pointing hand, fingertip at the top; pressed, the finger bends down onto the screen.
    const float drop = pressed ? 10.f : 0.f;
    // Pressing lowers the fingertip by 36 pixels but the rest of the hand by only 10. The
    // difference shortens the finger, which reads as bending towards the screen.
    const vec2 tip(112.f, pressed ? 62.f : 26.f);
    const Mask hand = c.Shape([=](vec2 p) {
        // Sampling at p minus drop moves a shape down by drop. The finger uses p itself, because
        // its ends already include the movement; using q for it would shift it twice.
        const vec2 q = p - vec2(0.f, drop);
        // The finger's round end has radius 18 and its centre lies 17 below tip, so its top is 1
        // pixel above tip.
        float d = Sdf::Capsule(p, tip + vec2(0, 17), {112.f, 132.f + drop}, 36.f);
        d = Sdf::Union(d, Sdf::RoundBox(q, {146.f, 164.f}, {50.f, 44.f}, 26.f));
        d = Sdf::Union(d, Sdf::Capsule(q, {145.f, 120.f}, {145.f, 146.f}, 32.f));
        d = Sdf::Union(d, Sdf::Capsule(q, {175.f, 126.f}, {175.f, 150.f}, 30.f));
        d = Sdf::Union(d, Sdf::Capsule(q, {201.f, 136.f}, {197.f, 158.f}, 26.f));
        d = Sdf::Union(d, Sdf::Capsule(q, {104.f, 176.f}, {74.f, 138.f}, 32.f));
        // The wrist, so the palm runs into the cuff without a gap.
        d = Sdf::Union(d, Sdf::RoundBox(q, {150.f, 206.f}, {42.f, 16.f}, 6.f));
        return d;
    });
    const Mask cuff = c.Shape([=](vec2 p) {
        return Sdf::RoundBox(p - vec2(0.f, drop), {152.f, 222.f}, {46.f, 16.f}, 8.f);
    });
    // Hand and cuff are joined before they are grown, so one dark edge runs round both and none
    // separates them. The details that follow are painted onto the finished fill.
    c.Glow(hand.Plus(cuff).Grown(5.f), 8.f, P::kCyan, 1.0f);
    c.Draw(hand.Plus(cuff).Grown(5.f), Paint::Solid(P::kInk));
    c.Draw(hand, Paint::Linear({90, 20}, P::kWhite, {200, 220}, Rgba::Hex("#D6D0FF")));
    c.Draw(cuff, Paint::Facets(Paint::Linear({100, 0}, P::kCyan, {200, 0}, P::kElectric), 12.f,
                               0.15f, 80));
    // Creases between the curled fingers and a nail on the pointing one.
    const Mask creases = c.Shape([=](vec2 p) {
        // The creases shift with the palm through drop, whereas the nail below is placed from tip
        // and follows the finger.
        const vec2 q = p - vec2(0.f, drop);
        float d = Sdf::Capsule(q, {160.f, 138.f}, {160.f, 156.f}, 3.f);
        d = Sdf::Union(d, Sdf::Capsule(q, {188.f, 144.f}, {187.f, 160.f}, 3.f));
        d = Sdf::Union(d, Sdf::Capsule(q, {130.f, 132.f}, {130.f, 154.f}, 3.f));
        return d;
    });
    c.Draw(creases, Paint::Solid(Rgba::Hex("#8F86C8")), 0.9f);
    const Mask nail = c.Shape([=](vec2 p) {
        return Sdf::RoundBox(p, tip + vec2(0, 16), {9.f, 10.f}, 7.f);
    });
    c.Draw(nail, Paint::Solid(Rgba::Hex("#E8E4FF")));
    c.Fill(
        [=](vec2 p) {
            return Sdf::Outline(Sdf::RoundBox(p, tip + vec2(0, 16), {9.f, 10.f}, 7.f), 2.f);
        },
        Rgba::Hex("#A59CDA"));
    if (pressed) {
        // Tap marks around the fingertip.
        for (int i = 0; i < 3; ++i) {
            // Angles are 0.75 radians apart around straight up, about 43 degrees, so the marks fan
            // out above the finger. The middle one reaches y = 62 + 4 - 46 = 20; with the raised
            // fingertip at 26 it would leave the canvas.
            const float a = -kPi * 0.5f + (static_cast<float>(i) - 1.f) * 0.75f;
            const vec2 dir(std::cos(a), std::sin(a));
            const vec2 from = tip + vec2(0, 4) + dir * 30.f, to = tip + vec2(0, 4) + dir * 46.f;
            const Mask m = c.Shape([=](vec2 p) { return Sdf::Capsule(p, from, to, 7.f); });
            NeonStyle::GlowIcon(c, m, Paint::Solid(P::kYellow), P::kYellow, 3.f, 2.f);
        }
    }
}

void DrawInfoPanel(SpriteCanvas& c) {
    Look l;
    l.rimWidth = 4.f;
    l.facetCell = 36.f;
    l.bodyAlpha = 0.92f;
    l.seed = 90;
    const vec2 center(c.width() * 0.5f, c.height() * 0.5f);
    // The margin of 12 plus the corner radius of 28 gives the sliced border of 40 in the table, so
    // the stretched part holds no curve.
    NeonStyle::Panel(c, {center, center - vec2(12.f), 28.f}, l);
}

void DrawInfoMask(SpriteCanvas& c) {
    const vec2 center(c.width() * 0.5f, c.height() * 0.5f);
    const auto frame = [=](vec2 p) {
        // Only an outline is drawn, so the middle stays open and the highlighted content shows
        // through. The corner curves end 22 + 28 = 50 pixels from the edge, inside the border of
        // 56.
        return Sdf::Outline(Sdf::RoundBox(p, center, center - vec2(22.f), 28.f), 7.f);
    };
    c.Glow(frame, 8.f, P::kYellow, 1.6f);
    c.Fill(frame,
           Paint::Linear({0, 0}, P::kWhite, {0, static_cast<float>(c.height())}, P::kYellow));
}

void DrawClickRing(SpriteCanvas& c) {
    const vec2 center(64.f, 64.f);
    // The ring's outer edge is at radius 46, which leaves 18 pixels to the canvas edge for the
    // glow.
    const auto ring = [=](vec2 p) { return Sdf::Outline(Sdf::Circle(p, center, 42.f), 8.f); };
    c.Glow(ring, 6.f, P::kCyan, 1.5f);
    c.Fill(ring, Paint::Solid(P::kWhite));
}

// ---- door icons (white, so they read on any door colour) --------------------------------------

const Paint::Fn& DoorFill() {
    // Built on first use and then shared by the door icons. The gradient is tied to canvas height,
    // 16 to 112, so icons shown side by side have the same shade at the same height.
    static const Paint::Fn fill = Paint::Linear({0, 16}, P::kWhite, {0, 112}, Rgba::Hex("#D4ECFF"));
    return fill;
}

// Takes one finished mask, so callers join their parts first and the glow and fill apply to the
// union. Details in another colour have to be drawn afterwards.
void DoorIcon(SpriteCanvas& c, const Mask& shape) {
    NeonStyle::GlowIcon(c, shape, DoorFill(), P::kCyan, 4.f, 3.f);
}

void DrawDoorFireRate(SpriteCanvas& c) {
    // A quarter turn points the bullet right, covering x 49 to 111. The speed lines end at 40 with
    // round ends of 4.5, which leaves 4.5 pixels before its base.
    Mask m = BulletMask(c, {80.f, 64.f}, 62.f, 30.f, kPi * 0.5f);
    for (int i = 0; i < 3; ++i) {
        const float y = 44.f + 20.f * i;
        const float len = i == 1 ? 26.f : 18.f;
        m = m.Plus(c.Shape([=](vec2 p) {
            return Sdf::Capsule(p, {40.f - len, y}, {40.f, y}, 9.f);
        }));
    }
    DoorIcon(c, m);
    BulletGroove(c, {80.f, 64.f}, 62.f, 30.f, kPi * 0.5f);
}

void DrawDoorBulletDistance(SpriteCanvas& c) {
    Mask m = BulletMask(c, {64.f, 42.f}, 60.f, 28.f, kPi * 0.5f);
    const float y = 92.f;
    m = m.Plus(c.Shape([=](vec2 p) {
        // A measuring line below the bullet: end bars at x = 14 and 114, and arrowheads whose tips
        // at 22 and 106 stop short of them. All of it is symmetric about x = 64, as is the bullet.
        float d = Sdf::Capsule(p, {28.f, y}, {100.f, y}, 7.f);
        d = Sdf::Union(d, Sdf::Capsule(p, {14.f, y - 16.f}, {14.f, y + 16.f}, 7.f));
        d = Sdf::Union(d, Sdf::Capsule(p, {114.f, y - 16.f}, {114.f, y + 16.f}, 7.f));
        const Pts left = {{22.f, y}, {38.f, y - 13.f}, {38.f, y + 13.f}};
        const Pts right = {{106.f, y}, {90.f, y - 13.f}, {90.f, y + 13.f}};
        d = Sdf::Union(d, Sdf::Polygon(p, left));
        return Sdf::Union(d, Sdf::Polygon(p, right));
    }));
    DoorIcon(c, m);
    BulletGroove(c, {64.f, 42.f}, 60.f, 28.f, kPi * 0.5f);
}

void DrawDoorTripleBullet(SpriteCanvas& c) {
    // Three bullets fanning out, as the triple shot does.
    Mask m(c.width(), c.height());
    const float length = 62.f, width = 24.f;
    struct Shot {
        vec2 center;
        float angle;
    };
    // Negative angles lean left, and 0.32 radians is about 18 degrees. The middle bullet sits 12
    // pixels higher, so the three form an arc.
    const Shot shots[3] = {{{26.f, 70.f}, -0.32f}, {{64.f, 58.f}, 0.f}, {{102.f, 70.f}, 0.32f}};
    for (const Shot& s : shots) m = m.Plus(BulletMask(c, s.center, length, width, s.angle));
    DoorIcon(c, m);
    // A second loop is needed because the fill is painted once for all three bullets; grooves
    // drawn in the first loop would disappear beneath it.
    for (const Shot& s : shots) BulletGroove(c, s.center, length, width, s.angle);
}

void DrawDoorMoney(SpriteCanvas& c) {
    const vec2 center(64.f, 64.f);
    const Mask ring =
        c.Shape([=](vec2 p) { return Sdf::Outline(Sdf::Circle(p, center, 46.f), 9.f); });
    const Mask dollar =
        TextMask::Render(c.width(), c.height(), "$", TextMask::kBoldFont, 76, {64.f, 64.f});
    DoorIcon(c, ring.Plus(dollar));
}

void DrawDoorCriticalChance(SpriteCanvas& c) {
    const vec2 center(64.f, 64.f);
    // Turning the four-pointed star by 45 degrees puts its points on the diagonals, between the
    // cross hair ticks. Those ticks end 28 pixels from the centre and the star at 24, so they do
    // not touch.
    const Pts star = Sdf::StarPoints(center, 24.f, 10.f, 4, kPi * 0.25f);
    const Mask m = c.Shape([=](vec2 p) {
        float d = Sdf::Outline(Sdf::Circle(p, center, 40.f), 8.f);
        d = Sdf::Union(d, Sdf::Capsule(p, {64.f, 14.f}, {64.f, 32.f}, 8.f));
        d = Sdf::Union(d, Sdf::Capsule(p, {64.f, 96.f}, {64.f, 114.f}, 8.f));
        d = Sdf::Union(d, Sdf::Capsule(p, {14.f, 64.f}, {32.f, 64.f}, 8.f));
        d = Sdf::Union(d, Sdf::Capsule(p, {96.f, 64.f}, {114.f, 64.f}, 8.f));
        return Sdf::Union(d, Sdf::Polygon(p, star));
    });
    DoorIcon(c, m);
}

void DrawDoorMovementSpeed(SpriteCanvas& c) {
    Mask m(c.width(), c.height());
    for (int i = 0; i < 3; ++i) {
        // Three chevrons 27 pixels apart, each 27 wide between its stroke centres. The back of one
        // starts at the x of the previous tip, so they nest without merging.
        const float x = 36.f + 27.f * i;
        m = m.Plus(c.Shape([=](vec2 p) {
            return Sdf::Union(Sdf::Capsule(p, {x - 14.f, 32.f}, {x + 13.f, 64.f}, 12.f),
                              Sdf::Capsule(p, {x + 13.f, 64.f}, {x - 14.f, 96.f}, 12.f));
        }));
    }
    DoorIcon(c, m);
}

void DrawDoorDamage(SpriteCanvas& c) {
    // A jagged burst: a ten-pointed star with uneven points.
    const vec2 center(64.f, 66.f);
    Pts pts;
    const float outer[10] = {56.f, 44.f, 54.f, 46.f, 58.f, 42.f, 52.f, 48.f, 55.f, 45.f};
    for (int i = 0; i < 20; ++i) {
        const float a = kPi * static_cast<float>(i) / 10.f;
        // Even corners take the next of the ten outer radii and odd ones drop back to 22, giving
        // 20 corners 18 degrees apart. The loop bound, the divisor 10 and the array size belong
        // together.
        const float r = (i % 2 == 0) ? outer[i / 2] : 22.f;
        pts.push_back(center + r * vec2(std::sin(a), -std::cos(a)));
    }
    const Pts inner = Sdf::StarPoints(center, 24.f, 12.f, 5, 0.3f);
    const Mask burst = c.Shape([=](vec2 p) { return Sdf::Polygon(p, pts); });
    const Mask core = c.Shape([=](vec2 p) { return Sdf::Polygon(p, inner); });
    // Cutting out the core grown by 3 and then adding the core itself leaves a 3 pixel gap around
    // it, so the inner star stands apart although both share one fill.
    DoorIcon(c, burst.Minus(core.Grown(3.f)).Plus(core));
}

// ---- particles and voltage ------------------------------------------------------------------

void DrawBolt(SpriteCanvas& c) {
    // The bolt's box takes 88 percent of the width, and the 0.51 and 0.5 offsets centre the bolt
    // itself on the canvas.
    const float s = c.width() * 0.88f;
    const Mask bolt = BoltMask(c, {c.width() * 0.5f - 0.51f * s, c.height() * 0.5f - 0.5f * s}, s);
    NeonStyle::GlowIcon(c, bolt, Paint::Linear({0, 8}, P::kWhite, {0, 120}, P::kYellow), P::kYellow,
                        5.f, 3.f);
}

void DrawWhiteSquare(SpriteCanvas& c) {
    // A constant distance of -1 puts each pixel fully inside, so the square is filled to its
    // border with no softened edge.
    c.Fill([](vec2) { return -1.f; }, P::kWhite);
}

void DrawGlowDot(SpriteCanvas& c) {
    const vec2 center(c.width() * 0.5f, c.height() * 0.5f);
    const float r = c.width() * 0.5f;
    Mask m(c.width(), c.height());
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            // t is 0 at the centre and 1 at the middle of each side; the added 0.5 samples pixel
            // centres. At t = 0.5 the value is exp(-1) * 0.75 * 0.75, about 0.21. In the corners t
            // exceeds 1 and the clamp below keeps them at zero.
            const float t = glm::length(vec2(x + 0.5f, y + 0.5f) - center) / r;
            // Gaussian core that reaches exactly zero at the edge, so the quad never shows.
            const float edge = std::max(0.f, 1.f - t * t);
            m.at(x, y) = std::exp(-4.f * t * t) * edge * edge;
        }
    c.Draw(m, Paint::Solid(P::kWhite));
}

std::vector<SpriteBook::Entry> MakeEntries() {
    using E = SpriteBook::Entry;
    // These helpers bind the extra arguments and leave a function of the canvas alone, the form
    // the table's draw field takes. The arguments are captured by value because the entries
    // outlive this function.
    auto card = [](CardKind k) { return [k](SpriteCanvas& c) { DrawCard(c, k); }; };
    auto toggle = [](ToggleIcon i, bool on) {
        return [=](SpriteCanvas& c) { DrawToggle(c, i, on); };
    };
    auto hand = [](bool pressed) { return [=](SpriteCanvas& c) { DrawHand(c, pressed); }; };
    // Borders appear only as words in the descriptions, so a change to a pad, radius or canvas
    // height has to be carried over to the text by hand. File names must stay unique, since Find
    // returns the first match.
    return {
        E{"logo.png", 512, 256, "boot and menu logo: SPARK SQUAD lettering with a lightning bolt",
          DrawLogo},
        E{"coin.png", 128, 128, "money symbol: money counter, prices, flying money icon", DrawCoin},
        E{"money_counter_bg.png", 256, 80, "money counter background (sliced, border 40)",
          DrawMoneyCounter},
        E{"loading_bar_back.png", 512, 64, "loading / voltage bar frame (sliced, border 32)",
          DrawLoadingBack},
        E{"loading_bar_fill.png", 512, 64,
          "loading / voltage bar fill, same rect as the frame (filled horizontal)",
          DrawLoadingFill},
        E{"button_start.png", 384, 128, "menu start button (sliced, border 64)", DrawStartButton},
        E{"button_continue.png", 384, 128, "success panel continue button (sliced, border 64)",
          DrawContinueButton},
        E{"button_restart.png", 384, 128,
          "fail panel and settings restart button (sliced, border 64)", DrawRestartButton},
        E{"card_affordable.png", 256, 320,
          "upgrade card background, affordable (sliced, border 48)", card(CardKind::Affordable)},
        E{"card_not_affordable.png", 256, 320,
          "upgrade card background, not affordable (sliced, border 48)",
          card(CardKind::NotAffordable)},
        E{"card_maxed.png", 256, 320,
          "upgrade card background, at the last level (sliced, border 48)", card(CardKind::Maxed)},
        E{"icon_attack_speed.png", 128, 128, "upgrade icon: attack speed", DrawAttackSpeedIcon},
        E{"icon_start_voltage.png", 128, 128, "upgrade icon: start voltage", DrawStartVoltageIcon},
        E{"icon_attack_distance.png", 128, 128, "upgrade icon: attack distance",
          DrawAttackDistanceIcon},
        E{"icon_income.png", 128, 128, "upgrade icon: income", DrawIncomeIcon},
        E{"settings_gear.png", 128, 128, "settings button", DrawGear},
        E{"settings_popup.png", 512, 640,
          "settings popup window with title band (sliced, borders 48, 120 top)", DrawSettingsPopup},
        E{"toggle_vibration_on.png", 128, 128, "vibration switch, on",
          toggle(ToggleIcon::Vibration, true)},
        E{"toggle_vibration_off.png", 128, 128, "vibration switch, off",
          toggle(ToggleIcon::Vibration, false)},
        E{"toggle_sound_on.png", 128, 128, "sound switch, on", toggle(ToggleIcon::Sound, true)},
        E{"toggle_sound_off.png", 128, 128, "sound switch, off", toggle(ToggleIcon::Sound, false)},
        E{"button_privacy.png", 384, 96, "settings privacy-policy button (sliced, border 48)",
          DrawPrivacyButton},
        E{"button_close.png", 96, 96, "settings popup close button", DrawCloseButton},
        E{"tutorial_hand_open.png", 256, 256, "tutorial and pointer-cursor hand, pointing",
          hand(false)},
        E{"tutorial_hand_closed.png", 256, 256, "tutorial and pointer-cursor hand, pressing",
          hand(true)},
        E{"tutorial_info_panel.png", 512, 192, "tutorial info panel background (sliced, border 40)",
          DrawInfoPanel},
        E{"tutorial_info_mask.png", 256, 256,
          "tutorial highlight frame, the info mask's default sprite (sliced, border 56)",
          DrawInfoMask},
        E{"click_ring.png", 128, 128, "click effect ring of the pointer-cursor overlay",
          DrawClickRing},
        E{"door_fire_rate.png", 128, 128, "door icon: fire rate", DrawDoorFireRate},
        E{"door_bullet_distance.png", 128, 128, "door icon: bullet distance",
          DrawDoorBulletDistance},
        E{"door_triple_bullet.png", 128, 128, "door icon: triple bullet", DrawDoorTripleBullet},
        E{"door_money.png", 128, 128, "door icon: money", DrawDoorMoney},
        E{"door_critical_chance.png", 128, 128, "door icon: critical chance",
          DrawDoorCriticalChance},
        E{"door_movement_speed.png", 128, 128, "door icon: movement speed", DrawDoorMovementSpeed},
        E{"door_damage.png", 128, 128, "door icon: damage", DrawDoorDamage},
        E{"bolt.png", 128, 128, "lightning bolt: voltage bar and voltage labels", DrawBolt},
        E{"white_square.png", 16, 16, "plain white square: particles, plain panels",
          DrawWhiteSquare},
        E{"glow_dot.png", 64, 64, "soft white glow dot: sparks, glow particles", DrawGlowDot},
    };
}

}  // namespace

const std::vector<SpriteBook::Entry>& SpriteBook::All() {
    // The table is built on the first call and kept until the program ends, so references returned
    // here and by Find stay valid.
    static const std::vector<Entry> entries = MakeEntries();
    return entries;
}

const SpriteBook::Entry& SpriteBook::Find(const std::string& file) {
    // Compares whole names exactly, including case and the .png ending, and throws rather than
    // returning an empty entry.
    for (const Entry& e : All())
        if (e.file == file) return e;
    throw std::out_of_range("file: no sprite called \"" + file + "\"");
}

SpriteCanvas SpriteBook::Render(const Entry& entry) {
    // Each call starts with a new canvas, so rendering one sprite has no effect on the next and
    // entries can be drawn in any order.
    SpriteCanvas canvas(entry.width, entry.height);
    entry.draw(canvas);
    return canvas;
}

}  // namespace tools
