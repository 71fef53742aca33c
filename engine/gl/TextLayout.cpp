/*
 * Turns text and inline sprites into positioned quads. Layout first cuts the items into pieces
 * (words, runs of spaces, newlines) measured from their own origin, then groups pieces into lines,
 * and last shifts copies of the quads to each line's place in the box. LayoutLabel prepares a
 * label for it: it picks the pixel size of the glyphs, lists the runs as items and takes box and
 * alignment from the label.
 */
#include "engine/gl/TextLayout.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {

void TextLayout::Layout(GlyphAtlas& atlas, GlyphAtlas::Font& font, float fontSize,
                        const std::vector<Item>& items, const Box& box, std::vector<Quad>& out) {
    // Converts atlas pixels to local units: a 48-pixel font at fontSize 24 gives 0.5.
    const float scale = fontSize / static_cast<float>(font.pixelSize);
    const float lineHeight = font.lineSkip * scale;
    const float ascent = font.ascent * scale;
    const float descent = font.descent * scale;

    // Words (and spaces) as pieces with quads relative to the piece's own start on a baseline at 0.
    std::vector<Quad> quads;
    std::vector<Piece> pieces;
    // The returned pointer lasts only until the next call, since push_back may move the pieces.
    // Only the newest piece receives quads, which keeps each piece's quads contiguous from
    // firstQuad.
    auto open = [&](bool space, bool newline) {
        pieces.push_back({0, quads.size(), 0, space, newline});
        return &pieces.back();
    };
    Piece* current = nullptr;
    for (const Item& item : items) {
        if (item.kind == Item::Kind::Sprite) {
            // A sprite joins the word before it, so no line break can fall between them.
            if (!current || current->space || current->newline) current = open(false, false);
            float w = fontSize, h = fontSize;
            if (item.sprite) {
                const glm::vec2 sz = item.sprite->size();
                // Height is fixed at fontSize and width follows the aspect: 64x32 at fontSize 20
                // becomes 40 wide.
                if (sz.y > 0) w = fontSize * sz.x / sz.y;
                h = fontSize;
                const float y0 = descent * 0.5f;
                quads.push_back({{current->width, y0},
                                 {current->width + w, y0 + h},
                                 item.sprite->uv(),
                                 item.sprite,
                                 {current->width, y0},
                                 {current->width + w, y0 + h}});
                ++current->quadCount;
            }
            current->width += w;
            continue;
        }
        if (!item.text) continue;
        const std::string& s = *item.text;
        for (size_t i = 0; i < s.size();) {
            const uint32_t cp = NextCodepoint(s, i);
            if (cp == '\r') continue;
            if (cp == '\n') {
                open(false, true);
                current = nullptr;
                continue;
            }
            const bool space = cp == ' ' || cp == '\t';
            if (!current || current->space != space || current->newline)
                current = open(space, false);
            const GlyphAtlas::Glyph& g = atlas.GetGlyph(font, cp == '\t' ? ' ' : cp);
            // An empty glyph adds no quad but still advances the width below.
            if (!g.empty) {
                quads.push_back({{current->width + g.x0 * scale, g.y0 * scale},
                                 {current->width + g.x1 * scale, g.y1 * scale},
                                 g.uv,
                                 nullptr,
                                 {current->width + g.ink.x * scale, g.ink.y * scale},
                                 {current->width + g.ink.z * scale, g.ink.w * scale}});
                ++current->quadCount;
            }
            current->width += g.advance * scale * (cp == '\t' ? 4.f : 1.f);
        }
    }

    // Break into lines.
    struct Line {
        size_t first, last;  // pieces [first, last)
        float width;
    };
    std::vector<Line> lines;
    const float maxWidth = box.max.x - box.min.x;
    Line line{0, 0, 0};
    for (size_t p = 0; p < pieces.size(); ++p) {
        const Piece& pc = pieces[p];
        // The newline piece belongs to neither line, so two in a row leave an empty line that
        // still takes height.
        if (pc.newline) {
            line.last = p;
            lines.push_back(line);
            line = {p + 1, p + 1, 0};
            continue;
        }
        // Breaks only before a word, and only when the line already has width, so a word wider
        // than the box stays whole and overflows. With a width of 100, 60 + a space of 10 + a word
        // of 40 makes 110, so the word moves down.
        if (box.wrap && maxWidth > 0 && !pc.space && line.width > 0 &&
            line.width + pc.width > maxWidth) {
            line.last = p;
            lines.push_back(line);
            line = {p, p, 0};
        }
        // This also drops spaces that follow an explicit newline; those opening the first line are
        // kept.
        if (pc.space && line.width == 0 && line.first == p && !lines.empty()) {
            line.first = p + 1;  // a wrapped line does not start with the space that broke it
            continue;
        }
        line.width += pc.width;
    }
    // The last line is always added, even for no items, so lines.size() - 1 below cannot wrap
    // around.
    line.last = pieces.size();
    lines.push_back(line);

    // Trailing spaces take no room when aligning.
    for (Line& l : lines) {
        size_t e = l.last;
        while (e > l.first && pieces[e - 1].space) l.width -= pieces[--e].width;
    }

    // Three lines with lineHeight 20, ascent 15 and descent -5 give 40 + 20 = 60.
    const float blockHeight =
        lineHeight * static_cast<float>(lines.size() - 1) + (ascent - descent);
    const float boxHeight = box.max.y - box.min.y;
    // top edge of the block: aligned to the top, middle or bottom of the box.
    float blockTop;
    if (box.alignY >= 1) {
        blockTop = box.max.y;
    } else if (box.alignY <= 0) {
        blockTop = box.min.y + blockHeight;
    } else {
        // With y up, a block of 60 in a box from 0 to 100 has its top at 80.
        blockTop = box.min.y + boxHeight * 0.5f + blockHeight * 0.5f;
    }

    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        const float baseline = blockTop - ascent - lineHeight * static_cast<float>(li);
        // alignX shares out the free width: a line of 60 in 100, centred, starts 20 in. For an
        // overflowing line the free width is negative, so a centred one sticks out equally on both
        // sides.
        const float x0 = box.min.x + (maxWidth - l.width) * box.alignX;
        float pen = x0;
        for (size_t p = l.first; p < l.last && p < pieces.size(); ++p) {
            const Piece& pc = pieces[p];
            for (size_t q = 0; q < pc.quadCount; ++q) {
                Quad quad = quads[pc.firstQuad + q];
                const glm::vec2 at(pen, baseline);
                quad.min += at;
                quad.max += at;
                quad.inkMin += at;
                quad.inkMax += at;
                out.push_back(quad);
            }
            pen += pc.width;
        }
    }
}

