/*
 * Turns authored parts, or geometry handed over in code, into one vertex array with an index range
 * per slot and per-vertex morph offsets. Reading through the accessors runs Build once if nothing
 * has been built, which is why the geometry is mutable and const methods can fill it. SetGeometry
 * fills the same state directly and marks it built. Each change ends by raising the version, and
 * Deform blends the stored offsets into copies, leaving the rest pose alone.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

namespace engine {
namespace {
// Joins the field to the path recorded when the part or pose was read, so an error found during
// the build still points at the authored text.
[[noreturn]] void Fail(const SourceLocation& at, const std::string& field,
                       const std::string& message) {
    throw DataError(at.file, at.path + "/" + field, message);
}
}  // namespace

std::unique_ptr<Mesh> Mesh::FromData(std::string name, MeshData data) {
    auto m = std::make_unique<Mesh>();
    m->SetName(std::move(name));
    m->SetGeometry(std::move(data));
    return m;
}

// The ranges are checked before any member changes, so a throw leaves the old geometry in place.
// Part ranges go too, since they describe vertices that no longer exist.
void Mesh::SetGeometry(MeshData data, std::vector<SubMesh> subs) {
    if (subs.empty()) subs.push_back({0, static_cast<uint32_t>(data.indices.size())});
    for (const SubMesh& s : subs) {
        if (s.indexStart + s.indexCount > data.indices.size()) {
            throw std::out_of_range("Mesh::SetGeometry: subMeshes");
        }
    }
    _data = std::move(data);
    _subMeshes = std::move(subs);
    _morphs.clear();
    _partRanges.clear();
    _built = true;
    ComputeBounds();
    ++_version;
}

int Mesh::AddBlendShape(std::string name, std::vector<glm::vec3> dp, std::vector<glm::vec3> dn) {
    // Builds first, so that the vertex count to compare with exists and a later first read doesn't
    // build over the new target.
    Built();
    if (dp.size() != _data.positions.size()) {
        throw std::out_of_range("Mesh::AddBlendShape: deltaPositions");
    }
    if (dn.empty()) dn.assign(dp.size(), glm::vec3(0));
    if (dn.size() != dp.size()) throw std::out_of_range("Mesh::AddBlendShape: deltaNormals");
    _morphs.push_back({std::move(name), std::move(dp), std::move(dn)});
    ++_version;
    return static_cast<int>(_morphs.size() - 1);
}

// With duplicate names the first one wins.
int Mesh::GetBlendShapeIndex(std::string_view name) const {
    const auto& m = morphTargets();
    for (size_t i = 0; i < m.size(); ++i) {
        if (m[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const std::string& Mesh::GetBlendShapeName(int index) const {
    const auto& m = morphTargets();
    if (index < 0 || index >= static_cast<int>(m.size())) throw std::out_of_range("index");
    return m[index].name;
}

// The pair is the first vertex and one past the last: a 4-vertex part followed by a 3-vertex one
// gives (0, 4) and (4, 7).
std::pair<uint32_t, uint32_t> Mesh::PartVertexRange(std::string_view partName) const {
    Built();
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].name == partName) return _partRanges[i];
    }
    throw std::out_of_range("partName");
}

void Mesh::ComputeBounds() const {
    if (_data.positions.empty()) {
        _min = _max = glm::vec3(0);
        return;
    }
    // Starting from a vertex rather than zero keeps the origin out of the box: x values 2 and 5
    // give 2 to 5, not 0 to 5.
    _min = _max = _data.positions[0];
    for (const auto& p : _data.positions) {
        _min = glm::min(_min, p);
        _max = glm::max(_max, p);
    }
}

// Works in local variables and stores them at the end, so a DataError part-way leaves the previous
// geometry whole. A mesh with parts is rebuilt on every direct call, which replaces geometry and
// morph targets set in code.
void Mesh::Build() const {
    // Geometry made in code has no parts to rebuild from.
    if (parts.empty() && _built) return;
    // Covers both the named slots and the highest index a part uses, and is at least 1: two names
    // and a part in slot 4 give 5 slots.
    const int slotCount = [&] {
        int n = std::max<int>(1, static_cast<int>(slots.size()));
        for (const MeshPart& p : parts) n = std::max(n, p.slot.index + 1);
        return n;
    }();
    // A name takes precedence over the index and resolves to its position in slots.
    auto slotOf = [&](const MeshPart& p) {
        if (p.slot.name.empty()) return p.slot.index;
        auto it = std::find(slots.begin(), slots.end(), p.slot.name);
        if (it == slots.end()) Fail(p.source, "slot", "no slot named \"" + p.slot.name + "\"");
        return static_cast<int>(it - slots.begin());
    };
    auto partIndex = [&](const MeshMorphPose& pose) {
        for (size_t i = 0; i < parts.size(); ++i) {
            if (parts[i].name == pose.part) return i;
        }
        Fail(pose.source, "part", "no part named \"" + pose.part + "\"");
    };

    // Vertices stay in part order; indices are grouped by slot so each slot is one range.
    MeshData data;
    std::vector<std::vector<uint32_t>> slotIndices(slotCount);
    std::vector<MeshData> local(parts.size());
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    for (size_t i = 0; i < parts.size(); ++i) {
        const MeshPart& p = parts[i];
        const int slot = slotOf(p);
        // The unplaced shape is kept because blend-shape poses start from it, not from the part's
        // rest position.
        local[i] = p.Generate();
        MeshData placed = local[i];
        placed.ApplyTransform(p.Pose());
        const uint32_t base = static_cast<uint32_t>(data.vertexCount());
        ranges.push_back({base, base + static_cast<uint32_t>(placed.vertexCount())});
        for (uint32_t idx : placed.indices) slotIndices[slot].push_back(base + idx);
        // These indices are already filed under their slot; left in, Append would add them a
        // second time.
        placed.indices.clear();
        data.Append(placed);
    }
    std::vector<SubMesh> subs;
    // An unused slot still gets a range, of zero indices, so that sub-mesh numbers keep matching
    // slot numbers. Slots with 6, 0 and 3 indices give (0, 6), (6, 0) and (6, 3).
    for (auto& si : slotIndices) {
        subs.push_back(
            {static_cast<uint32_t>(data.indices.size()), static_cast<uint32_t>(si.size())});
        data.indices.insert(data.indices.end(), si.begin(), si.end());
    }

    std::vector<MorphTarget> morphs;
    for (const MeshBlendShape& bs : blendShapes) {
        MorphTarget t{bs.name, std::vector<glm::vec3>(data.vertexCount(), glm::vec3(0)),
                      std::vector<glm::vec3>(data.vertexCount(), glm::vec3(0))};
        for (const MeshMorphPose& pose : bs.parts) {
            const size_t pi = partIndex(pose);
            MeshPart target = parts[pi];
            // Given values replace the part's own rather than adding to them; the others stay as
            // in the rest pose.
            if (pose.hasPosition) target.position = pose.position;
            if (pose.hasRotation) target.rotation = pose.rotation;
            if (pose.hasScale) target.scale = pose.scale;
            MeshData moved = local[pi];
            moved.ApplyTransform(target.Pose());
            const uint32_t base = ranges[pi].first;
            for (size_t v = 0; v < moved.vertexCount(); ++v) {
                // Offsets run from the placed vertex to the moved one, so full weight lands on the
                // pose: rest x 1 and posed x 3 store 2. Parts without a pose keep zero offsets,
                // and a second pose for the same part overwrites the first.
                t.deltaPositions[base + v] = moved.positions[v] - data.positions[base + v];
                t.deltaNormals[base + v] = moved.normals[v] - data.normals[base + v];
            }
        }
        morphs.push_back(std::move(t));
    }

    _data = std::move(data);
    _subMeshes = std::move(subs);
    _morphs = std::move(morphs);
    _partRanges = std::move(ranges);
    _built = true;
    ComputeBounds();
    ++_version;
}

void Mesh::Deform(const std::vector<float>& weights, std::vector<glm::vec3>& outPositions,
                  std::vector<glm::vec3>& outNormals) const {
    Built();
    outPositions = _data.positions;
    outNormals = _data.normals;
    // Surplus weights are ignored, and shapes without a weight don't contribute.
    const size_t n = std::min(weights.size(), _morphs.size());
    bool any = false;
    for (size_t m = 0; m < n; ++m) {
        // A weight of 50 becomes 0.5, so an offset of 2 moves the vertex by 1. Nothing clamps the
        // weight here.
        const float w = weights[m] / 100.f;
        if (w == 0) continue;
        any = true;
        const MorphTarget& t = _morphs[m];
        for (size_t v = 0; v < outPositions.size(); ++v) {
            outPositions[v] += t.deltaPositions[v] * w;
            outNormals[v] += t.deltaNormals[v] * w;
        }
    }
    // Summed offsets change the normals' length, so they are brought back to 1 once, after all
    // shapes. Near-zero normals are left alone to avoid dividing by zero.
    if (any) {
        for (auto& nrm : outNormals) {
            const float len = glm::length(nrm);
            if (len > 1e-12f) nrm /= len;
        }
    }
}

}  // namespace engine
