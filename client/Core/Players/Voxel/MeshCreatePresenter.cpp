/*
 * Shows single voxels as pooled scene objects and animates their position and colour.
 * SetImmediately takes an object from the pool and lays it out, PlayDirection adds the drop to
 * that, and Flash works on the material of an object already shown. ReturnVox only hides an object
 * and queues it, so whoever takes it next must set its pose and colour anew, as SetImmediately
 * does.
 */
#include "Core/Players/Voxel/MeshCreatePresenter.h"

#include "Core/Players/Voxel/VoxelGeometry.h"

#include "engine/Render/Renderer.h"
#include "engine/Tween/ValueTween.h"

#include <algorithm>
#include <memory>

namespace hv {

namespace {

std::shared_ptr<engine::Material> MaterialOf(engine::SceneObject& vox) {
  auto* renderer = vox.GetComponent<engine::ModelRenderer>();
  return renderer ? renderer->material() : nullptr;
}

}  // namespace

engine::SceneObject* MeshCreatePresenter::GetOrCreateVox(engine::Transform* parent) {
  // Takes the object returned longest ago; entries whose object has died are dropped on the way.
  while (!pool_.empty()) {
    engine::SceneObject* vox = pool_.front().Get();
    pool_.pop_front();
    if (!vox) continue;
    vox->SetActive(true);
    vox->transform().SetParent(parent, false);
    return vox;
  }
  auto* vox = engine::SceneObject::Create("Vox", parent ? parent->owner() : nullptr);
  auto* renderer = vox->AddComponent<engine::ModelRenderer>();
  renderer->SetMesh(VoxelGeometry::UnitCube());
  renderer->SetMaterials({VoxelGeometry::VoxelMaterial({1, 1, 1, 0.5f})});
  return vox;
}

// Hand an object back once per use: the pool does not look for duplicates.
void MeshCreatePresenter::ReturnVox(engine::SceneObject* vox) {
  if (!vox) return;
  vox->SetActive(false);
  pool_.emplace_back(vox);
}

engine::SceneObject* MeshCreatePresenter::SetImmediately(const VoxelData& voxel, engine::Transform* parent) {
  engine::SceneObject* vox = GetOrCreateVox(parent);
  vox->transform().SetLocalPosition(voxel.position);
  vox->transform().SetLocalRotation(engine::Quaternion::Identity());
  vox->transform().SetLocalScale(voxel.size);
  const engine::Color g = voxel.color.gamma();
  // An alpha of 0.8 is shown as 0.4; Flash later doubles it and so ends at the voxel's own alpha.
  if (auto material = MaterialOf(*vox)) material->SetColor({g.r, g.g, g.b, 0.5f * voxel.color.a});
  return vox;
}

engine::Task<engine::SceneObject*> MeshCreatePresenter::PlayDirection(VoxelData voxel, engine::Transform* parent) {
  engine::SceneObject* vox = SetImmediately(voxel, parent);
  const float scaleY = parent ? parent->localScale().y : 1.f;
  const float place = voxel.position.y;
  auto& t = vox->transform();
  // The height is divided by the parent's scale because the position is local: under a scale of
  // 0.5 the voxel starts 2 local units up. A scale of 0 falls back to 1 unit.
  t.SetLocalPosition({voxel.position.x, place + (scaleY != 0 ? 1.f / scaleY : 1.f), voxel.position.z});
  auto tween = engine::TweenProperty(
      t, [](engine::Transform& x) { return x.localPosition().y; },
      [](engine::Transform& x, float y) {
        // x and z are read afresh at each step, so the tween drives the height alone.
        engine::Vector3 p = x.localPosition();
        x.SetLocalPosition({p.x, y, p.z});
      },
      place, kDropSeconds);
  tween->SetLink(vox);
  // The voxel goes with its cube when the cube is removed during the drop: none then.
  engine::Ref<engine::SceneObject> dropped(vox);
  auto done = tween->AwaitCompletion(DestroyToken());
  co_await done;
  co_return dropped.Get();
}

engine::Task<void> MeshCreatePresenter::Flash(engine::Ref<engine::SceneObject> vox) {
  engine::SceneObject* object = vox.Get();
  if (!object) co_return;
  auto material = MaterialOf(*object);
  if (!material) co_return;
  const engine::Color c = material->color();
  // One amount is added to all three components, which keeps their differences. (0.2, 0.5, 0.1,
  // 0.4) gives d = 1, starts at (1.2, 1.5, 1.1, 1.8) and ends at (0.2, 0.5, 0.1, 0.8).
  const float d = 1.5f - std::max({c.r, c.g, c.b});
  material->SetColor({c.r + d, c.g + d, c.b + d, 2 * c.a + 1});
  auto tween = engine::TweenTo<engine::Color>([material] { return material->color(); },
                                              [material](engine::Color v) { material->SetColor(v); },
                                              engine::Color(c.r, c.g, c.b, 2 * c.a), kFlashSeconds);
  tween->SetLink(object);
  auto done = tween->AwaitCompletion(DestroyToken());
  co_await done;
}

}  // namespace hv
