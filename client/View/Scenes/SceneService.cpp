/*
 * Loads, preloads, swaps and unloads scenes, and finds the IScene script on a scene's root
 * objects. Loads that return a script go through LoadSceneAsync, which stashes the caller's data
 * under the scene name so that the new script can pop it on creation. While preloads are queued,
 * LoadSceneAsync takes scenes from that queue in order and refuses other names. For a swap with a
 * transition, the service loads the transition scene and hands it the leaving scripts; its
 * RunAsync does the rest. Across waits, scripts are held as SceneRef and scenes by handle, since
 * either may be gone afterwards.
 */
#include "View/Scenes/SceneService.h"

#include "View/Scenes/ISceneTransition.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>

namespace hv {

namespace {

engine::SceneManager& Scenes() { return engine::SceneManager::Instance(); }

// Scenes are looked up by handle after any wait: a Scene* of an unloaded scene dangles.
engine::Scene* FindLoaded(int handle) {
  if (handle == 0) return nullptr;
  for (auto* s : Scenes().LoadedScenes()) {
    if (s->handle() == handle) return s;
  }
  return nullptr;
}

std::vector<SceneRef> RefsOf(const std::vector<IScene*>& scenes) {
  // Refs read null once a script is destroyed, so the list can be kept over callbacks and waits.
  return std::vector<SceneRef>(scenes.begin(), scenes.end());
}

// Observes a preload that nobody awaits yet, so its failure is reported.
engine::Task<void> ObservePreloadAsync(engine::SharedTask<SceneInstance> task) { (void)co_await task; }

}  // namespace

SceneService::SceneService() : sceneLoader_(std::make_shared<DefaultSceneLoader>()) {}

void SceneService::Initialize(std::shared_ptr<ISceneLoader> sceneLoader) {
  // Null keeps the loader in use, the default one at first; the stash and the preload queue are
  // emptied either way.
  if (sceneLoader) sceneLoader_ = std::move(sceneLoader);
  sceneDataStash_.clear();
  preloadEntries_.clear();
}

/* LOADING */

engine::Task<IScene*> SceneService::LoadSceneAsync(std::shared_ptr<ISceneData> sceneData, engine::CancellationToken ct) {
  return LoadSceneAsync(std::move(sceneData), engine::LoadSceneMode::Additive, std::move(ct));
}

engine::Task<IScene*> SceneService::LoadSceneAsync(std::shared_ptr<ISceneData> sceneData, engine::LoadSceneMode mode,
                                                   engine::CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  if (!sceneData) throw engine::ArgumentNullException("sceneData");
  const std::string sceneName = sceneData->SceneName();
  // While preloads wait, loads must follow their order. With A and B queued, A passes, B fails as
  // the wrong order and C as not preloaded.
  if (!preloadEntries_.empty()) {
    if (sceneName != preloadEntries_.front().SceneName) {
      const bool later = std::any_of(preloadEntries_.begin() + 1, preloadEntries_.end(),
                                     [&](const PreloadEntry& e) { return e.SceneName == sceneName; });
      throw engine::InvalidOperationException(later ? "Wrong order. You must load preloaded scenes in order."
                                                    : "Preloaded scenes exists. You must load all preloaded scenes in order.");
    }
    // Preloads were started in additive mode, so a single-mode request cannot be met by one.
    if (mode == engine::LoadSceneMode::Single) {
      throw engine::InvalidOperationException("Preloaded scene can't load with SingleMode.");
    }
  }
  // Stashed after the checks, so a refused call leaves nothing behind, but before the load, since
  // SceneBase pops the data in OnCreate.
  StashSceneData(sceneData);
  int handle = 0;
  try {
    if (!preloadEntries_.empty()) {
      PreloadEntry entry = std::move(preloadEntries_.front());
      // Taken off the queue before the wait, so that a load started meanwhile finds the next
      // preload at the front.
      preloadEntries_.erase(preloadEntries_.begin());
      auto activating = ActivatePreloadedAsync(std::move(entry), ct);
      handle = co_await activating;
    } else {
      // The local copy keeps the loader alive if Initialize replaces it during the load.
      auto loader = sceneLoader_;
      auto loading = loader->LoadSceneAsync(sceneName, mode, true, ct);
      SceneInstance instance = co_await loading;
      if (!instance) throw engine::InvalidOperationException("Scene '" + sceneName + "' was not loaded.");
      if (!instance->isDone()) {
        auto done = engine::WaitUntil([instance] { return instance->isDone(); }, ct);
        co_await done;
      }
      if (!instance->scene()) throw engine::InvalidOperationException("Scene '" + sceneName + "' was not loaded.");
      handle = instance->scene()->handle();
    }
    // A finished operation is not taken as proof of listing: the look-up at the end needs the
    // scene in LoadedScenes.
    if (!FindLoaded(handle)) {
      auto loaded = engine::WaitUntil([handle] { return FindLoaded(handle) != nullptr; }, ct);
      co_await loaded;
    }
  } catch (const engine::OperationCanceledException&) {
    // A script that was never created cannot pop the data, so it is removed here; if it was popped
    // already, the erase does nothing.
    sceneDataStash_.erase(sceneName);
    throw;
  }
  co_return FindSceneScript(FindLoaded(handle));
}

// Lets a held-back preload become active and returns its scene's handle. ct is the token of this
// load, apart from the one given to PreloadScene.
engine::Task<int> SceneService::ActivatePreloadedAsync(PreloadEntry entry, engine::CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  // A second check is due only if the await below can take time; for a preload that finished
  // earlier, the check above still holds.
  const bool waited = !entry.Task.IsCompleted();
  SceneInstance instance = co_await entry.Task;
  if (waited) ct.ThrowIfCancellationRequested();
  if (!instance) throw engine::InvalidOperationException("Preloaded scene '" + entry.SceneName + "' was not loaded.");
  // The preload was started with activateOnLoad false, so without this the wait for isDone below
  // would not end.
  instance->SetAllowSceneActivation(true);
  if (!instance->isDone()) {
    auto activated = engine::WaitUntil([instance] { return instance->isDone(); }, ct);
    co_await activated;
  }
  ct.ThrowIfCancellationRequested();
  if (!instance->scene()) throw engine::InvalidOperationException("Preloaded scene '" + entry.SceneName + "' was not loaded.");
  co_return instance->scene()->handle();
}

void SceneService::PreloadScene(std::string sceneName, engine::CancellationToken ct) {
  const bool pending = std::any_of(preloadEntries_.begin(), preloadEntries_.end(),
                                   [&](const PreloadEntry& e) { return e.SceneName == sceneName; });
  // A name can wait in the queue once. It is free again as soon as LoadSceneAsync takes its entry.
  if (pending) throw engine::InvalidOperationException("Preloaded scenes already exists.");
  auto loading = sceneLoader_->LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive, false, std::move(ct));
  // Shared because the result is awaited twice: by ObservePreloadAsync now and by
  // ActivatePreloadedAsync later.
  auto shared = loading.Share();
  preloadEntries_.push_back(PreloadEntry{std::move(sceneName), shared});
  ObservePreloadAsync(shared).Forget();
}

