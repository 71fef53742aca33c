/*
 * Collects debug lines in one process-wide list, with one current colour, and runs the registered
 * sources that add to it. A frame calls DrawSources, reads the lines and then calls Clear; without
 * the last step they pile up to the limit.
 */
#include "engine/render/DebugLines.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"

namespace engine {
namespace {
Color s_color = Color::White();
std::vector<DebugLines::Line> s_lines;
// Registrations, not state: kept across the statics reset.
std::vector<DebugLines::Source>& Sources() {
    static std::vector<DebugLines::Source> sources;
    return sources;
}
}  // namespace

SPARK_STATIC_RESET(DebugLines_Reset) {
    s_color = Color::White();
    s_lines.clear();
}

const Color& DebugLines::color() {
    return s_color;
}
void DebugLines::SetColor(const Color& c) {
    s_color = c;
}
void DebugLines::DrawLine(const glm::vec3& from, const glm::vec3& to) {
    DrawLine(from, to, s_color);
}
void DebugLines::DrawLine(const glm::vec3& from, const glm::vec3& to, const Color& c) {
    if (s_lines.size() < kMaxLines) s_lines.push_back({from, to, c});
}
const std::vector<DebugLines::Line>& DebugLines::lines() {
    return s_lines;
}
void DebugLines::Clear() {
    s_lines.clear();
}

void DebugLines::AddSource(Source source) {
    auto& all = Sources();
    // Null is refused here, so DrawSources can call each entry unchecked.
    if (source && std::find(all.begin(), all.end(), source) == all.end()) all.push_back(source);
}

void DebugLines::DrawSources() {
    // A source must not call AddSource with a new one, as growing the list would invalidate this
    // loop's iterators.
    for (Source source : Sources()) {
        try {
            source();
        } catch (const std::exception& e) {
            Log::Error("debug lines: a source failed: {}", e.what());
        }
    }
}

}  // namespace engine
