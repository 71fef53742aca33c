/*
 * Stores a label's string and splits it into runs on demand, caching the result until the string
 * or the rich-text flag differs from what was last parsed.
 */
#include "engine/ui/Text.h"

namespace engine {

void Text::SetText(std::string text) {
    _text = std::move(text);
}

const std::vector<Text::Run>& Text::runs() const {
    // Compared by content, since the reflected field can change _text without going through
    // SetText.
    if (!_parsed || _parsedText != _text || _parsedRich != richText) {
        static thread_local std::vector<TextMarkup::Run> parsed;
        if (richText) {
            TextMarkup::Parse(_text, parsed);
        } else {
            // The whole string becomes one run, or none when it is empty.
            parsed.clear();
            if (!_text.empty()) parsed.push_back({TextMarkup::Run::Kind::Text, _text, -1});
        }
        _runs.clear();
        for (const TextMarkup::Run& r : parsed)
            _runs.push_back({r.kind, r.text, r.spriteIndex, nullptr});
        _parsedText = _text;
        _parsedRich = richText;
        _parsed = true;
    }
    // Sprites are looked up on every read: the set may change, or a sprite may be destroyed.
    const SpriteSet* set = spriteSet.get();
    for (Run& r : _runs) {
        if (r.kind == TextMarkup::Run::Kind::Sprite)
            r.sprite = set ? set->Get(r.spriteIndex) : nullptr;
    }
    return _runs;
}

}  // namespace engine