/* WHOLE REPLACEMENTS */

engine::Task<void> SceneService::ReplaceSceneAsync(std::shared_ptr<ISceneData> inSceneData,
                                                   engine::CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  // The leaving scripts hear of the exit and the unload here, as the single-mode load does not
  // pass through UnloadSceneAsync. The first callback may destroy the script, hence the second
  // test.
  for (auto& script : RefsOf(FindAllSceneScripts())) {
    if (script) script->OnExitTransitionStarted();
    if (script) script->OnUnload();
  }
  auto loading = LoadSceneAsync(std::move(inSceneData), engine::LoadSceneMode::Single, ct);
  SceneRef inScene = co_await loading;
  if (inScene) inScene->OnEnterTransitionFinished();
}

engine::Task<SceneRef> SceneService::LoadTransitionAsync(std::shared_ptr<ISceneTransitionData> transitionData,
                                                         engine::CancellationToken ct) {
  if (!transitionData) throw engine::ArgumentNullException("transitionData");
  const std::string name = transitionData->SceneName();
  auto loading = LoadSceneAsync(std::move(transitionData), engine::LoadSceneMode::Additive, ct);
  SceneRef script = co_await loading;
  // The script must implement both IScene and ISceneTransition; a scene without a script gives
  // null and fails here too.
  if (!dynamic_cast<ISceneTransition*>(script.Get())) {
    throw engine::InvalidOperationException("Scene '" + name + "' has no scene transition script.");
  }
  co_return script;
}

