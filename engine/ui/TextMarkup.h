#pragma once
// Splits a label's string into runs of plain text and inline sprites. The one tag understood is
// <sprite=N> (also written <sprite index=N>), N a non-negative whole number: it stands for sprite
// N of the label's sprite set. Anything else between angle brackets is ordinary text, so a label
// can show "<3" or "a<b" as typed.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TextMarkup {
public:
    struct Run {
        enum class Kind { Text, Sprite };
        Kind kind = Kind::Text;
        std::string text;      // Text runs
        int spriteIndex = -1;  // Sprite runs

        friend bool operator==(const Run&, const Run&) = default;
    };

    static std::vector<Run> Parse(std::string_view source);
    // Appends to `out` (cleared first): the allocation-free form for per-frame use.
    static void Parse(std::string_view source, std::vector<Run>& out);
    // The string without its sprite tags.
    static std::string PlainText(std::string_view source);
};

}  // namespace engine
