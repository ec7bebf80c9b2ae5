#pragma once
// Mesh: vertex data (positions, normals, uvs, colours) with triangle lists per
// sub-mesh, its local bounds, and the combining of meshes under their matrices.
//
//   auto mesh = std::make_shared<engine::Mesh>();
//   mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
//   mesh->SetTriangles({0, 1, 2}, 0);                 // sub-mesh 0
//   engine::Bounds b = mesh->bounds();                 // recomputed with the vertices
//   combined->CombineMeshes({{mesh, 0, pose}, {other, 0, pose2}});
//
// Optional channels (normals, uvs, colours, bone weights, blend-shape deltas) are
// either empty or one per vertex. Setting new vertices keeps the other channels;
// set them again to match. Shared by std::shared_ptr; Destroy() makes it read as
// gone. Main thread only.

#include "engine/Math/Bounds.h"
#include "engine/Math/Color.h"
#include "engine/Math/Matrix4.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Ref.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Mesh;

// Up to four bones that move one vertex; unused slots have weight 0.
struct BoneWeight {
  std::array<int, 4> boneIndex{};
  std::array<float, 4> weight{};
};

// A morph target: per-vertex offsets added with the shape's weight (0..1).
struct BlendShape {
  std::string name;
  std::vector<Vector3> deltaVertices;
  std::vector<Vector3> deltaNormals;  // empty or one per vertex
};

// One part of a combine: a sub-mesh of a mesh placed by a matrix.
struct CombineInstance {
  std::shared_ptr<Mesh> mesh;
  int subMeshIndex = 0;
  Matrix4 transform = Matrix4::Identity();
};

class Mesh : public EngineObject {
 public:
  Mesh() = default;
  Mesh(const Mesh&) = default;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }

  /* VERTICES */
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  const std::vector<Vector3>& vertices() const { return vertices_; }
  // Recomputes the bounds.
  void SetVertices(std::vector<Vector3> v);
  const std::vector<Vector3>& normals() const { return normals_; }
  void SetNormals(std::vector<Vector3> n);
  const std::vector<Vector2>& uv() const { return uv_; }
  void SetUVs(std::vector<Vector2> uv);
  const std::vector<Color>& colors() const { return colors_; }
  void SetColors(std::vector<Color> c);

  /* SKINNING AND MORPHING */
  const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
  void SetBoneWeights(std::vector<BoneWeight> w);
  int blendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
  const std::vector<BlendShape>& blendShapes() const { return blendShapes_; }
  // Throws ArgumentException when the deltas do not match the vertex count.
  void AddBlendShape(BlendShape shape);
  // -1 when no shape has that name.
  int GetBlendShapeIndex(const std::string& name) const;

  /* TRIANGLES */
  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  void SetSubMeshCount(int count);
  // Index triples into the vertices; throws ArgumentException for an index out of
  // range or a count that is not a multiple of three. Grows the sub-mesh count.
  void SetTriangles(std::vector<int> indices, int subMesh);
  const std::vector<int>& GetTriangles(int subMesh) const;
  // All sub-meshes' triangles in order.
  std::vector<int> triangles() const;

  /* BOUNDS (local space) */
  const Bounds& bounds() const { return bounds_; }
  void SetBounds(const Bounds& b) { bounds_ = b; }
  void RecalculateBounds();

  // Replaces this mesh with the instances' geometry, each transformed by its matrix
  // (when useMatrices). mergeSubMeshes gives one sub-mesh, else one per instance.
  // A channel present on any instance is kept, filled with zero uvs / white colours
  // / zero normals for instances that lack it. Bone weights and blend shapes are
  // dropped.
  void CombineMeshes(const std::vector<CombineInstance>& instances, bool mergeSubMeshes = true,
                     bool useMatrices = true);

  void Clear();
  void Destroy() { MarkDestroyed(); }

  // Grows with every change of vertices, channels or triangles, so that a drawing
  // backend knows when its copy of the mesh is stale.
  uint64_t version() const { return version_; }

 private:
  void CheckChannel(size_t n, const char* what) const;
  std::string name_;
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<BoneWeight> boneWeights_;
  std::vector<BlendShape> blendShapes_;
  std::vector<std::vector<int>> subMeshes_;
  Bounds bounds_;
  uint64_t version_ = 0;
};

}  // namespace engine
