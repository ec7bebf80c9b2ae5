#pragma once
// ISceneTransition: the script of a transition scene, which takes over a scene swap
// once the scene service has given it the leaving scripts and the coming scene's data.

#include "View/Scenes/IScene.h"

#include "engine/Async/Task.h"

#include <memory>
#include <optional>
#include <vector>

namespace hv {

class SceneService;

class ISceneTransition {
 public:
  virtual ~ISceneTransition() = default;
  // None once the transition has unloaded them.
  virtual const std::optional<std::vector<SceneRef>>& OutScenes() const = 0;
  virtual void SetOutScenes(std::optional<std::vector<SceneRef>> scenes) = 0;
  virtual std::shared_ptr<ISceneData> InSceneData() const = 0;
  virtual void SetInSceneData(std::shared_ptr<ISceneData> data) = 0;
  // The service that runs the swap: the transition loads, activates and unloads through it.
  virtual void SetSceneService(SceneService* scenes) = 0;
  // The in-scene's script once the transition is over.
  virtual engine::Task<IScene*> RunAsync() = 0;
};

}  // namespace hv
