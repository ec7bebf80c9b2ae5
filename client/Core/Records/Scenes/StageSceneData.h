#pragma once
// StageSceneData: selects an area scene by name; one record serves every area.

#include "View/Scenes/ISceneData.h"

#include <string>

namespace hv {

class StageSceneData final : public ISceneData {
 public:
  explicit StageSceneData(std::string sceneName) : sceneName_(std::move(sceneName)) {}

  std::string SceneName() const override { return sceneName_; }
  void ChangeStageId(std::string sceneName) { sceneName_ = std::move(sceneName); }

 private:
  std::string sceneName_;
};

}  // namespace hv
