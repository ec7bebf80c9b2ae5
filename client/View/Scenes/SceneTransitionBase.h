#pragma once
// SceneTransitionBase: the base of transition scripts. It fixes the frame of a swap
// (the leaving scenes are told and stop taking UI input first; the transition scene
// unloads itself and the coming scene is told last) and gives the concrete transition
// the building blocks it calls in the order it chooses from StartTransition.
//
//   class FadeTransition : public hv::SceneTransitionBase {
//     engine::Task<void> StartTransition() override {
//       co_await FadeOutAsync();
//       co_await UnloadOutScenesAsync();
//       co_await LoadInSceneAsync();
//       co_await FadeInAsync();
//     }
//   };
//
// Loads started here take no cancellation token: a started swap runs to its end.

#include "View/Scenes/ISceneTransition.h"
#include "View/Scenes/SceneBase.h"

#include "engine/Async/Task.h"

namespace hv {

class SceneTransitionBase : public SceneBase, public ISceneTransition {
 public:
  const std::optional<std::vector<SceneRef>>& OutScenes() const final { return outScenes_; }
  void SetOutScenes(std::optional<std::vector<SceneRef>> scenes) final { outScenes_ = std::move(scenes); }
  std::shared_ptr<ISceneData> InSceneData() const final { return inSceneData_; }
  void SetInSceneData(std::shared_ptr<ISceneData> data) final { inSceneData_ = std::move(data); }
  void SetSceneService(SceneService* scenes) final { scenes_ = scenes; }
  IScene* InScene() const { return inScene_.Get(); }
  engine::Task<IScene*> RunAsync() final;

 protected:
  virtual engine::Task<void> StartTransition() = 0;
  // Loads the in-scene once and moves the active scene to it when an out-scene held it.
  virtual engine::Task<void> LoadInSceneAsync();
  virtual engine::Task<void> SwitchActiveSceneAsync();
  virtual engine::Task<void> UnloadOutScenesAsync();
  virtual engine::Task<void> UnloadUnUsedAssetsAsync();

 private:
  SceneService* scenes_ = nullptr;
  std::optional<std::vector<SceneRef>> outScenes_;
  std::shared_ptr<ISceneData> inSceneData_;
  SceneRef inScene_;
  bool inSceneLoaded_ = false;
};

}  // namespace hv
