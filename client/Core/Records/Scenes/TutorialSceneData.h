#pragma once
// TutorialSceneData: selects the "Tutorial" scene in a scene change.

#include "View/Scenes/ISceneData.h"

#include <string_view>

namespace hv {

class TutorialSceneData final : public ISceneData {
 public:
  static constexpr std::string_view Name = "Tutorial";

  std::string SceneName() const override { return std::string(Name); }
};

}  // namespace hv