engine::Task<void> SceneService::ReplaceSceneAsync(std::shared_ptr<ISceneData> inSceneData,
                                                   std::shared_ptr<ISceneTransitionData> transitionData,
                                                   engine::CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  // Taken before the transition scene exists, so it is not among the leaving scenes.
  std::vector<SceneRef> outScenes = RefsOf(FindAllSceneScripts());
  auto loading = LoadTransitionAsync(std::move(transitionData), ct);
  SceneRef script = co_await loading;
  auto* transition = dynamic_cast<ISceneTransition*>(script.Get());
  // The ref can have turned null between the check in LoadTransitionAsync and the resumption here.
  if (!transition) throw engine::InvalidOperationException("The transition scene is gone.");
  // The transition needs its service, out-scenes and in-data before RunAsync starts.
  transition->SetSceneService(this);
  transition->SetOutScenes(std::move(outScenes));
  transition->SetInSceneData(std::move(inSceneData));
  // Not awaited: the caller's task ends once the transition has started, and ct is not passed on
  // to it.
  transition->RunAsync().Forget();
}

/* SUB-SCENES */

engine::Task<IScene*> SceneService::AddSubSceneAsync(std::shared_ptr<ISceneData> sceneData,
                                                     engine::CancellationToken ct) {
  auto loading = LoadSceneAsync(std::move(sceneData), engine::LoadSceneMode::Additive, ct);
  SceneRef scene = co_await loading;
  if (scene) scene->OnEnterTransitionFinished();
  co_return scene.Get();
}

IScene* SceneService::ResolveOrThrow(std::string_view sceneName) const {
  IScene* scene = FindSceneScript(sceneName);
  if (!scene) {
    throw engine::InvalidOperationException("No scene script in a loaded scene named '" + std::string(sceneName) + "'.");
  }
  return scene;
}

engine::Task<void> SceneService::RemoveSubSceneAsync(std::string sceneName, engine::CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  auto removing = RemoveSubSceneAsync(ResolveOrThrow(sceneName), ct);
  co_await removing;
}

engine::Task<void> SceneService::RemoveSubSceneAsync(IScene* scene, engine::CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  SceneRef target(scene);
  if (!target) throw engine::ArgumentNullException("scene");
  target->OnExitTransitionStarted();
  auto unloading = UnloadSceneAsync(target.Get());
  co_await unloading;
}

engine::Task<IScene*> SceneService::ReplaceSubSceneAsync(std::string outSceneName,
                                                         std::shared_ptr<ISceneData> inSceneData,
                                                         engine::CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  auto replacing = ReplaceSubSceneAsync(ResolveOrThrow(outSceneName), std::move(inSceneData), ct);
  co_return co_await replacing;
}

engine::Task<IScene*> SceneService::ReplaceSubSceneAsync(IScene* outScene, std::shared_ptr<ISceneData> inSceneData,
                                                         engine::CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  SceneRef out(outScene);
  if (!out) throw engine::ArgumentNullException("outScene");
  // The order matters: the old script hears of its exit, the new scene loads beside it and takes
  // over the active role, and only then is the old one unloaded and the new one told that it has
  // entered.
  out->OnExitTransitionStarted();
  auto loading = LoadSceneAsync(std::move(inSceneData), engine::LoadSceneMode::Additive, ct);
  SceneRef in = co_await loading;
  // The active role moves only if the leaving scene holds it, and before that scene is unloaded.
  if (in && out && out->Scene() == Scenes().GetActiveScene()) {
    auto activating = SetActiveSceneAsync(in.Get());
    (void)co_await activating;
  }
  if (out) {
    auto unloading = UnloadSceneAsync(out.Get());
    co_await unloading;
  }
  auto releasing = UnloadUnUsedAssetsAsync();
  co_await releasing;
  if (in) in->OnEnterTransitionFinished();
  co_return in.Get();
}

engine::Task<IScene*> SceneService::ReplaceSubSceneAsync(std::string outSceneName,
                                                         std::shared_ptr<ISceneData> inSceneData,
                                                         std::shared_ptr<ISceneTransitionData> transitionData,
                                                         engine::CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  auto replacing = ReplaceSubSceneAsync(ResolveOrThrow(outSceneName), std::move(inSceneData),
                                        std::move(transitionData), ct);
  co_return co_await replacing;
}

engine::Task<IScene*> SceneService::ReplaceSubSceneAsync(IScene* outScene, std::shared_ptr<ISceneData> inSceneData,
                                                         std::shared_ptr<ISceneTransitionData> transitionData,
                                                         engine::CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  SceneRef out(outScene);
  if (!out) throw engine::ArgumentNullException("outScene");
  auto loading = LoadTransitionAsync(std::move(transitionData), ct);
  SceneRef script = co_await loading;
  auto* transition = dynamic_cast<ISceneTransition*>(script.Get());
  if (!transition) throw engine::InvalidOperationException("The transition scene is gone.");
  transition->SetSceneService(this);
  transition->SetOutScenes(std::vector<SceneRef>{out});
  transition->SetInSceneData(std::move(inSceneData));
  auto running = transition->RunAsync();
  // Awaited, unlike in the whole replacement, so that the caller gets the new scene's script.
  co_return co_await running;
}

