#include "View/Scenes/SceneTransitionBase.h"

#include "View/Scenes/SceneService.h"

#include "engine/Core/Exception.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"

namespace hv {

namespace {
// Leaving scenes stop taking UI input: their canvases no longer take pointer hits.
void DisableUiInput(IScene& scene) {
  engine::Scene* target = scene.Scene();
  if (!target) return;
  for (auto* root : target->GetRootGameObjects()) {
    for (auto* raycaster : root->GetComponentsInChildren<engine::CanvasRaycaster>()) raycaster->SetEnabled(false);
  }
}
}  // namespace

engine::Task<IScene*> SceneTransitionBase::RunAsync() {
  const std::vector<SceneRef> leaving = outScenes_.value_or(std::vector<SceneRef>{});
  for (const auto& scene : leaving) {
    if (scene) scene->OnExitTransitionStarted();
    if (scene) DisableUiInput(*scene.Get());
  }
  // A later scene change may take this transition's scene away meanwhile: the wait then ends it.
  auto transition = StartTransition();
  co_await transition;
  // Unloading our own scene destroys this script: nothing below may touch a member.
  const SceneRef inScene = inScene_;
  scenes_->UnloadSceneAsync(this).Forget();
  if (!inScene) throw engine::InvalidOperationException("The scene transition ended without loading its in-scene.");
  inScene->OnEnterTransitionFinished();
  co_return inScene.Get();
}

engine::Task<void> SceneTransitionBase::LoadInSceneAsync() {
  if (inSceneLoaded_) co_return;
  inSceneLoaded_ = true;
  auto loading = scenes_->LoadSceneAsync(inSceneData_, engine::CancellationToken{});
  IScene* loaded = co_await loading;
  inScene_ = loaded;
  auto switching = SwitchActiveSceneAsync();
  co_await switching;
}

engine::Task<void> SceneTransitionBase::SwitchActiveSceneAsync() {
  if (!inScene_ || !outScenes_) co_return;
  engine::Scene* active = engine::SceneManager::Instance().GetActiveScene();
  bool outSceneActive = false;
  for (const auto& scene : *outScenes_) {
    if (scene && scene->Scene() == active) outSceneActive = true;
  }
  if (!outSceneActive) co_return;
  auto activating = scenes_->SetActiveSceneAsync(inScene_.Get());
  (void)co_await activating;
}

engine::Task<void> SceneTransitionBase::UnloadOutScenesAsync() {
  if (!outScenes_) co_return;
  auto unloading = scenes_->UnloadScenesAsync(*outScenes_);
  co_await unloading;
  outScenes_.reset();
}

engine::Task<void> SceneTransitionBase::UnloadUnUsedAssetsAsync() {
  auto releasing = scenes_->UnloadUnUsedAssetsAsync();
  co_await releasing;
}

}  // namespace hv
