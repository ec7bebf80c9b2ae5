#pragma once
// HomeSceneData: selects the "Home" scene in a scene change.

#include "View/Scenes/ISceneData.h"

namespace hv {

class HomeSceneData final : public ISceneData {
 public:
  std::string SceneName() const override { return "Home"; }
};

}  // namespace hv
