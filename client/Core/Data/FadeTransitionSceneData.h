#pragma once
// FadeTransitionSceneData: names the transition scene "FadeTransition", which covers a
// scene swap with a fade.
//
//   scenes->ReplaceSceneAsync(inSceneData, std::make_shared<hv::FadeTransitionSceneData>());

#include "View/Scenes/ISceneData.h"

#include <string>

namespace hv {

class FadeTransitionSceneData final : public ISceneTransitionData {
 public:
  static inline const std::string Name = "FadeTransition";
  std::string SceneName() const override { return Name; }
};

}  // namespace hv
