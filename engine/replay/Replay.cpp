/*
 * Turns a recorded run into lines of JSON and back. Read hands a file's text to Parse, which goes
 * line by line: the first to HeaderOf, one holding "end" to EndOf, the others to AddFrames. These
 * check their fields through Fields and report damage as a ReplayError. A frame holds no events,
 * actions or screen itself but indexes into the Replay's shared lists, so lists and frames must
 * grow together. HeaderLine, FrameLine and EndLine are the writing side of the same format: a
 * change there needs its match in the readers. A running hash ties the closing line to the bytes
 * before it.
 */
#include "engine/replay/Replay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace engine {

namespace {

using Json = nlohmann::json;
using Entry = KeyValueStore::Entry;

[[noreturn]] void Damaged(size_t line, const std::string& what) {
    throw ReplayError(ReplayError::Kind::Damaged, fmt::format("line {}: {}", line, what));
}

// Typed reads of a parsed line; anything else is damage, named with the line and the field.
class Fields {
public:
    // Keeps a reference, so the object must outlive this reader. Refusing anything but an object
    // here lets the lookups below rely on having one.
    Fields(const Json& object, size_t line) : _object(object), _line(line) {
        if (!object.is_object()) Damaged(line, "not a JSON object");
    }
    bool Has(const char* name) const { return _object.contains(name); }
    const Json& At(const char* name) const {
        auto it = _object.find(name);
        if (it == _object.end()) Damaged(_line, fmt::format("no \"{}\"", name));
        return *it;
    }
    std::string Text(const char* name) const {
        const Json& v = At(name);
        if (!v.is_string()) Damaged(_line, fmt::format("\"{}\" is not text", name));
        return v.get<std::string>();
    }
    int64_t Whole(const char* name, int64_t min, int64_t max) const {
        return WholeOf(At(name), name, min, max);
    }
    float Number(const char* name, float min, float max) const {
        return NumberOf(At(name), name, min, max);
    }
    // Takes the value itself so that list elements, which have no field name, get the same checks;
    // `name` then serves the message.
    int64_t WholeOf(const Json& v, const char* name, int64_t min, int64_t max) const {
        // A whole number above the int64_t range would turn negative in the conversion below:
        // 9223372036854775808 would become the lowest int64_t and pass a full-range check. Hence
        // the unsigned comparison first. 3.0 is refused too, as JSON reads it as a real.
        if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(max)))
            Damaged(_line, fmt::format("\"{}\" is not a whole number", name));
        const int64_t n = v.get<int64_t>();
        if (n < min || n > max)
            Damaged(_line, fmt::format("\"{}\" is {}, not in {} to {}", name, n, min, max));
        return n;
    }
    float NumberOf(const Json& v, const char* name, float min, float max) const {
        // Whole numbers count as well, since FloatText writes 400.f as "400", which JSON reads
        // back as an integer.
        if (!v.is_number()) Damaged(_line, fmt::format("\"{}\" is not a number", name));
        const float f = v.get<float>();
        // The range is checked on the float the replay will use, while the message quotes the
        // number as the file has it.
        if (!std::isfinite(f) || f < min || f > max)
            Damaged(_line, fmt::format("\"{}\" is {}, not in {} to {}", name, v.dump(), min, max));
        return f;
    }
    const Json& Array(const char* name) const {
        const Json& v = At(name);
        if (!v.is_array()) Damaged(_line, fmt::format("\"{}\" is not a list", name));
        return v;
    }
    size_t line() const { return _line; }

private:
    const Json& _object;
    size_t _line;
};

// Limits applied on reading: a coordinate lies within this distance of zero either way, a frame
// time between 0 and the value below.
constexpr float kMaxCoordinate = 1e7f;
constexpr float kMaxFrameTime = 3600.f;

std::string Hex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Unsigned, so that a byte above 127 gives a valid index: 0xaf splits into 10 and 15, written
    // "af".
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

bool FromHex(const std::string& hex, std::string& out) {
    // Two digits make a byte, so an odd length cannot be whole. Empty text passes and gives an
    // empty blob.
    if (hex.size() % 2 != 0) return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        char* end = nullptr;
        const std::string pair = hex.substr(i, 2);
        const long v = std::strtol(pair.c_str(), &end, 16);
        // Both characters must have been used: "g1" stops at the first and "1g" at the second, and
        // either fails the whole text.
        if (end != pair.c_str() + 2) return false;
        out.push_back(static_cast<char>(v));
    }
    return true;
}

