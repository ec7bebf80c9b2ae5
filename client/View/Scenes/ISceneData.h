#pragma once
// ISceneData: what a caller hands to the scene it loads; its SceneName says which scene
// (and is the key under which the data waits for that scene's script).
// ISceneTransitionData names a transition scene and carries what that transition needs.

#include <string>

namespace hv {

class ISceneData {
 public:
  virtual ~ISceneData() = default;
  virtual std::string SceneName() const = 0;
};

class ISceneTransitionData : public ISceneData {};

}  // namespace hv
