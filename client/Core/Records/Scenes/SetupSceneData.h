#pragma once
// SetupSceneData: selects the "Setup" scene in a scene change.

#include "View/Scenes/ISceneData.h"

#include <string>

namespace hv {

class SetupSceneData final : public ISceneData {
 public:
  std::string SceneName() const override { return sceneName_; }

 private:
  std::string sceneName_ = "Setup";
};

}  // namespace hv