// Reals the JSON number cannot hold (infinities: the store keeps them) go as text.
Json RealJson(double v) {
    // The JSON library would write these as null, which EntryOf refuses; it knows these three
    // words instead.
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    return v;
}

Json EntryJson(const Entry& e) {
    // The kind is stored apart from the value's type, so a row marked float may still hold an
    // integer or text, and both facts survive the round trip.
    Json j = {{"key", e.key}, {"kind", e.isFloat ? "float" : "int"}};
    switch (e.type) {
        case Entry::Type::Integer:
            j["integer"] = e.integer;
            break;
        case Entry::Type::Real:
            j["real"] = RealJson(e.real);
            break;
        case Entry::Type::Text:
            j["text"] = e.bytes;
            break;
        case Entry::Type::Blob:
            // Hex keeps each byte of a blob, whereas text goes out as it is and has bytes that are
            // not UTF-8 replaced by HeaderLine.
            j["blob"] = Hex(e.bytes);
            break;
    }
    return j;
}

Entry EntryOf(const Json& j, size_t line) {
    const Fields f(j, line);
    Entry e;
    e.key = f.Text("key");
    const std::string kind = f.Text("kind");
    if (kind != "int" && kind != "float") Damaged(line, "a saved value's kind is not int or float");
    e.isFloat = kind == "float";
    // The field that is present decides the type, tried in the order integer, real, text, blob; a
    // row with none of them is damage.
    if (f.Has("integer")) {
        e.type = Entry::Type::Integer;
        e.integer = f.Whole("integer", std::numeric_limits<int64_t>::min(),
                            std::numeric_limits<int64_t>::max());
    } else if (f.Has("real")) {
        e.type = Entry::Type::Real;
        const Json& v = f.At("real");
        if (v.is_number()) {
            e.real = v.get<double>();
        } else if (v == "inf" || v == "-inf" || v == "nan") {
            const std::string t = v.get<std::string>();
            e.real = t == "nan" ? std::numeric_limits<double>::quiet_NaN()
                                : (t == "inf" ? 1 : -1) * std::numeric_limits<double>::infinity();
        } else {
            Damaged(line, "a saved real is not a number");
        }
    } else if (f.Has("text")) {
        e.type = Entry::Type::Text;
        e.bytes = f.Text("text");
    } else if (f.Has("blob")) {
        e.type = Entry::Type::Blob;
        if (!FromHex(f.Text("blob"), e.bytes)) Damaged(line, "a saved blob is not hex");
    } else {
        Damaged(line, "a saved value has no value");
    }
    return e;
}

ReplayScreen ScreenOf(const Fields& f, const Json& width, const Json& height, const Json& ratio) {
    // The header names these three values and a frame lists them, so they come in one by one and
    // both forms share the same limits.
    ReplayScreen s;
    s.width = static_cast<int>(f.WholeOf(width, "width", 1, 16384));
    s.height = static_cast<int>(f.WholeOf(height, "height", 1, 16384));
    s.pixelRatio = f.NumberOf(ratio, "pixelRatio", 0.01f, 100.f);
    return s;
}

ReplayHeader HeaderOf(const Json& j) {
    const Fields f(j, 1);
    // Format is checked first, then version, then the rest. A replay of another version is thus
    // reported as Version, not as Damaged over fields that version may lack or shape differently.
    if (!f.Has("format") || f.At("format") != Replay::kFormat)
        Damaged(1, "this is not a replay (no \"format\": \"sparksquad-replay\")");
    ReplayHeader h;
    h.version = static_cast<int>(f.Whole("version", 0, std::numeric_limits<int>::max()));
    if (h.version != Replay::kFormatVersion)
        throw ReplayError(ReplayError::Kind::Version,
                          fmt::format("a replay of format version {}; this build plays version {}",
                                      h.version, Replay::kFormatVersion));
    h.build = f.Text("build");
    h.commit = f.Text("commit");
    h.assets = f.Text("assets");
    h.seed = static_cast<uint32_t>(f.Whole("seed", 0, std::numeric_limits<uint32_t>::max()));
    const Fields screen(f.At("screen"), 1);
    h.screen = ScreenOf(screen, screen.At("width"), screen.At("height"), screen.At("pixelRatio"));
    // File order is kept, for the saved rows and for the commands, which must run again in that
    // order.
    for (const Json& e : f.Array("save")) h.save.push_back(EntryOf(e, 1));
    for (const Json& c : f.Array("commands")) {
        if (!c.is_string()) Damaged(1, "a command is not text");
        h.commands.push_back(c.get<std::string>());
    }
    // Optional: without it the header keeps its empty object.
    if (f.Has("recordedWith")) h.recordedWith = f.At("recordedWith");
    return h;
}

