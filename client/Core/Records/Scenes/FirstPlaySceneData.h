#pragma once
// FirstPlaySceneData: selects the "FirstPlay" scene in a scene change.

#include "View/Scenes/ISceneData.h"

namespace hv {

class FirstPlaySceneData final : public ISceneData {
 public:
  std::string SceneName() const override { return "FirstPlay"; }
};

}  // namespace hv
