#pragma once
// SignUpSceneData: selects the "SignUp" scene in a scene change.

#include "View/Scenes/ISceneData.h"

namespace hv {

class SignUpSceneData final : public ISceneData {
 public:
  std::string SceneName() const override { return "SignUp"; }
};

}  // namespace hv
