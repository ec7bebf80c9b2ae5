#pragma once
// Renderer: the part of an object that is drawn: enabled flag, shared materials and
// per-renderer instance materials, and world bounds. ModelRenderer draws a mesh.
//
//   auto* r = obj->AddComponent<engine::ModelRenderer>();
//   r->SetMesh(mesh);
//   r->SetBaseMaterials({litMaterial});
//   r->material()->SetColor("_BaseColor", engine::Color::Red());  // this renderer only
//   engine::Bounds b = r->bounds();                               // world space
//
// material()/materials() replace the shared materials by copies owned by this
// renderer on first use (named "<name> (Instance)"); baseMaterial() then returns
// the copy. Bounds are recomputed from the transform on each read. Main thread only.

#include "engine/Math/Bounds.h"
#include "engine/Render/Material.h"
#include "engine/Render/Mesh.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Renderer : public Component {
 public:
  Renderer() = default;
  Renderer(const Renderer& other);

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }
  // Enabled and on an active object.
  bool isVisible() const;
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  /* MATERIALS */
  std::shared_ptr<Material> baseMaterial() const { return shared_.empty() ? nullptr : shared_[0]; }
  void SetBaseMaterial(std::shared_ptr<Material> m);
  const std::vector<std::shared_ptr<Material>>& baseMaterials() const { return shared_; }
  void SetBaseMaterials(std::vector<std::shared_ptr<Material>> m);
  // This renderer's own copy of the first material (made on first use); none
  // without materials.
  std::shared_ptr<Material> material();
  const std::vector<std::shared_ptr<Material>>& materials();
  // Gives the renderer these materials as its own: material()/materials() return
  // them as they are, without copying.
  void SetMaterials(std::vector<std::shared_ptr<Material>> m);

  /* BOUNDS */
  // Axis-aligned world box around the local bounds under the object's pose; a
  // zero-size box at the object's position when there is nothing to draw.
  virtual Bounds bounds() const;
  // Bounds in the object's own space, when the renderer has geometry.
  virtual std::optional<Bounds> localBounds() const { return std::nullopt; }

 private:
  void Instantiate();
  bool enabled_ = true;
  int sortingOrder_ = 0;
  bool instanced_ = false;
  std::vector<std::shared_ptr<Material>> shared_;
};

// Draws a mesh with the renderer's materials (one per sub-mesh).
class ModelRenderer : public Renderer {
 public:
  HV_CLONEABLE(ModelRenderer)
  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
  std::optional<Bounds> localBounds() const override;

 private:
  std::shared_ptr<Mesh> mesh_;
};

// Draws a mesh deformed by bones and blend shapes. bones[i] moves the vertices whose
// BoneWeight names i, from its pose at bind time: bindPoses[i] is the inverse of the
// bone's world matrix then, relative to this renderer's object.
class SkinnedModelRenderer : public ModelRenderer {
 public:
  HV_CLONEABLE(SkinnedModelRenderer)
  const std::vector<Ref<Transform>>& bones() const { return bones_; }
  void SetBones(std::vector<Ref<Transform>> bones) { bones_ = std::move(bones); }
  const Ref<Transform>& rootBone() const { return rootBone_; }
  void SetRootBone(Ref<Transform> bone) { rootBone_ = std::move(bone); }
  const std::vector<Matrix4>& bindPoses() const { return bindPoses_; }
  void SetBindPoses(std::vector<Matrix4> poses) { bindPoses_ = std::move(poses); }
  // 0..1 per blend shape of the mesh; 0 for a shape never set.
  float GetBlendShapeWeight(int index) const;
  void SetBlendShapeWeight(int index, float weight);

 private:
  std::vector<Ref<Transform>> bones_;
  Ref<Transform> rootBone_;
  std::vector<Matrix4> bindPoses_;
  std::vector<float> blendWeights_;
};

// The world box around a local box under a pose.
Bounds TransformBounds(const Bounds& local, const Matrix4& localToWorld);

}  // namespace engine
