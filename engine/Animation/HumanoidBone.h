#pragma once
// HumanoidBone: the numbered bones of a humanoid skeleton (0 Hips … 54 UpperChest;
// 55 ends the list and names no bone), their names, and HumanoidBoneMap, which
// says which transform of a model plays each bone.
//
//   auto bone = engine::ParseHumanoidBone("LeftHand");          // case-sensitive
//   auto map = std::make_shared<engine::HumanoidBoneMap>();
//   map->SetBone(engine::HumanoidBone::Head, "J_Bip_C_Head");    // a transform name
//   animator->SetBoneMap(map);
//   engine::Transform* head = animator->GetBoneTransform(engine::HumanoidBone::Head);
//
// The numbers are data (saved settings, room records): never renumber. Plain values;
// any thread.

#include "engine/Math/Quaternion.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class HumanoidBone : int32_t {
  Hips = 0, LeftUpperLeg, RightUpperLeg, LeftLowerLeg, RightLowerLeg, LeftFoot, RightFoot, Spine, Chest, Neck,
  Head = 10, LeftShoulder, RightShoulder, LeftUpperArm, RightUpperArm, LeftLowerArm, RightLowerArm, LeftHand,
  RightHand, LeftToes, RightToes = 20, LeftEye, RightEye, Jaw,
  LeftThumbProximal = 24, LeftThumbIntermediate, LeftThumbDistal, LeftIndexProximal, LeftIndexIntermediate,
  LeftIndexDistal, LeftMiddleProximal = 30, LeftMiddleIntermediate, LeftMiddleDistal, LeftRingProximal,
  LeftRingIntermediate, LeftRingDistal, LeftLittleProximal, LeftLittleIntermediate, LeftLittleDistal,
  RightThumbProximal = 39, RightThumbIntermediate, RightThumbDistal, RightIndexProximal, RightIndexIntermediate,
  RightIndexDistal, RightMiddleProximal, RightMiddleIntermediate, RightMiddleDistal, RightRingProximal,
  RightRingIntermediate = 49, RightRingDistal, RightLittleProximal, RightLittleIntermediate, RightLittleDistal,
  UpperChest = 54,
  LastBone = 55,
};
inline constexpr int kHumanoidBoneCount = 55;

// "Hips", "LeftUpperLeg", …; "LastBone" for the end marker, "" out of range.
std::string_view HumanoidBoneName(HumanoidBone bone);
// The bone of a member name (exact case); none for anything else, "LastBone" included.
std::optional<HumanoidBone> ParseHumanoidBone(std::string_view name);

class HumanoidBoneMap {
 public:
  // Names the transform (searched by name under the animator's object) for a bone.
  void SetBone(HumanoidBone bone, std::string transformName);
  void ClearBone(HumanoidBone bone);
  // Empty when the model lacks the bone.
  const std::string& BoneName(HumanoidBone bone) const;
  bool HasBone(HumanoidBone bone) const { return !BoneName(bone).empty(); }

  // How the rig's bones stand turned against the humanoid's own frame (facing +Z, up
  // +Y): a model authored facing the other way and turned round under its root has its
  // bone axes turned with it, so a humanoid rotation is turned the same way before it is
  // applied. Identity for a rig authored facing forward.
  void SetRigTurn(Quaternion turn) { rigTurn_ = turn; }
  const Quaternion& rigTurn() const { return rigTurn_; }

 private:
  std::array<std::string, kHumanoidBoneCount> names_;
  Quaternion rigTurn_ = Quaternion::Identity();
};

}  // namespace engine
