#pragma once
// PlayerSkin and PlayerItem: the live objects of a worn skin and of an attached item.
// They refer to scene objects through weak handles, which read as null once the
// objects are destroyed. Main thread only.

#include "engine/Animation/HumanoidBone.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Scene/Transform.h"

#include <memory>
#include <string>

namespace hv {

struct PlayerSkin {
  engine::Ref<engine::SceneObject> SkinObject;
  // Which transform of the skin plays each humanoid bone.
  std::shared_ptr<const engine::HumanoidBoneMap> Avatar;
  std::string Address;  // the skin's avatar address
};

struct PlayerItem {
  engine::Ref<engine::Transform> Transform;
};

}  // namespace hv
