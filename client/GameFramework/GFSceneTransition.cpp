/*
 * Holds a scene change until the app-update check lets it go, then moves the transition camera
 * between camera stacks as scenes leave and arrive. StartTransition must finish first, since it
 * finds the leaving camera that the later steps unstack from. Unloading and loading may then run
 * in either order: the transition camera draws alone as a base camera when the old scenes go
 * first, and joins the new scene's stack once that has loaded.
 */
#include "GameFramework/GFSceneTransition.h"

#include "Base/ServiceLocator.h"
#include "GameFramework/GFAppUpdateService.h"

#include "engine/Core/Exception.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>

namespace hv {

namespace {

void StackAsOverlay(engine::Camera& base, engine::Camera& overlay) {
  overlay.SetRenderType(engine::CameraRenderType::Overlay);
  base.AddToStack(&overlay);
}

}  // namespace

bool GFSceneTransition::IsBaseCamera(const engine::Camera& camera) {
  return camera.renderType() == engine::CameraRenderType::Base && !camera.targetTexture();
}

engine::Camera* GFSceneTransition::FindCamera(const std::vector<engine::Scene*>& scenes) {
  std::vector<engine::Camera*> cameras;
  for (auto* scene : scenes) {
    if (!scene) continue;
    for (auto* root : scene->GetRootGameObjects()) {
      for (auto* camera : root->GetComponentsInChildren<engine::Camera>()) {
        if (camera->enabled()) cameras.push_back(camera);
      }
    }
  }
  // Stable, so hierarchy order decides among equals. With an overlay, a texture-drawing base and a
  // screen-drawing base, in that order, the last one wins; without it the overlay would.
  std::stable_partition(cameras.begin(), cameras.end(), [](engine::Camera* c) { return IsBaseCamera(*c); });
  return cameras.empty() ? nullptr : cameras.front();
}

engine::Task<void> GFSceneTransition::StartTransition() {
  waitingForAppUpdate_ = true;
  try {
    // The check may go on long after this transition was taken away: its wait then ends.
    auto waiting = ServiceLocator::Get<GFAppUpdateService>()->WaitIfAppUpdateRequiredAsync();
    co_await waiting;
  } catch (...) {
    // Cleared on failure too, or IsWaitingForAppUpdate would stay true after the wait has ended.
    waitingForAppUpdate_ = false;
    throw;
  }
  waitingForAppUpdate_ = false;

  std::vector<engine::Scene*> leaving;
  if (OutScenes()) {
    for (const auto& scene : *OutScenes()) {
      if (scene) leaving.push_back(scene->Scene());
    }
  }
  engine::Camera* outCamera = FindCamera(leaving);
  // Thrown before any stacking, so the transition camera keeps its base type.
  if (!outCamera) throw engine::InvalidOperationException("The scenes being left have no camera.");
  outSceneCamera_ = outCamera;
  if (auto* transition = transitionCamera_.Get()) StackAsOverlay(*outCamera, *transition);
}

engine::Task<void> GFSceneTransition::UnloadOutScenesAsync() {
  // Nothing to draw on once the old scenes are gone and the new one is not there yet.
  if (!InScene()) DrawAlone();
  auto unloading = SceneTransitionBase::UnloadOutScenesAsync();
  co_await unloading;
}

engine::Task<void> GFSceneTransition::LoadInSceneAsync() {
  engine::Ref<GFSceneTransition> self(this);
  // Ends however the load ends.
  engine::CompositeDisposable whileLoading;
  engine::SceneManager::Instance()
      .AddSceneLoaded([self](engine::Scene* scene, engine::LoadSceneMode mode) {
        // The Ref is empty once this transition is destroyed, so a late load event does nothing.
        if (auto* transition = self.Get()) transition->OnSceneLoaded(scene, mode);
      })
      .AddTo(whileLoading);
  auto loading = SceneTransitionBase::LoadInSceneAsync();
  co_await loading;
}

void GFSceneTransition::OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode) {
  engine::Camera* camera = FindCamera({scene});
  if (!camera) return;
  engine::Camera* transition = transitionCamera_.Get();
  if (!transition) return;
  if (camera->renderType() != engine::CameraRenderType::Base) {
    DrawAlone();
    return;
  }
  // When loading comes first the old camera is still there and must give up the overlay. After an
  // unload its Ref is empty and this does nothing.
  if (OutScenes()) UnstackFromOutSceneCamera();
  StackAsOverlay(*camera, *transition);
  // Refs and not pointers, since either camera may be gone by then. Removal leaves the new scene's
  // stack with its own overlays.
  OnDestroyed([base = engine::Ref<engine::Camera>(camera), overlay = transitionCamera_] {
    if (base && overlay) base->RemoveFromStack(overlay.Get());
  });
}

void GFSceneTransition::UnstackFromOutSceneCamera() {
  if (auto* out = outSceneCamera_.Get(); out && transitionCamera_) out->RemoveFromStack(transitionCamera_.Get());
}

void GFSceneTransition::DrawAlone() {
  // Leaves the old stack before the type changes, so a base camera never sits in a stack as an
  // overlay.
  UnstackFromOutSceneCamera();
  if (auto* transition = transitionCamera_.Get()) transition->SetRenderType(engine::CameraRenderType::Base);
}

}  // namespace hv
