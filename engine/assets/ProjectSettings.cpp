/*
 * Turns the project settings file into a ProjectSettings value and sets up the layers and tags on
 * the way. Everything is gathered in locals and handed to Layers in one call at the end, so a file
 * that fails halfway leaves the previous layer setup in place. Layer names must be read before
 * collision pairs, which refer to them by name.
 */
#include "engine/assets/ProjectSettings.h"

#include <fstream>
#include <sstream>

#include "engine/core/Layers.h"
#include "engine/core/Serialization.h"

namespace engine {

ProjectSettings ProjectSettings::Load(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw DataError(file, "", "cannot open file");
    std::stringstream ss;
    ss << in.rdbuf();
    Json j;
    try {
        j = Json::parse(ss.str());
    } catch (const Json::exception& e) {
        // Not only parse errors: a number too large for a double ("1e400") is an out_of_range.
        throw DataError(file, "", std::string("malformed JSON: ") + e.what());
    }
    ReadContext c(file, nullptr);
    if (!j.is_object()) c.Fail("expected an object");

    std::array<std::string, Layers::kCount> names;
    names[0] = "Default";
    std::array<uint32_t, Layers::kCount> collides{};
    // Without a "collisions" key these full masks stay, and every layer meets every other.
    collides.fill(0xffffffffu);
    std::vector<std::string> tags = {"Untagged"};
    ProjectSettings settings;

    if (j.contains("layers")) {
        ReadContext::Scope s(c, "layers");
        const Json& l = j["layers"];
        if (!l.is_object()) c.Fail("expected an object of index: name");
        for (auto it = l.begin(); it != l.end(); ++it) {
            ReadContext::Scope k(c, it.key());
            int index = -1;
            try {
                // A key stoi cannot convert, such as "x" or a number beyond int, leaves index at
                // -1, and the range test below reports it.
                index = std::stoi(it.key());
            } catch (...) {
            }
            if (index < 0 || index >= Layers::kCount) c.Fail("layer index must be 0 to 31");
            if (!it.value().is_string()) c.Fail("expected a layer name");
            names[index] = it.value().get<std::string>();
        }
    }
    // Gives the lowest index that carries the name, so a name used twice always means its first
    // layer.
    auto layerOf = [&](const Json& v) {
        if (!v.is_string()) c.Fail("expected a layer name");
        for (int i = 0; i < Layers::kCount; ++i) {
            if (names[i] == v.get<std::string>()) return i;
        }
        c.Fail("unknown layer \"" + v.get<std::string>() + "\"");
    };
    if (j.contains("collisions")) {
        ReadContext::Scope s(c, "collisions");
        const Json& pairs = j["collisions"];
        if (!pairs.is_array()) c.Fail("expected an array of layer pairs");
        // The key turns the default around: only listed pairs interact, and an empty array means
        // that nothing collides.
        collides.fill(0);
        for (size_t i = 0; i < pairs.size(); ++i) {
            ReadContext::Scope p(c, i);
            if (!pairs[i].is_array() || pairs[i].size() != 2)
                c.Fail("expected a pair of layer names");
            int a, b;
            {
                ReadContext::Scope p0(c, size_t{0});
                a = layerOf(pairs[i][0]);
            }
            {
                // The scope for the first name has closed by now, so a bad second name in the
                // fourth pair is reported at /collisions/3/1.
                ReadContext::Scope p1(c, size_t{1});
                b = layerOf(pairs[i][1]);
            }
            // Both directions are set to keep the table symmetric: a pair of layers 3 and 8 puts
            // bit 8 (0x100) in collides[3] and bit 3 (0x8) in collides[8]. The unsigned 1u keeps
            // the shift valid for layer 31.
            collides[a] |= 1u << b;
            collides[b] |= 1u << a;
        }
    }
    if (j.contains("tags")) {
        ReadContext::Scope s(c, "tags");
        FieldTraits<std::vector<std::string>>::Read(j["tags"], tags, c);
    }
    if (j.contains("scenes")) {
        ReadContext::Scope s(c, "scenes");
        FieldTraits<std::vector<std::string>>::Read(j["scenes"], settings.scenes, c);
    }
    if (j.contains("display")) {
        ReadContext::Scope s(c, "display");
        const Json& d = j["display"];
        if (!d.is_object()) c.Fail("expected an object");
        auto readLimit = [&](const char* key, float& out) {
            if (!d.contains(key)) return;
            ReadContext::Scope k(c, key);
            FieldTraits<float>::Read(d[key], out, c);
            // Written as a negation so that NaN fails too; `out < 0` would let it through.
            if (!(out >= 0)) c.Fail("expected 0 (no limit) or more");
        };
        readLimit("maxAspect", settings.display.maxAspect);
        readLimit("sceneMaxPixelRatio", settings.display.sceneMaxPixelRatio);
    }
    Layers::Configure(names, collides, tags);
    return settings;
}

}  // namespace engine
