#pragma once
// SkinPosingMasterData: the animation clip of each avatar posing, as a configured asset.
//
//   auto clip = posings.GetAnimationClip(hv::HumanPosing::Standing);   // clip address or none

#include "Core/Records/Avatar/AvatarMasterData.h"

#include "engine/Data/RecordJson.h"

#include <optional>
#include <string>
#include <vector>

namespace hv {

class SkinPosingMasterData {
 public:
  struct SkinPosing {
    HumanPosing posing = HumanPosing::Standing;
    // Address of the animation clip.
    std::string clip;
  };

  // The clip of the first entry with that posing, or none.
  std::optional<std::string> GetAnimationClip(HumanPosing humanPosing) const {
    for (const SkinPosing& entry : skinPosingList) {
      if (entry.posing == humanPosing) return entry.clip;
    }
    return std::nullopt;
  }

  HV_RECORD_FIELDS(skinPosingList)

 private:
  std::vector<SkinPosing> skinPosingList;
};
HV_RECORD(SkinPosingMasterData::SkinPosing, posing, clip)

}  // namespace hv
