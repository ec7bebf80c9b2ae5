#pragma once
// FadeTransitionSceneData: selects the "FadeTransition" scene as the transition of a
// scene change.

#include "View/Scenes/ISceneData.h"

namespace hv {

class FadeTransitionSceneData final : public ISceneTransitionData {
 public:
  std::string SceneName() const override { return "FadeTransition"; }
};

}  // namespace hv
