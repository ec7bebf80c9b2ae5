#pragma once
// SceneService: loads, replaces, adds and removes the app's scenes, and hands each
// scene it loads the data object the caller chose (by scene name, through a stash the
// new scene's script empties when it is created).
//
//   auto* scenes = hv::ServiceLocator::Get<hv::SceneService>();
//   auto replacing = scenes->ReplaceSceneAsync(std::make_shared<TitleSceneData>(), ct);
//   co_await replacing;                                  // the Title script has its data
//   auto fading = scenes->ReplaceSceneAsync(worldData, std::make_shared<FadeData>(), ct);
//
// While preloaded scenes are pending every load must be the next of them, additively.
// Main thread only.

#include "Base/ServiceLocator.h"
#include "View/Scenes/DefaultSceneLoader.h"
#include "View/Scenes/IScene.h"
#include "View/Scenes/ISceneData.h"
#include "View/Scenes/ISceneLoader.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Scene/SceneManager.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hv {

class SceneService final : public Service<SceneService> {
 public:
  struct PreloadEntry {
    std::string SceneName;
    engine::SharedTask<SceneInstance> Task;
  };

  SceneService();

  // A null loader keeps the current one; the stash and the pending preloads are emptied.
  void Initialize(std::shared_ptr<ISceneLoader> sceneLoader = nullptr);
  ISceneLoader& SceneLoader() const { return *sceneLoader_; }
  DefaultSceneLoader* SceneLoaderAsDefault() const { return dynamic_cast<DefaultSceneLoader*>(sceneLoader_.get()); }

  /* WHOLE REPLACEMENTS */
  // Every loaded scene gives way to the scene of inSceneData, without a transition.
  engine::Task<void> ReplaceSceneAsync(std::shared_ptr<ISceneData> inSceneData, engine::CancellationToken ct = {});
  // Completes once the transition scene is loaded and started; the transition runs on,
  // and its failures reach the handler of unobserved task errors.
  engine::Task<void> ReplaceSceneAsync(std::shared_ptr<ISceneData> inSceneData,
                                       std::shared_ptr<ISceneTransitionData> transitionData,
                                       engine::CancellationToken ct = {});

  /* SUB-SCENES */
  engine::Task<IScene*> AddSubSceneAsync(std::shared_ptr<ISceneData> sceneData, engine::CancellationToken ct = {});
  engine::Task<void> RemoveSubSceneAsync(std::string sceneName, engine::CancellationToken ct = {});
  engine::Task<void> RemoveSubSceneAsync(IScene* scene, engine::CancellationToken ct = {});
  engine::Task<IScene*> ReplaceSubSceneAsync(std::string outSceneName, std::shared_ptr<ISceneData> inSceneData,
                                             engine::CancellationToken ct = {});
  engine::Task<IScene*> ReplaceSubSceneAsync(IScene* outScene, std::shared_ptr<ISceneData> inSceneData,
                                             engine::CancellationToken ct = {});
  // Waits for the whole transition; its failures reach the caller.
  engine::Task<IScene*> ReplaceSubSceneAsync(std::string outSceneName, std::shared_ptr<ISceneData> inSceneData,
                                             std::shared_ptr<ISceneTransitionData> transitionData,
                                             engine::CancellationToken ct = {});
  engine::Task<IScene*> ReplaceSubSceneAsync(IScene* outScene, std::shared_ptr<ISceneData> inSceneData,
                                             std::shared_ptr<ISceneTransitionData> transitionData,
                                             engine::CancellationToken ct = {});

  /* PRELOADS AND THE ACTIVE SCENE */
  // Starts an additive load held back from activation, for the next load of that name.
  void PreloadScene(std::string sceneName, engine::CancellationToken ct = {});
  const std::vector<PreloadEntry>& PreloadEntries() const { return preloadEntries_; }
  // Completes with (previous, new) when the engine reports the change; a scene the
  // engine refuses to activate fails the task.
  engine::Task<std::pair<engine::Scene*, engine::Scene*>> SetActiveSceneAsync(IScene* scene);

  /* LOOK-UPS */
  // The IScene component on a root object of the scene (not on children), or null.
  IScene* FindSceneScript(std::string_view sceneName) const;
  IScene* FindSceneScript(const engine::Scene* scene) const;
  std::vector<IScene*> FindAllSceneScripts() const;

  /* FOR THE SCENE BASES: additive loads, unloads and the stash */
  engine::Task<IScene*> LoadSceneAsync(std::shared_ptr<ISceneData> sceneData, engine::CancellationToken ct = {});
  // OnUnload on the script, then the loader unloads its scene.
  engine::Task<void> UnloadSceneAsync(IScene* scene);
  engine::Task<void> UnloadScenesAsync(std::vector<SceneRef> scenes);
  engine::Task<void> UnloadUnUsedAssetsAsync();
  void StashSceneData(std::shared_ptr<ISceneData> sceneData);
  std::shared_ptr<ISceneData> PopStashedSceneData(std::string_view sceneName);

 private:
  engine::Task<IScene*> LoadSceneAsync(std::shared_ptr<ISceneData> sceneData, engine::LoadSceneMode mode,
                                       engine::CancellationToken ct);
  engine::Task<SceneRef> LoadTransitionAsync(std::shared_ptr<ISceneTransitionData> transitionData,
                                             engine::CancellationToken ct);
  static engine::Task<int> ActivatePreloadedAsync(PreloadEntry entry, engine::CancellationToken ct);
  IScene* ResolveOrThrow(std::string_view sceneName) const;

  std::map<std::string, std::shared_ptr<ISceneData>, std::less<>> sceneDataStash_;
  std::vector<PreloadEntry> preloadEntries_;
  std::shared_ptr<ISceneLoader> sceneLoader_;
};

}  // namespace hv