/* ACTIVE SCENE */

engine::Task<std::pair<engine::Scene*, engine::Scene*>> SceneService::SetActiveSceneAsync(IScene* scene) {
  using Change = std::pair<engine::Scene*, engine::Scene*>;
  SceneRef target(scene);
  if (!target || !target->Scene()) {
    // This is no coroutine, so the error is put in the task instead of being thrown at the call.
    return engine::FromException<Change>(std::make_exception_ptr(engine::ArgumentNullException("scene")));
  }
  auto& manager = Scenes();
  auto tcs = std::make_shared<engine::TaskCompletionSource<Change>>();
  // Shared with the callback, which needs the Disposable that AddActiveSceneChanged returns only
  // after taking it.
  auto listener = std::make_shared<engine::Disposable>();
  // Subscribed first, for one notification only.
  *listener = manager.AddActiveSceneChanged([tcs, listener](engine::Scene* previous, engine::Scene* next) {
    listener->Dispose();
    tcs->TrySetResult(Change{previous, next});
  });
  if (!manager.SetActiveScene(target->Scene())) {
    // No change will come from this request, so the listener must not stay to catch one caused by
    // others.
    listener->Dispose();
    tcs->TrySetException(std::make_exception_ptr(
        engine::InvalidOperationException("Scene '" + target->Scene()->name() + "' cannot be made active.")));
  }
  return tcs->GetTask();
}

/* UNLOADS */

engine::Task<void> SceneService::UnloadSceneAsync(IScene* scene) {
  SceneRef target(scene);
  if (!target) throw engine::ArgumentNullException("scene");
  target->OnUnload();
  // OnUnload may have destroyed the script; its scene can then no longer be reached through it.
  if (!target) co_return;
  auto loader = sceneLoader_;
  auto unloading = loader->UnloadSceneAsync(target.Get());
  co_await unloading;
}

engine::Task<void> SceneService::UnloadScenesAsync(std::vector<SceneRef> scenes) {
  std::vector<engine::Task<void>> unloads;
  for (auto& scene : scenes) {
    // Scripts destroyed since the list was made are skipped, as UnloadSceneAsync throws for null.
    if (scene) unloads.push_back(UnloadSceneAsync(scene.Get()));
  }
  auto all = engine::WhenAll(std::move(unloads));
  co_await all;
}

// Assets of unloaded scenes are let go with the scene by the asset registry itself.
engine::Task<void> SceneService::UnloadUnUsedAssetsAsync() { return engine::CompletedTask(); }

/* LOOK-UPS */

IScene* SceneService::FindSceneScript(std::string_view sceneName) const {
  return FindSceneScript(Scenes().GetSceneByName(std::string(sceneName)));
}

IScene* SceneService::FindSceneScript(const engine::Scene* scene) const {
  if (!scene) return nullptr;
  for (auto* root : scene->GetRootGameObjects()) {
    // Root objects are searched, not their children, and the first script found wins.
    if (auto* script = root->GetComponent<IScene>()) return script;
  }
  return nullptr;
}

std::vector<IScene*> SceneService::FindAllSceneScripts() const {
  std::vector<IScene*> out;
  for (auto* scene : Scenes().LoadedScenes()) {
    IScene* script = FindSceneScript(scene);
    if (script && scene->isLoaded()) out.push_back(script);
  }
  return out;
}

/* STASH */

void SceneService::StashSceneData(std::shared_ptr<ISceneData> sceneData) {
  if (!sceneData) return;
  // The scene name is the key, so a second stash for the same name replaces the first.
  sceneDataStash_[sceneData->SceneName()] = std::move(sceneData);
}

std::shared_ptr<ISceneData> SceneService::PopStashedSceneData(std::string_view sceneName) {
  auto it = sceneDataStash_.find(sceneName);
  if (it == sceneDataStash_.end()) return nullptr;
  // Moved out before the erase destroys the entry; a second pop for the name then returns null.
  auto data = std::move(it->second);
  sceneDataStash_.erase(it);
  return data;
}

}  // namespace hv
