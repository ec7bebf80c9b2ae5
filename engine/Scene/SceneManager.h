#pragma once
// Scenes and the scene manager: a registry of scene builders by name, single and
// additive loads (async, with progress and deferred activation), unloads, the
// active scene, and the look-ups across loaded scenes. The manager also drives the
// behaviours' callbacks and the deferred destroys from the frame loop.
//
//   auto& scenes = engine::SceneManager::Instance();
//   scenes.RegisterScene("Title", [](engine::Scene& s) { engine::SceneObject::Create("Logo"); });
//   auto op = scenes.LoadSceneAsync("Title", engine::LoadSceneMode::Single);
//   co_await op->Completion();
//   auto* logo = scenes.FindObjectByName("Logo");
//
// An async load runs in the Update pass of the scene manager: the first pass after
// the call takes it to 0.9 and, when activation is allowed, builds the scene there;
// otherwise it waits at 0.9 until activation is allowed. Loads finish in the order
// they were started, one per pass.
//
// One manager per frame loop (so each test loop has fresh scenes). Builders run with
// the scene being built as the target of SceneObject::Create. Main thread only.

#include "engine/Async/Task.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Reactive/Callbacks.h"
#include "engine/Scene/SceneObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class LoadSceneMode { Single, Additive };

class Scene {
 public:
  const std::string& name() const { return name_; }
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }
  // Root objects in order (destroyed ones excluded).
  std::vector<SceneObject*> GetRootGameObjects() const;
  int rootCount() const { return static_cast<int>(roots_.size()); }
  // Internal: the owning list of roots, for the hierarchy code.
  std::vector<std::unique_ptr<SceneObject>>& RootsForTransform() { return roots_; }

 private:
  friend class SceneManager;
  friend class SceneObject;
  friend class Transform;
  std::string name_;
  int handle_ = 0;
  bool loaded_ = false;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

// A running load: progress reaches 0.9 while loading, then waits for activation.
class SceneLoadOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation() const { return allowActivation_; }
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
  Task<void> Completion() const { return completion_.GetTask(); }
  Scene* scene() const { return scene_; }

 private:
  friend class SceneManager;
  float progress_ = 0;
  bool done_ = false;
  bool allowActivation_ = true;
  Scene* scene_ = nullptr;
  std::string name_;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  int stage_ = 0;
  TaskCompletionSource<void> completion_;
};

class SceneManager {
 public:
  explicit SceneManager(FrameLoop& loop);
  ~SceneManager();
  static SceneManager& Instance();

  /* SCENES */
  using Builder = std::function<void(Scene&)>;
  void RegisterScene(std::string name, Builder builder);
  bool HasScene(const std::string& name) const { return builders_.count(name) > 0; }
  // Loads at once (tests and tools): builds the scene in this call.
  Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name,
                                                     LoadSceneMode mode = LoadSceneMode::Single);
  Task<void> UnloadSceneAsync(Scene* scene);
  Scene* GetActiveScene() const { return active_; }
  bool SetActiveScene(Scene* scene);
  Scene* GetSceneByName(const std::string& name) const;
  std::vector<Scene*> LoadedScenes() const;
  // The scene of objects kept across scene changes.
  Scene* PersistentScene() { return persistent_.get(); }

  /* EVENTS */
  using SceneLoaded = std::function<void(Scene*, LoadSceneMode)>;
  using ActiveChanged = std::function<void(Scene*, Scene*)>;
  using SceneUnloaded = std::function<void(Scene*)>;
  // Listeners run in subscription order; one that throws is logged and the next one
  // still runs. Disposing the handle removes the listener.
  Disposable AddSceneLoaded(SceneLoaded cb);
  Disposable AddActiveSceneChanged(ActiveChanged cb);
  Disposable AddSceneUnloaded(SceneUnloaded cb);

  /* LOOK-UPS across loaded scenes, in scene then hierarchy order */
  template <class T>
  T* FindFirstObjectByType(bool includeInactive = false) const {
    for (auto* s : AllScenes()) {
      for (auto& r : s->roots_) {
        if (r->IsDestroying()) continue;
        if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
      }
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsByType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto* s : AllScenes()) {
      for (auto& r : s->roots_) {
        if (r->IsDestroying()) continue;
        for (auto* t : r->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
      }
    }
    return out;
  }
  // Active objects only.
  SceneObject* FindObjectByName(std::string_view name) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;

  /* APPLICATION EVENTS to every running behaviour */
  void BroadcastPause(bool paused);
  void BroadcastFocus(bool focused);
  void BroadcastQuit();

  /* INTERNAL: used by SceneObject and Behaviour */
  Scene* TargetSceneForNewObjects();
  void Register(Behaviour* b);
  void Unregister(Behaviour* b);
  void QueueDestroy(SceneObject* o);
  void QueueDestroy(Component* c);
  void FlushDestroys();
  void DestroyObjectNow(SceneObject* o);
  void DestroyComponentNow(Component* c);
  size_t RunningBehaviourCount() const { return running_.size() - holes_; }

 private:
  class DestroyPass;
  std::vector<Scene*> AllScenes() const;
  Scene* NewScene(const std::string& name);
  void Build(Scene* scene, const std::string& name);
  void FinishLoad(const std::shared_ptr<SceneLoadOperation>& op);
  void UnloadNow(Scene* scene);
  // Runs fn now, or once the outermost destroy ends when one is running.
  void Release(std::function<void()> fn);
  void StepLoads();
  void Dispatch(int which);
  template <class F>
  void RunEach(size_t n, F&& call);
  void Compact();

  FrameLoop& loop_;
  std::vector<FrameLoop::HandlerId> handlers_;
  std::map<std::string, Builder> builders_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> defaultScene_;
  Scene* active_ = nullptr;
  Scene* building_ = nullptr;
  int nextHandle_ = 1;
  std::vector<std::shared_ptr<SceneLoadOperation>> loads_;

  std::vector<Behaviour*> running_;
  size_t holes_ = 0;
  int dispatchDepth_ = 0;
  std::vector<Ref<Behaviour>> startQueue_;
  std::vector<Ref<SceneObject>> pendingObjects_;
  std::vector<Ref<Component>> pendingComponents_;
  // Destroys in progress. A destroy started inside another (by OnDestroy, a destroy
  // callback or a cancelled wait resumed by it) frees nothing until the outermost one
  // ends: that one still walks the objects it destroys.
  int destroyDepth_ = 0;
  std::vector<std::function<void()>> releases_;

  Callbacks<Scene*, LoadSceneMode> loadedListeners_;
  Callbacks<Scene*, Scene*> activeListeners_;
  Callbacks<Scene*> unloadedListeners_;
  bool shuttingDown_ = false;
};

}  // namespace engine