InputEvent EventOf(const Fields& f, const Json& e) {
    if (!e.is_array() || e.empty() || !e[0].is_string())
        Damaged(f.line(), "an event is not a list");
    const std::string kind = e[0].get<std::string>();
    InputEvent ev;
    if (kind == "d" || kind == "u" || kind == "m") {
        // The length must match exactly, which also makes the element reads below valid.
        if (e.size() != 3) Damaged(f.line(), "a pointer event is not [kind, x, y]");
        ev.kind = kind == "d"   ? InputEvent::Kind::PointerDown
                  : kind == "u" ? InputEvent::Kind::PointerUp
                                : InputEvent::Kind::PointerMove;
        ev.position = {f.NumberOf(e[1], "x", -kMaxCoordinate, kMaxCoordinate),
                       f.NumberOf(e[2], "y", -kMaxCoordinate, kMaxCoordinate)};
    } else if (kind == "kd" || kind == "ku") {
        if (e.size() != 2 || !e[1].is_string()) Damaged(f.line(), "a key event is not [kind, key]");
        ev.kind = kind == "kd" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        ev.key = Input::KeyFromName(e[1].get<std::string>());
        // None is the answer for an unknown name, and letting it through would play a key press
        // that means nothing.
        if (ev.key == Input::Key::None)
            Damaged(f.line(), fmt::format("no key is named {}", e[1].dump()));
    } else {
        Damaged(f.line(), fmt::format("no event is of kind {}", e[0].dump()));
    }
    return ev;
}

ReplayAction ActionOf(const Fields& f, const Json& a) {
    // The value is text or left out. ["X"] gives an action with no value, ["X", ""] one with an
    // empty value, and the two stay distinct.
    if (!a.is_array() || a.empty() || a.size() > 2 || !a[0].is_string() ||
        (a.size() == 2 && !a[1].is_string()))
        Damaged(f.line(), "an action is not [name] or [name, value]");
    ReplayAction action{a[0].get<std::string>(), std::nullopt};
    if (a.size() == 2) action.value = a[1].get<std::string>();
    return action;
}

// Reads one frame line into the replay (a run of `n` frames adds n).
void AddFrames(Replay& r, const Json& j, size_t line, std::optional<float>& dt) {
    const Fields f(j, line);
    // An unknown field is refused rather than skipped, as playing on without it could give a
    // different run.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "dt" && k != "n" && k != "e" && k != "a" && k != "s")
            Damaged(line, fmt::format("a frame has no field \"{}\"", k));
    }
    // `dt` belongs to Parse and lives across lines, so a line without the field repeats the last
    // time given. Only the first frame line must have one.
    if (f.Has("dt")) dt = f.Number("dt", 0.f, kMaxFrameTime);
    if (!dt) Damaged(line, "the first frame has no \"dt\"");
    ReplayFrame frame;
    frame.dt = *dt;
    if (f.Has("n")) {
        // The run is stored as copies of one frame, so any input on it would have to play n times.
        if (f.Has("e") || f.Has("a") || f.Has("s"))
            Damaged(line, "a run of frames (\"n\") holds input");
        const int64_t n = f.Whole("n", 1, 1000000000);
        // Checked before the insert, so an oversized run is reported as damage of this line
        // instead of failing inside the vector.
        if (r.frames.size() + static_cast<size_t>(n) > r.frames.max_size() / 2)
            Damaged(line, "too many frames");
        r.frames.insert(r.frames.end(), static_cast<size_t>(n), frame);
        return;
    }
    if (f.Has("s")) {
        const Json& s = f.Array("s");
        if (s.size() != 3) Damaged(line, "a screen is not [width, height, pixel ratio]");
        // The index is taken before the push: the first screen change gets 0, the second 1.
        frame.screen = static_cast<int32_t>(r.screens.size());
        r.screens.push_back(ScreenOf(f, s[0], s[1], s[2]));
    }
    // The start is noted before the events go in and the count worked out after. With 5 events
    // already held and 2 on this line, firstEvent is 5 and eventCount 2. Actions follow the same
    // pattern below.
    frame.firstEvent = static_cast<uint32_t>(r.events.size());
    if (f.Has("e")) {
        for (const Json& e : f.Array("e")) r.events.push_back(EventOf(f, e));
    }
    frame.eventCount = static_cast<uint32_t>(r.events.size()) - frame.firstEvent;
    frame.firstAction = static_cast<uint32_t>(r.actions.size());
    if (f.Has("a")) {
        for (const Json& a : f.Array("a")) r.actions.push_back(ActionOf(f, a));
    }
    frame.actionCount = static_cast<uint32_t>(r.actions.size()) - frame.firstAction;
    r.frames.push_back(frame);
}

