#pragma once
// World-space text: a label drawn at its node, facing along the node's -z (towards a camera
// that looks along +z), `fontSize` world units per line, anchored by its alignment.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Font.h"

namespace engine {

class TextLabel : public Component {
    SPARK_OBJECT(TextLabel, Component)
public:
    enum class Alignment { Left, Center, Right };
    enum class VerticalAlignment { Top, Middle, Bottom };
    static void Reflect(TypeBuilder<TextLabel>& t);

    const std::string& text() const { return _text; }
    void SetText(std::string text);
    const Color& color() const { return _color; }
    void SetColor(const Color& c);
    float alpha() const { return _color.a; }
    void SetAlpha(float a);
    float fontSize() const { return _fontSize; }
    void SetFontSize(float size);
    Alignment alignment() const { return _alignment; }
    void SetAlignment(Alignment a);
    VerticalAlignment verticalAlignment() const { return _verticalAlignment; }
    void SetVerticalAlignment(VerticalAlignment a);
    // The face to draw with; none: the default face (bold unless `bold` is false).
    Handle<Font> font;
    bool bold = true;

    // Bumped by every change, so the window re-rasterises only changed labels.
    uint32_t version() const { return _version; }

private:
    std::string _text;
    Color _color = Color::White();
    float _fontSize = 1;
    Alignment _alignment = Alignment::Center;
    VerticalAlignment _verticalAlignment = VerticalAlignment::Middle;
    uint32_t _version = 1;
};

template <>
struct EnumNames<TextLabel::Alignment> {
    static constexpr std::pair<const char*, TextLabel::Alignment> entries[] = {
        {"Left", TextLabel::Alignment::Left},
        {"Center", TextLabel::Alignment::Center},
        {"Right", TextLabel::Alignment::Right}};
};
template <>
struct EnumNames<TextLabel::VerticalAlignment> {
    static constexpr std::pair<const char*, TextLabel::VerticalAlignment> entries[] = {
        {"Top", TextLabel::VerticalAlignment::Top},
        {"Middle", TextLabel::VerticalAlignment::Middle},
        {"Bottom", TextLabel::VerticalAlignment::Bottom}};
};

inline void TextLabel::Reflect(TypeBuilder<TextLabel>& t) {
    t.Field("text", &TextLabel::_text);
    t.Field("color", &TextLabel::_color);
    t.Field("fontSize", &TextLabel::_fontSize);
    t.Field("alignment", &TextLabel::_alignment);
    t.Field("verticalAlignment", &TextLabel::_verticalAlignment);
    t.Field("font", &TextLabel::font);
    t.Field("bold", &TextLabel::bold);
}

}  // namespace engine
