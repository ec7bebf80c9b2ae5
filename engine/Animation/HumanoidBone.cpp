/*
 * Ties each humanoid bone number to its text name and stores a model's transform name per bone.
 * The number is the index both in kNames and in a map's names_, so lookups by bone pass InRange
 * first and numbers outside 0 to 54 reach neither array.
 */
#include "engine/Animation/HumanoidBone.h"

namespace engine {

namespace {
// The order must follow the enum's numbers, since nothing else links the two: kNames[10] is "Head"
// and kNames[54] is "UpperChest".
constexpr std::array<std::string_view, kHumanoidBoneCount> kNames = {
    "Hips", "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot", "RightFoot", "Spine",
    "Chest", "Neck", "Head", "LeftShoulder", "RightShoulder", "LeftUpperArm", "RightUpperArm", "LeftLowerArm",
    "RightLowerArm", "LeftHand", "RightHand", "LeftToes", "RightToes", "LeftEye", "RightEye", "Jaw",
    "LeftThumbProximal", "LeftThumbIntermediate", "LeftThumbDistal", "LeftIndexProximal", "LeftIndexIntermediate",
    "LeftIndexDistal", "LeftMiddleProximal", "LeftMiddleIntermediate", "LeftMiddleDistal", "LeftRingProximal",
    "LeftRingIntermediate", "LeftRingDistal", "LeftLittleProximal", "LeftLittleIntermediate", "LeftLittleDistal",
    "RightThumbProximal", "RightThumbIntermediate", "RightThumbDistal", "RightIndexProximal",
    "RightIndexIntermediate", "RightIndexDistal", "RightMiddleProximal", "RightMiddleIntermediate",
    "RightMiddleDistal", "RightRingProximal", "RightRingIntermediate", "RightRingDistal", "RightLittleProximal",
    "RightLittleIntermediate", "RightLittleDistal", "UpperChest"};

bool InRange(HumanoidBone bone) {
  const int i = static_cast<int>(bone);
  return i >= 0 && i < kHumanoidBoneCount;
}
// BoneName returns a reference, so its out-of-range result needs a string that outlives the call.
const std::string kEmpty;
}  // namespace

std::string_view HumanoidBoneName(HumanoidBone bone) {
  if (bone == HumanoidBone::LastBone) return "LastBone";
  return InRange(bone) ? kNames[static_cast<size_t>(bone)] : std::string_view();
}

std::optional<HumanoidBone> ParseHumanoidBone(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<HumanoidBone>(i);
  }
  return std::nullopt;
}

void HumanoidBoneMap::SetBone(HumanoidBone bone, std::string transformName) {
  if (InRange(bone)) names_[static_cast<size_t>(bone)] = std::move(transformName);
}

// An empty name is what HasBone reads as a missing bone.
void HumanoidBoneMap::ClearBone(HumanoidBone bone) { SetBone(bone, {}); }

const std::string& HumanoidBoneMap::BoneName(HumanoidBone bone) const {
  return InRange(bone) ? names_[static_cast<size_t>(bone)] : kEmpty;
}

}  // namespace engine