ReplayEnd EndOf(const Json& j, size_t line) {
    // Parse has already found "end" in the line, so this lookup succeeds; the value must still be
    // an object.
    const Fields f(j.at("end"), line);
    ReplayEnd e;
    e.frames = static_cast<uint64_t>(f.Whole("frames", 0, std::numeric_limits<int64_t>::max()));
    e.inputs = f.Text("inputs");
    e.commit = f.Text("commit");
    e.assets = f.Text("assets");
    e.outcome = f.At("outcome");
    if (!e.outcome.is_object()) Damaged(line, "\"outcome\" is not an object");
    return e;
}

Json Parsed(std::string_view text, size_t line) {
    // Turns the library's parse error into a ReplayError that names the line. Damaged does not
    // return, so no value is needed after the catch.
    try {
        return Json::parse(text);
    } catch (const Json::parse_error&) {
        Damaged(line, "not JSON");
    }
}

}  // namespace

Replay Replay::Parse(std::string_view text) {
    Replay r;
    if (text.empty()) Damaged(1, "the file is empty");
    if (text.back() != '\n') {
        Damaged(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1,
                "the file ends inside a line (cut short?)");
    }
    // Hashing nothing gives the starting value, from which each line carries on.
    uint64_t hash = HashBytes({});
    std::optional<float> dt;
    size_t line = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t next = text.find('\n', at);
        const std::string_view body = text.substr(at, next - at);
        ++line;
        // The closing line must be the last; even an empty line after it is damage.
        if (r.end) Damaged(line, "there is more after the closing line");
        const Json j = Parsed(body, line);
        if (line == 1) {
            r.header = HeaderOf(j);
        } else if (j.is_object() && j.contains("end")) {
            r.end = EndOf(j, line);
            r.endOffset = at;
        } else {
            AddFrames(r, j, line, dt);
        }
        // The newline is hashed too, since the checksum covers the file's bytes. By now `end` is
        // set for the closing line, which leaves it out of its own checksum.
        if (!r.end) hash = HashBytes(text.substr(at, next + 1 - at), hash);
        at = next + 1;
    }
    r.inputsHash = HashText(hash);
    if (!r.end) r.endOffset = text.size();
    // A run that never closed has nothing to compare with and is accepted as it stands. Otherwise
    // the frame count is compared first, as its message says more than a failed checksum.
    if (r.end) {
        if (r.end->frames != r.frames.size())
            Damaged(line, fmt::format("the closing line counts {} frames; the file holds {}",
                                      r.end->frames, r.frames.size()));
        if (r.end->inputs != r.inputsHash)
            Damaged(line, "the header and frames do not match the closing line's checksum");
    }
    return r;
}

Replay Replay::Read(const std::filesystem::path& file) {
    std::error_code error;
    // The size is asked for before opening, so a huge file is refused without being loaded into
    // memory.
    const uintmax_t size = std::filesystem::file_size(file, error);
    if (error) throw ReplayError(ReplayError::Kind::Damaged, "cannot read it: " + error.message());
    if (size > kMaxFileBytes)
        throw ReplayError(ReplayError::Kind::Damaged,
                          fmt::format("{} bytes is more than a replay can be", size));
    // Cleared so that the message below does not show an error left by an earlier call.
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them this line would
    // declare a function.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof())
        throw ReplayError(ReplayError::Kind::Damaged,
                          std::string("cannot read it: ") + std::strerror(errno));
    return Parse(text);
}

// Read and Parse do not make this check, so whoever plays the replay must call it.
void Replay::CheckBuild(std::string_view kind) const {
    if (header.build == kind) return;
    throw ReplayError(ReplayError::Kind::Build,
                      fmt::format("recorded by the {} build; this is the {} build, whose maths "
                                  "libraries differ, so it would not play the same",
                                  header.build, kind));
}

void Replay::RewriteEnd(const std::filesystem::path& file, uint64_t endOffset,
                        const ReplayEnd& end) {
    std::error_code error;
    // `endOffset` must come from parsing this same file. It cuts off the old closing line, or
    // nothing when there was none, and the append below starts right there.
    std::filesystem::resize_file(file, endOffset, error);
    if (error) throw std::runtime_error("cannot rewrite " + file.string() + ": " + error.message());
    // Binary mode keeps '\n' a single byte on each platform, in step with the byte offsets and
    // hashes.
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << EndLine(end) << '\n';
    // Flushed before the check, so that a failure to write out buffered text is seen as well.
    out.flush();
    if (!out) throw std::runtime_error("cannot rewrite " + file.string());
}