bool TextLayout::LayoutLabel(GlyphAtlas& atlas, const Text& text, bool overlay,
                             std::vector<Item>& scratch, std::vector<Quad>& out) {
    // Cleared before any early return, so a false result leaves no old quads.
    out.clear();
    RectTransform* rt = text.rectTransform();
    if (!rt || text.text().empty()) return false;
    const glm::mat4& m = text.transform()->localToWorldMatrix();
    const float worldScale = glm::length(glm::vec3(m[1]));
    // This sets only the glyphs' raster size; Layout still receives text.fontSize, so the label
    // keeps its size in local units. On an overlay, fontSize 20 at world scale 2 asks for 40
    // pixels; elsewhere, fontSize 10 is raised to 24.
    const float pixels =
        overlay ? text.fontSize * worldScale : std::clamp(text.fontSize, 24.f, 96.f);
    GlyphAtlas::Font* font = nullptr;
    try {
        font = &atlas.GetFont(GlyphAtlas::FontFile(text.font.get(), false),
                              std::clamp(static_cast<int>(std::lround(pixels)), 6, 256));
    } catch (const std::exception&) {
        return false;
    }
    scratch.clear();
    for (const Text::Run& run : text.runs()) {
        if (run.kind == TextMarkup::Run::Kind::Sprite) {
            scratch.push_back({Item::Kind::Sprite, nullptr, run.sprite});
        } else {
            // Points into the label's runs without copying, so scratch is valid only while those
            // runs are unchanged.
            scratch.push_back({Item::Kind::Text, &run.text, nullptr});
        }
    }
    const Rect r = rt->rect();
    Box box;
    box.min = r.min();
    box.max = r.max();
    const int a = static_cast<int>(text.alignment);
    // The alignment value counts row by row from the top left: 5 gives column 2 (alignX 1, right)
    // and row 1 (alignY 0.5, middle).
    box.alignX = (a % 3) * 0.5f;
    box.alignY = 1.f - (a / 3) * 0.5f;
    Layout(atlas, *font, text.fontSize, scratch, box, out);
    return true;
}

}  // namespace engine
