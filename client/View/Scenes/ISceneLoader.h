#pragma once
// ISceneLoader: where the scene service gets its scenes from; replaceable so that the
// app (or a test) can load scenes some other way than from the asset catalog.

#include "View/Scenes/IScene.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Scene/SceneManager.h"

#include <memory>
#include <string>

namespace hv {

// A loaded scene; one loaded without activation waits for SetAllowSceneActivation(true).
using SceneInstance = std::shared_ptr<engine::SceneLoadOperation>;

class ISceneLoader {
 public:
  virtual ~ISceneLoader() = default;
  virtual engine::Task<SceneInstance> LoadSceneAsync(std::string key, engine::LoadSceneMode loadMode,
                                                     bool activateOnLoad, engine::CancellationToken ct) = 0;
  // Reads the script's scene before anything else: the script is gone once its scene is.
  virtual engine::Task<void> UnloadSceneAsync(IScene* scene) = 0;
};

}  // namespace hv
