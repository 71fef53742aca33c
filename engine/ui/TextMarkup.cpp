/*
 * Scans a string for sprite tags and cuts it into text and sprite runs. Parse jumps from one "<"
 * to the next and asks MatchSpriteTag whether a tag starts there; the text before a tag is flushed
 * first, which keeps the runs in reading order. PlainText uses the same parse and joins the text
 * runs.
 */
#include "engine/ui/TextMarkup.h"

#include <cctype>

namespace engine {

namespace {

// Reads "<sprite=N>" or "<sprite index=N>" at `pos`; on success sets the index and the length.
bool MatchSpriteTag(std::string_view s, size_t pos, int& index, size_t& length) {
    std::string_view rest = s.substr(pos);
    size_t i;
    if (rest.starts_with("<sprite=")) {
        // The length of the prefix just matched, so i lands on the number or its opening quote.
        i = 8;
    } else if (rest.starts_with("<sprite index=")) {
        i = 14;
    } else {
        return false;
    }
    bool quoted = i < rest.size() && rest[i] == '"';
    if (quoted) ++i;
    const size_t digitsStart = i;
    long value = 0;
    while (i < rest.size() && std::isdigit(static_cast<unsigned char>(rest[i]))) {
        value = value * 10 + (rest[i] - '0');
        // Checked after each digit, so a long row of digits is rejected before it can overflow.
        if (value > 1000000) return false;
        ++i;
    }
    if (i == digitsStart) return false;
    if (quoted) {
        // An opening quote needs a closing one.
        if (i >= rest.size() || rest[i] != '"') return false;
        ++i;
    }
    if (i >= rest.size() || rest[i] != '>') return false;
    index = static_cast<int>(value);
    length = i + 1;
    return true;
}

}  // namespace

void TextMarkup::Parse(std::string_view source, std::vector<Run>& out) {
    out.clear();
    size_t textStart = 0;
    size_t pos = 0;
    auto flushText = [&](size_t end) {
        if (end > textStart) {
            if (!out.empty() && out.back().kind == Run::Kind::Text) {
                out.back().text.append(source.substr(textStart, end - textStart));
            } else {
                out.push_back(
                    {Run::Kind::Text, std::string(source.substr(textStart, end - textStart)), -1});
            }
        }
    };
    while ((pos = source.find('<', pos)) != std::string_view::npos) {
        int index = 0;
        size_t length = 0;
        if (MatchSpriteTag(source, pos, index, length)) {
            flushText(pos);
            out.push_back({Run::Kind::Sprite, {}, index});
            pos += length;
            textStart = pos;
        } else {
            // A "<" that opens no tag stays in the pending text because textStart does not move.
            // Stepping by one character lets "<<sprite=2>" give the text "<" and then sprite 2.
            ++pos;
        }
    }
    flushText(source.size());
}

std::vector<TextMarkup::Run> TextMarkup::Parse(std::string_view source) {
    std::vector<Run> out;
    Parse(source, out);
    return out;
}

std::string TextMarkup::PlainText(std::string_view source) {
    std::string out;
    for (const Run& r : Parse(source)) {
        if (r.kind == Run::Kind::Text) out += r.text;
    }
    return out;
}

}  // namespace engine
