#include "engine/render/DebugLines.h"

#include "engine/core/Statics.h"

namespace engine {
namespace {
Color s_color = Color::White();
std::vector<DebugLines::Line> s_lines;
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

}  // namespace engine
