/*
 * Carries out a change of area scene as a fixed sequence: look the area up in the asset catalog,
 * run the queued pre-processes, publish the address, replace the scene. The post-processes are not
 * part of that coroutine; they run from the scene manager's loaded event, which is matched to the
 * change through currentSceneName. OnCreate must have run first, since it supplies both the event
 * subscription and the post target used by the lookup.
 */
#include "App/Scenes/SequentialSceneService.h"

#include "Core/Records/Scenes/StageSceneData.h"
#include "Core/Records/Extensions/AssetCatalogExtensions.h"
#include "View/Scenes/SceneService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"

#include <exception>
#include <optional>

namespace hv {

void SequentialSceneService::OnCreate() {
  mainContext = engine::FrameLoop::Current().GetPostTarget();
  engine::SceneManager::Instance()
      .AddSceneLoaded([this](engine::Scene* scene, engine::LoadSceneMode mode) { DoPostProcesses(scene, mode); })
      .AddTo(this);
}

void SequentialSceneService::AddPreProcess(PreProcess preProcess) { preProcesses.push_back(std::move(preProcess)); }

void SequentialSceneService::AddPostProcess(std::function<void()> postProcess) {
  postProcesses.push_back(std::move(postProcess));
}

engine::Task<void> SequentialSceneService::ReplaceAreaAsync(std::shared_ptr<Address> address) {
  auto asking = IsExistsScene(address);
  const bool exists = co_await asking;
  std::shared_ptr<Address> toLoad = exists ? address : std::make_shared<Address>(BaseSceneName, "");
  const std::string sceneName = BuildSceneAddress(toLoad);
  // Set before the replacement starts, because the loaded event arrives while it is still awaited
  // and is compared with this name.
  currentSceneName = sceneName;

  auto preparing = DoPreProcesses();
  co_await preparing;

  // Published before the replacement, so a post-process that a subscriber adds here, as
  // SubscribeAreaLoaded does, still runs for this very load.
  onLoadingScene.OnNext(toLoad);
  auto replacing = scenes_->ReplaceSceneAsync(std::make_shared<StageSceneData>(sceneName));
  co_await replacing;
}

engine::Task<void> SequentialSceneService::ReplaceAreaSceneAsync(std::optional<Address> sceneAddress) {
  auto address = sceneAddress ? std::make_shared<Address>(*sceneAddress) : nullptr;
  auto replacing = ReplaceAreaAsync(std::move(address));
  co_await replacing;
}

engine::Task<bool> SequentialSceneService::IsExistsScene(std::shared_ptr<Address> address) {
  if (!address) co_return false;
  struct Answer {
    std::optional<bool> exists;
    std::exception_ptr error;
  };
  // Shared with the posted call, which can then still write its answer if this coroutine has ended
  // early. An empty `exists` means not answered yet, which differs from false.
  auto answer = std::make_shared<Answer>();
  mainContext->Post([answer, key = address->areaName.value_or("")] {
    try {
      answer->exists = AssetCatalogExtensions::IsExists(key);
    } catch (...) {
      // Carried over to the waiting coroutine; thrown from here it would surface in the frame loop
      // instead.
      answer->error = std::current_exception();
    }
  });
  auto answered = engine::WaitUntil([answer] { return answer->exists.has_value() || answer->error; }, DestroyToken());
  co_await answered;
  // A failed query gives no answer to go on with: the change fails with its error.
  if (answer->error) std::rethrow_exception(answer->error);
  co_return *answer->exists;
}

std::string SequentialSceneService::BuildSceneAddress(const std::shared_ptr<Address>& address) {
  return address ? address->areaName.value_or("") : std::string();
}

engine::Task<void> SequentialSceneService::DoPreProcesses() {
  // Pre-processes queued while these run wait for the next change.
  const std::vector<PreProcess> queued = preProcesses;
  std::vector<engine::Task<void>> running;
  try {
    for (const auto& preProcess : queued) running.push_back(preProcess());
  } catch (...) {
    // The queue stays as it was; those already started run on unobserved.
    for (auto& task : running) task.Forget();
    throw;
  }
  // Cleared before the wait: a task that fails later is not run again, and a pre-process added
  // during the wait is kept.
  preProcesses.clear();
  auto all = engine::WhenAll(std::move(running));
  co_await all;
}

void SequentialSceneService::DoPostProcesses(engine::Scene* scene, engine::LoadSceneMode) {
  if (!scene || scene->name() != currentSceneName) return;
  // A failure stops the rest and leaves the queue for the next load of this scene.
  const std::vector<std::function<void()>> queued = postProcesses;
  for (const auto& postProcess : queued) postProcess();
  postProcesses.clear();
}

}  // namespace hv