std::string Replay::HeaderLine(const ReplayHeader& h) {
    Json save = Json::array();
    for (const Entry& e : h.save) save.push_back(EntryJson(e));
    const Json j = {
        {"format", kFormat},
        {"version", h.version},
        {"build", h.build},
        {"commit", h.commit},
        {"assets", h.assets},
        {"seed", h.seed},
        {"screen",
         {{"width", h.screen.width},
          {"height", h.screen.height},
          {"pixelRatio", h.screen.pixelRatio}}},
        {"save", save},
        {"commands", h.commands},
        {"recordedWith", h.recordedWith},
    };
    // Keys and text from an edited save may hold bytes that are not UTF-8: replaced, not fatal.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string Replay::EndLine(const ReplayEnd& e) {
    const Json j = {{"end",
                     {{"frames", e.frames},
                      {"inputs", e.inputs},
                      {"commit", e.commit},
                      {"assets", e.assets},
                      {"outcome", e.outcome}}}};
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string Replay::FrameLine(std::optional<float> dt, uint32_t repeat, const ReplayScreen* screen,
                              const InputEvent* events, size_t eventCount,
                              const ReplayAction* actions, size_t actionCount) {
    std::string line = "{";
    // Starts a field, with a comma unless the line still holds just its brace: a time of 0.5 and a
    // repeat of 120 give {"dt":0.5,"n":120}. With nothing to write the line is {}, which reads as
    // one frame of the last time.
    auto field = [&line](const char* name) {
        if (line.size() > 1) line += ',';
        line += fmt::format("\"{}\":", name);
    };
    if (dt) {
        field("dt");
        line += FloatText(*dt);
    }
    // The caller must not combine a repeat with a screen, events or actions: AddFrames refuses
    // such a line.
    if (repeat > 1) {
        field("n");
        line += std::to_string(repeat);
    }
    if (screen) {
        field("s");
        line +=
            fmt::format("[{},{},{}]", screen->width, screen->height, FloatText(screen->pixelRatio));
    }
    if (eventCount > 0) {
        field("e");
        line += '[';
        for (size_t i = 0; i < eventCount; ++i) {
            const InputEvent& e = events[i];
            if (i > 0) line += ',';
            switch (e.kind) {
                case InputEvent::Kind::PointerDown:
                case InputEvent::Kind::PointerUp:
                case InputEvent::Kind::PointerMove: {
                    const char* k = e.kind == InputEvent::Kind::PointerDown ? "d"
                                    : e.kind == InputEvent::Kind::PointerUp ? "u"
                                                                            : "m";
                    line += fmt::format("[\"{}\",{},{}]", k, FloatText(e.position.x),
                                        FloatText(e.position.y));
                    break;
                }
                case InputEvent::Kind::KeyDown:
                case InputEvent::Kind::KeyUp:
                    line += fmt::format("[\"{}\",\"{}\"]",
                                        e.kind == InputEvent::Kind::KeyDown ? "kd" : "ku",
                                        Input::KeyName(e.key));
                    break;
            }
        }
        line += ']';
    }
    if (actionCount > 0) {
        field("a");
        // Names and values are free text, so they go through the JSON library for escaping.
        Json list = Json::array();
        for (size_t i = 0; i < actionCount; ++i) {
            Json a = Json::array({actions[i].name});
            if (actions[i].value) a.push_back(*actions[i].value);
            list.push_back(a);
        }
        line += list.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    line += '}';
    return line;
}

// Passing an earlier result as `hash` continues it, which lets Parse work line by line and get the
// same hash as over the whole text.
uint64_t Replay::HashBytes(std::string_view bytes, uint64_t hash) {
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string Replay::HashText(uint64_t hash) {
    // Padded with zeros to 16 digits, as hashes are compared as text: 255 gives 00000000000000ff.
    return fmt::format("{:016x}", hash);
}

// For 0.1f this gives "0.1", where going through double would give 0.10000000149011612.
std::string Replay::FloatText(float value) {
    // {fmt}'s shortest form reads back as the same float; should a reader's rounding through
    // double ever disagree, the double's own shortest form is exact for both.
    std::string text = fmt::format("{}", value);
    if (static_cast<float>(std::strtod(text.c_str(), nullptr)) != value)
        text = fmt::format("{}", static_cast<double>(value));
    return text;
}

}  // namespace engine
