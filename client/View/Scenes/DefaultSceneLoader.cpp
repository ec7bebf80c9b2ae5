#include "View/Scenes/DefaultSceneLoader.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"

namespace hv {

namespace {
// Compares pointers only: a scene unloaded meanwhile is gone and must not be read.
bool IsLoaded(const engine::Scene* scene) {
  if (!scene) return false;
  for (auto* s : engine::SceneManager::Instance().LoadedScenes()) {
    if (s == scene) return true;
  }
  return false;
}
}  // namespace

engine::Task<SceneInstance> DefaultSceneLoader::LoadSceneAsync(std::string key, engine::LoadSceneMode loadMode,
                                                               bool activateOnLoad, engine::CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  auto& assets = engine::AssetRegistry::Instance();
  auto loading = assets.LoadSceneAsync(addressPrefix_ + key, loadMode, activateOnLoad, ct);
  SceneInstance instance = co_await loading;
  if (ct.IsCancellationRequested()) {
    // The catalog finished the load: give the scene back before reporting the cancel.
    if (instance && !instance->isDone()) {
      // A scene held back from activation can only be unloaded once it is in.
      instance->SetAllowSceneActivation(true);
      auto activated = engine::WaitUntil([instance] { return instance->isDone(); });
      co_await activated;
    }
    if (instance && IsLoaded(instance->scene())) {
      auto unloading = assets.UnloadSceneAsync(instance->scene());
      co_await unloading;
    }
    throw engine::OperationCanceledException("The operation was canceled.");
  }
  co_return instance;
}

engine::Task<void> DefaultSceneLoader::UnloadSceneAsync(IScene* scene) {
  engine::Scene* target = scene ? scene->Scene() : nullptr;
  if (!target) throw engine::ArgumentNullException("scene");
  auto unloading = engine::SceneManager::Instance().UnloadSceneAsync(target);
  co_await unloading;
  auto yielded = engine::Yield(engine::Phase::Update);
  co_await yielded;
}

}  // namespace hv
