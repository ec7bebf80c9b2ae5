#pragma once
// FadeTransitionSceneData: selects the "FadeTransition" scene as the transition of a
// scene change.

#include "View/Scenes/ISceneData.h"

#include <string>

namespace hv {

class FadeTransitionSceneData final : public ISceneTransitionData {
 public:
  static inline const std::string Name = "FadeTransition";
  std::string SceneName() const override { return Name; }
};

}  // namespace hv
