#pragma once
// StageSceneData: the scene data of an area scene; names the scene to load and
// carries nothing else.

#include "View/Scenes/ISceneData.h"

#include <string>

namespace hv {

class StageSceneData final : public ISceneData {
 public:
  explicit StageSceneData(std::string sceneName) : sceneName_(std::move(sceneName)) {}
  std::string SceneName() const override { return sceneName_; }

 private:
  std::string sceneName_;
};

}  // namespace hv
