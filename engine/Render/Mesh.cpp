/*
 * Holds a mesh's vertex channels and its index lists per sub-mesh. Vertices come first: the
 * setters of the other channels and of triangles check against the current vertex count and throw
 * before they change anything. Each change to this data raises version_, and new vertices also
 * refresh the bounds. CombineMeshes builds its result in local vectors and moves it into the
 * members at the end.
 */
#include "engine/Render/Mesh.h"

#include "engine/Core/Exception.h"

#include <fmt/format.h>

namespace engine {

// An empty channel passes and means the mesh has none; otherwise the count must match exactly, so
// 3 normals for 4 vertices throw.
void Mesh::CheckChannel(size_t n, const char* what) const {
  if (n != 0 && n != vertices_.size())
    throw ArgumentException(fmt::format("{} {} given for {} vertices", n, what, vertices_.size()));
}

void Mesh::SetVertices(std::vector<Vector3> v) {
  vertices_ = std::move(v);
  ++version_;
  RecalculateBounds();
}
void Mesh::SetNormals(std::vector<Vector3> n) {
  CheckChannel(n.size(), "normals");
  normals_ = std::move(n);
  ++version_;
}
void Mesh::SetUVs(std::vector<Vector2> uv) {
  CheckChannel(uv.size(), "uvs");
  uv_ = std::move(uv);
  ++version_;
}
void Mesh::SetColors(std::vector<Color> c) {
  CheckChannel(c.size(), "colours");
  colors_ = std::move(c);
  ++version_;
}

void Mesh::SetBoneWeights(std::vector<BoneWeight> w) {
  CheckChannel(w.size(), "bone weights");
  boneWeights_ = std::move(w);
  ++version_;
}

void Mesh::AddBlendShape(BlendShape shape) {
  // Compared directly instead of through CheckChannel, which would let empty deltas pass on a mesh
  // that has vertices.
  if (shape.deltaVertices.size() != vertices_.size())
    throw ArgumentException(fmt::format("blend shape '{}' has {} deltas for {} vertices", shape.name,
                                        shape.deltaVertices.size(), vertices_.size()));
  CheckChannel(shape.deltaNormals.size(), "blend-shape normals");
  blendShapes_.push_back(std::move(shape));
  ++version_;
}

// Searches in insertion order, and AddBlendShape does not refuse duplicates, so the first of
// several shapes with one name wins.
int Mesh::GetBlendShapeIndex(const std::string& name) const {
  for (size_t i = 0; i < blendShapes_.size(); ++i) {
    if (blendShapes_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void Mesh::SetSubMeshCount(int count) {
  if (count < 0) throw ArgumentOutOfRangeException("sub-mesh count must not be negative");
  subMeshes_.resize(static_cast<size_t>(count));
  ++version_;
}

void Mesh::SetTriangles(std::vector<int> indices, int subMesh) {
  if (subMesh < 0) throw ArgumentOutOfRangeException("sub-mesh index must not be negative");
  if (indices.size() % 3 != 0) throw ArgumentException("triangle index count must be a multiple of 3");
  // All indices are checked before the sub-mesh list grows, so a rejected call leaves the mesh as
  // it was.
  for (int i : indices) {
    if (i < 0 || i >= vertexCount())
      throw ArgumentException(fmt::format("triangle index {} out of range for {} vertices", i, vertexCount()));
  }
  // Setting sub-mesh 2 on a mesh with none creates 0 and 1 as empty lists. version_ then rises
  // twice, so callers can rely on it changing but not on the size of the step.
  if (subMesh >= subMeshCount()) SetSubMeshCount(subMesh + 1);
  subMeshes_[static_cast<size_t>(subMesh)] = std::move(indices);
  ++version_;
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
  if (subMesh < 0 || subMesh >= subMeshCount())
    throw ArgumentOutOfRangeException(fmt::format("sub-mesh {} of {}", subMesh, subMeshCount()));
  return subMeshes_[static_cast<size_t>(subMesh)];
}

std::vector<int> Mesh::triangles() const {
  std::vector<int> all;
  for (auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
  return all;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starting from the first vertex, not from a default box, keeps points out of the result that
  // the mesh does not have.
  Bounds b(vertices_[0], Vector3::Zero());
  for (auto& v : vertices_) b.Encapsulate(v);
  bounds_ = b;
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  colors_.clear();
  boneWeights_.clear();
  blendShapes_.clear();
  subMeshes_.clear();
  bounds_ = Bounds();
  ++version_;
}

void Mesh::CombineMeshes(const std::vector<CombineInstance>& instances, bool mergeSubMeshes, bool useMatrices) {
  bool anyNormals = false, anyUv = false, anyColors = false;
  // This pass checks the instances before any geometry is built and finds out which optional
  // channels the result needs.
  for (auto& in : instances) {
    if (!in.mesh) throw ArgumentNullException("a combine instance has no mesh");
    in.mesh->GetTriangles(in.subMeshIndex);  // throws for a missing sub-mesh
    anyNormals |= !in.mesh->normals_.empty();
    anyUv |= !in.mesh->uv_.empty();
    anyColors |= !in.mesh->colors_.empty();
  }
  std::vector<Vector3> vertices, normals;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  std::vector<std::vector<int>> subMeshes;
  if (mergeSubMeshes) subMeshes.emplace_back();
  for (auto& in : instances) {
    const Mesh& m = *in.mesh;
    // The number of vertices gathered so far is the offset for this mesh's indices: after a
    // 3-vertex mesh, index 1 becomes 4.
    const int base = static_cast<int>(vertices.size());
    // Normals follow the inverse transpose so that non-uniform scale keeps them
    // perpendicular to their surfaces.
    const Matrix4 normalMatrix = in.transform.inverse().transpose();
    for (size_t i = 0; i < m.vertices_.size(); ++i) {
      vertices.push_back(useMatrices ? in.transform.MultiplyPoint3x4(m.vertices_[i]) : m.vertices_[i]);
      if (anyNormals) {
        Vector3 n = m.normals_.empty() ? Vector3::Zero() : m.normals_[i];
        // Normalized again because scale in the matrix changes the length; the zero filler has no
        // direction and is left alone.
        if (useMatrices && !m.normals_.empty()) n = normalMatrix.MultiplyVector(n).normalized();
        normals.push_back(n);
      }
      if (anyUv) uv.push_back(m.uv_.empty() ? Vector2() : m.uv_[i]);
      if (anyColors) colors.push_back(m.colors_.empty() ? Color::White() : m.colors_[i]);
    }
    if (!mergeSubMeshes) subMeshes.emplace_back();
    for (int index : m.GetTriangles(in.subMeshIndex)) subMeshes.back().push_back(base + index);
  }
  // The members are replaced only now, so this mesh may itself be one of the instances: its old
  // data has been read to the end.
  vertices_ = std::move(vertices);
  normals_ = std::move(normals);
  uv_ = std::move(uv);
  colors_ = std::move(colors);
  // A combined mesh is static geometry: skinning and morphs do not carry over.
  boneWeights_.clear();
  blendShapes_.clear();
  subMeshes_ = std::move(subMeshes);
  ++version_;
  RecalculateBounds();
}

}  // namespace engine
