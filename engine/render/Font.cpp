/*
 * Checks that a file holds a usable font before a Font is made for it. Load reads the whole file,
 * passes the bytes to Check and then records only the path, as the bytes are dropped on return.
 * Failures leave as runtime_error, so no half-made Font gets out. Default and CheckFace fetch the
 * default faces through the asset database.
 */
#include "engine/render/Font.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "engine/assets/AssetDatabase.h"

// Static linkage keeps this parser private to the font check.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

namespace {
constexpr size_t kMaxFontBytes = 64u << 20;

// Font files store the high byte first. The step through uint8_t matters where char is signed, or
// a byte such as 0x80 would spread its sign bits over the result. The caller must make sure that
// at + 3 lies inside the string.
uint32_t Be32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3]));
}
uint16_t Be16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) << 8 |
                                 static_cast<uint8_t>(b[at + 1]));
}
}  // namespace

void Font::Check(const std::string& bytes) {
    // The sfnt table directory: a version tag, the number of tables, then one 16-byte record
    // (tag, checksum, offset, length) per table. stb_truetype trusts these offsets, so they are
    // checked against the file's size first.
    if (bytes.size() < 12) throw std::runtime_error("not a font file (too short)");
    const uint32_t version = Be32(bytes, 0);
    if (version != 0x00010000u && version != 0x74727565u /* true */ &&
        version != 0x4F54544Fu /* OTTO */) {
        throw std::runtime_error("not a TrueType or OpenType font");
    }
    const size_t tables = Be16(bytes, 4);
    // Ten tables need 12 + 10 * 16 = 172 bytes. This must pass before the loop reads any record.
    if (tables == 0 || 12 + tables * 16 > bytes.size())
        throw std::runtime_error("the font's table directory is cut short");
    for (size_t i = 0; i < tables; ++i) {
        const size_t record = 12 + i * 16;
        // Offset and length can each fill 32 bits; adding them as 64-bit values keeps the sum from
        // wrapping round to a small number.
        const uint64_t offset = Be32(bytes, record + 8);
        const uint64_t length = Be32(bytes, record + 12);
        if (offset + length > bytes.size())
            throw std::runtime_error("the font's tables run past the end of the file");
    }
    stbtt_fontinfo info;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (!stbtt_InitFont(&info, data, 0))
        throw std::runtime_error("the font lacks a table a rasteriser needs");
    // Glyph 0 is the missing-glyph entry, so 0 means the character is not in the font.
    if (stbtt_FindGlyphIndex(&info, 'A') == 0)
        throw std::runtime_error("the font has no glyph for \"A\"");
}

std::unique_ptr<Font> Font::Load(const std::string& fullPath) {
    // Opening at the end makes tellg return the size, hence the seek back before the read.
    std::ifstream in(fullPath, std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error("cannot open font file");
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<uint64_t>(size) > kMaxFontBytes)
        throw std::runtime_error("font file larger than 64 MB");
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) throw std::runtime_error("cannot read font file");
    Check(bytes);
    auto font = std::make_unique<Font>();
    font->_path = fullPath;
    return font;
}

const std::string& Font::DefaultPath(bool bold) {
    static const std::string regular = "fonts/DejaVuSans.ttf";
    static const std::string boldFace = "fonts/DejaVuSans-Bold.ttf";
    return bold ? boldFace : regular;
}

const Font& Font::Default(bool bold) {
    return *AssetDatabase::Get().Load<Font>(DefaultPath(bold));
}

void Font::CheckFace(const Handle<Font>& face, bool bold, const ContentCheck::Site& site) {
    if (face) return;
    // The load is made only to see whether it fails. A DataError becomes a failure at the site
    // being checked; other exceptions pass through.
    try {
        (void)site.assets().Load<Font>(DefaultPath(bold));
    } catch (const DataError& e) {
        site.Fail("font", "no face named, and the default face " + DefaultPath(bold) +
                              " cannot be loaded: " + e.message());
    }
}

}  // namespace engine
