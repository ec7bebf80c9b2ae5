#pragma once
// MeshCreatePresenter: single voxels shown as objects of their own while a creation is
// built or a saved cube is previewed and placed: one dropped into place, one shown at
// once half-transparent, and the flash with which one turns solid before it is merged
// into its cube. Objects are pooled; each keeps its own material.
//
//   engine::SceneObject* vox = co_await presenter->PlayDirection(voxel, &cube->transform());
//   co_await presenter->Flash(vox);
//   presenter->ReturnVox(vox);
//
// A pooled object keeps its last parent and dies with it; the pool skips dead ones.
// Waits are bound to the presenter's lifetime. Main thread only.

#include "Core/Records/Voxel/VoxelData.h"

#include "engine/Async/Task.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"

#include <deque>

namespace hv {

class MeshCreatePresenter : public engine::Behaviour {
 public:
  static constexpr float kDropSeconds = 0.5f;
  static constexpr float kFlashSeconds = 0.5f;

  MeshCreatePresenter() = default;
  MeshCreatePresenter(const MeshCreatePresenter& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(MeshCreatePresenter)

  engine::SceneObject* GetOrCreateVox(engine::Transform* parent);
  void ReturnVox(engine::SceneObject* vox);
  // At the voxel's local position and size, without rotation, in its colour (gamma) at
  // half its alpha.
  engine::SceneObject* SetImmediately(const VoxelData& voxel, engine::Transform* parent);
  // As SetImmediately, then falls one world unit into place over 0.5 s; null when the
  // voxel went with its parent meanwhile.
  engine::Task<engine::SceneObject*> PlayDirection(VoxelData voxel, engine::Transform* parent);
  // The brightest component to 1.5 and alpha to 2a + 1, back to (r, g, b, 2a) over 0.5 s.
  engine::Task<void> Flash(engine::Ref<engine::SceneObject> vox);

  std::size_t PoolSize() const { return pool_.size(); }

 private:
  std::deque<engine::Ref<engine::SceneObject>> pool_;
};

}  // namespace hv
