#pragma once
// InstancedMeshRenderer: draws one mesh (its first sub-mesh) many times in one
// instanced draw. Instance i takes matrix i of the matrix buffer (4×4 floats, relative
// to this renderer's object) and colour i of the colour buffer (linear RGBA floats,
// multiplied into the mesh's vertex colours and the material's colour), for the first
// instanceCount instances.
//
//   auto* cell = obj->AddComponent<engine::InstancedMeshRenderer>();
//   cell->SetMesh(cubeMesh);
//   cell->SetBaseMaterial(voxelMaterial);
//   cell->SetInstanceBuffers(matrices, colors);     // GraphicsBuffers of 64 and 16 bytes
//   cell->SetInstanceCount(n);
//   cell->SetLocalBounds({{0, 0, 0}, {10, 10, 10}});  // for culling: around every instance
//
// Without a mesh, both buffers or a positive count, or with a released buffer, it
// draws nothing. Main thread only.

#include "engine/Render/GraphicsBuffer.h"
#include "engine/Render/Renderer.h"

#include <algorithm>
#include <memory>

namespace engine {

static_assert(sizeof(Matrix4) == 64 && sizeof(Color) == 16, "instance buffers hold raw matrices and colours");

class InstancedMeshRenderer : public Renderer {
 public:
  static constexpr int kMatrixStride = 64;
  static constexpr int kColorStride = 16;

  HV_CLONEABLE(InstancedMeshRenderer)

  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
  // Throws ArgumentException for buffers of other element sizes.
  void SetInstanceBuffers(std::shared_ptr<GraphicsBuffer> matrices, std::shared_ptr<GraphicsBuffer> colors) {
    if ((matrices && matrices->stride() != kMatrixStride) || (colors && colors->stride() != kColorStride)) {
      throw ArgumentException("instance buffers hold 64-byte matrices and 16-byte colours");
    }
    matrices_ = std::move(matrices);
    colors_ = std::move(colors);
  }
  const std::shared_ptr<GraphicsBuffer>& matrixBuffer() const { return matrices_; }
  const std::shared_ptr<GraphicsBuffer>& colorBuffer() const { return colors_; }
  void SetInstanceCount(int count) { instanceCount_ = std::max(0, count); }
  // What is drawn: the count, limited by both buffers; 0 when one is missing or released.
  int instanceCount() const {
    if (!mesh_ || !matrices_ || !colors_ || matrices_->released() || colors_->released()) return 0;
    return std::min({instanceCount_, matrices_->count(), colors_->count()});
  }
  void SetLocalBounds(Bounds bounds) { bounds_ = bounds; }
  std::optional<Bounds> localBounds() const override { return bounds_; }

 private:
  std::shared_ptr<Mesh> mesh_;
  std::shared_ptr<GraphicsBuffer> matrices_;
  std::shared_ptr<GraphicsBuffer> colors_;
  int instanceCount_ = 0;
  Bounds bounds_;
};

}  // namespace engine
