#pragma once
// WorldInfoReadings: the values that features read from the current world's
// information where the raw field is not the value meant: display limits with their
// defaults, the header colour of a world, and whether its custom rules call for the
// raid battle. Pure functions of the answer; an absent part reads as its defaults.
//
//   const auto world = hv::AreaInformationService::CurrentWorldInfo();
//   int shown = hv::WorldInfoReadings::RecommendedAvatarLimit(*world);   // 50 when the world says 0

#include "qk-world.pb.h"

#include <cstdint>
#include <string_view>

namespace hv {

// The header colours a world selects; the other members belong to the header itself.
enum class HeaderColorType : int32_t { White = 0, Black = 5 };

class WorldInfoReadings {
 public:
  WorldInfoReadings() = delete;

  static constexpr int32_t DefaultAvatarLimit = 50;
  static constexpr int32_t DefaultNameboardLimit = 10;
  static constexpr int32_t DefaultCapacity = 100;
  static constexpr std::string_view RaidBattleGameId = "raid-battle";
  static constexpr std::string_view PersonalWorldType = "personal";

  // Other players drawn with their avatars; 0 (or no area options) means 50.
  static int32_t RecommendedAvatarLimit(const proto::WorldInfoResponse& world);
  // Other players an area holds at most; 0 or less (or no area options) means 100.
  static int32_t Capacity(const proto::WorldInfoResponse& world);
  // Name plates shown; 0 (or no area options) means 10.
  static int32_t RecommendedNameboardLimit(const proto::WorldInfoResponse& world);
  // The distance beyond which other players are not drawn, as given: it has no
  // default, so 0 stays 0.
  static int32_t AvatarDisplayDistance(const proto::WorldInfoResponse& world);
  // Black for the guild and dungeon worlds, White for every other id (exact text).
  static HeaderColorType HeaderColor(std::string_view worldId);
  // True when some custom rule's game id is exactly "raid-battle"; the rule's type
  // is not read.
  static bool HasRaidBattleRule(const proto::WorldInfoResponse& world);
  static bool IsPersonalWorld(const proto::WorldInfo& info) { return info.worldtype() == PersonalWorldType; }
};

}  // namespace hv
