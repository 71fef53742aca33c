/*
 * Each setter stores its value and raises the version that tells a drawer its rasterised text is
 * stale. Setting the same text again is skipped; the other setters raise the version even for an
 * equal value.
 */
#include "engine/render/TextLabel.h"

#include <stdexcept>

namespace engine {

void TextLabel::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    ++_version;
}

void TextLabel::SetColor(const Color& c) {
    _color = c;
    ++_version;
}

void TextLabel::SetAlpha(float a) {
    _color.a = a;
    ++_version;
}

void TextLabel::SetFontSize(float size) {
    // The negated test also refuses NaN.
    if (!(size > 0)) throw std::out_of_range("size");
    _fontSize = size;
    ++_version;
}

void TextLabel::SetAlignment(Alignment a) {
    // Catches integers cast to the enum that name no alignment.
    if (a != Alignment::Left && a != Alignment::Center && a != Alignment::Right) {
        throw std::out_of_range("alignment");
    }
    _alignment = a;
    ++_version;
}

void TextLabel::SetVerticalAlignment(VerticalAlignment a) {
    if (a != VerticalAlignment::Top && a != VerticalAlignment::Middle &&
        a != VerticalAlignment::Bottom) {
        throw std::out_of_range("alignment");
    }
    _verticalAlignment = a;
    ++_version;
}

}  // namespace engine
