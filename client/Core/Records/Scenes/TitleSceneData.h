#pragma once
// TitleSceneData: selects the "Title" scene in a scene change.

#include "View/Scenes/ISceneData.h"

namespace hv {

class TitleSceneData final : public ISceneData {
 public:
  std::string SceneName() const override { return "Title"; }
};

}  // namespace hv
