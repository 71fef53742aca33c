#pragma once
// Text: a label. Its string may hold <sprite=N> tags, shown as sprite N of the label's sprite
// set, inline with the text at the font's size (see TextMarkup). The renderer lays the runs out
// with the font; the model keeps the string, size, alignment, colour and the resolved runs.
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteSet.h"
#include "engine/ui/TextMarkup.h"

namespace engine {

class Text : public Graphic {
    SPARK_OBJECT(Text, Graphic)
    enum class Alignment {
        TopLeft,
        Top,
        TopRight,
        Left,
        Center,
        Right,
        BottomLeft,
        Bottom,
        BottomRight
    };

    static void Reflect(TypeBuilder<Text>& t) {
        t.Field("text", &Text::_text);
        t.Field("fontSize", &Text::fontSize);
        t.Field("alignment", &Text::alignment);
        t.Field("font", &Text::font);
        t.Field("spriteSet", &Text::spriteSet);
        t.Field("richText", &Text::richText);
    }

    float fontSize = 36.f;
    Alignment alignment = Alignment::TopLeft;
    Handle<Font> font;  // the face to draw with; none: the default face
    Handle<SpriteSet> spriteSet;
    bool richText = true;  // false: tags are shown as typed

    const std::string& text() const { return _text; }
    void SetText(std::string text);
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    struct Run {
        TextMarkup::Run::Kind kind = TextMarkup::Run::Kind::Text;
        std::string text;
        int spriteIndex = -1;
        Sprite* sprite = nullptr;  // sprite runs: null when the set has no such sprite
    };
    // The string as runs, sprites looked up now. Valid until the text or sprite set changes.
    const std::vector<Run>& runs() const;

private:
    std::string _text;
    mutable std::vector<Run> _runs;
    mutable std::string _parsedText;
    mutable bool _parsed = false;
    mutable bool _parsedRich = true;
};

template <>
struct EnumNames<Text::Alignment> {
    static constexpr std::pair<const char*, Text::Alignment> entries[] = {
        {"TopLeft", Text::Alignment::TopLeft},        {"Top", Text::Alignment::Top},
        {"TopRight", Text::Alignment::TopRight},      {"Left", Text::Alignment::Left},
        {"Center", Text::Alignment::Center},          {"Right", Text::Alignment::Right},
        {"BottomLeft", Text::Alignment::BottomLeft},  {"Bottom", Text::Alignment::Bottom},
        {"BottomRight", Text::Alignment::BottomRight}};
};

}  // namespace engine
