/*
 * Keeps one material list and a flag telling whether its entries are this renderer's own. The base
 * setters clear the flag and SetMaterials sets it; while it is clear, the next material() or
 * materials() call swaps each entry for a copy. World bounds are worked out on each call from
 * localBounds() and the object's matrix.
 */
#include "engine/Render/Renderer.h"

#include "engine/Scene/SceneObject.h"

namespace engine {

Renderer::Renderer(const Renderer& other)
    : Component(other), enabled_(other.enabled_), sortingOrder_(other.sortingOrder_), shared_(other.shared_) {
  // A clone shares the template's materials until it asks for its own.
  if (other.instanced_) {
    // Sharing the instances would let a change made through the clone show on the template, so
    // each one is copied.
    for (auto& m : shared_) m = m ? std::make_shared<Material>(*m) : nullptr;
    instanced_ = true;
  }
}

bool Renderer::isVisible() const { return enabled_ && owner() && object().IsActiveInHierarchy(); }

void Renderer::SetBaseMaterial(std::shared_ptr<Material> m) {
  if (shared_.empty()) shared_.resize(1);
  shared_[0] = std::move(m);
  instanced_ = false;
}

void Renderer::SetBaseMaterials(std::vector<std::shared_ptr<Material>> m) {
  shared_ = std::move(m);
  instanced_ = false;
}

void Renderer::Instantiate() {
  if (instanced_) return;
  for (auto& m : shared_) {
    // An empty slot stays in place, so the later materials keep their index.
    if (!m) continue;
    auto copy = std::make_shared<Material>(*m);
    copy->SetName(m->name() + " (Instance)");
    m = std::move(copy);
  }
  instanced_ = true;
}

std::shared_ptr<Material> Renderer::material() {
  Instantiate();
  return baseMaterial();
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
  Instantiate();
  return shared_;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> m) {
  shared_ = std::move(m);
  instanced_ = true;
}

Bounds TransformBounds(const Bounds& local, const Matrix4& m) {
  const Vector3 lo = local.min(), hi = local.max();
  // Starts from a real corner; a default box could pull an unrelated point into the result.
  Bounds out(m.MultiplyPoint3x4(lo), Vector3::Zero());
  for (int i = 1; i < 8; ++i) {
    // The bits of i pick the corner: i = 5 (binary 101) takes hi.x, lo.y, hi.z. Under rotation any
    // corner may be the outermost.
    out.Encapsulate(m.MultiplyPoint3x4({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}));
  }
  return out;
}

Bounds Renderer::bounds() const {
  auto local = localBounds();
  if (!owner()) return local.value_or(Bounds());
  if (!local) return Bounds(transform().position(), Vector3::Zero());
  return TransformBounds(*local, transform().localToWorldMatrix());
}

std::optional<Bounds> ModelRenderer::localBounds() const {
  if (!mesh_ || !mesh_->IsAlive() || mesh_->vertexCount() == 0) return std::nullopt;
  return mesh_->bounds();
}

float SkinnedModelRenderer::GetBlendShapeWeight(int index) const {
  return index >= 0 && index < static_cast<int>(blendWeights_.size()) ? blendWeights_[static_cast<size_t>(index)] : 0.f;
}

void SkinnedModelRenderer::SetBlendShapeWeight(int index, float weight) {
  if (index < 0) return;
  // Setting index 3 on an empty list makes four entries, with 0 to 2 at zero.
  if (index >= static_cast<int>(blendWeights_.size())) blendWeights_.resize(static_cast<size_t>(index) + 1, 0.f);
  blendWeights_[static_cast<size_t>(index)] = weight;
}

}  // namespace engine
