/*
 * Reads single settings out of a world info response, putting defaults in place of limits that
 * hold no usable value, and derives the header colour and the raid rule.
 */
#include "Core/Records/Area/WorldInfoReadings.h"

#include <algorithm>

namespace hv {

int32_t WorldInfoReadings::RecommendedAvatarLimit(const proto::WorldInfoResponse& world) {
  const int32_t limit = world.areaoptions().avatarlimit();
  // Only zero selects the default; a negative limit is returned unchanged, whereas Capacity
  // replaces negative values too.
  return limit == 0 ? DefaultAvatarLimit : limit;
}

int32_t WorldInfoReadings::Capacity(const proto::WorldInfoResponse& world) {
  const int32_t capacity = world.areaoptions().capacity();
  return capacity <= 0 ? DefaultCapacity : capacity;
}

int32_t WorldInfoReadings::RecommendedNameboardLimit(const proto::WorldInfoResponse& world) {
  const int32_t limit = world.areaoptions().nameboardlimit();
  return limit == 0 ? DefaultNameboardLimit : limit;
}

int32_t WorldInfoReadings::AvatarDisplayDistance(const proto::WorldInfoResponse& world) {
  // No default applies here, so callers receive a zero as it is.
  return world.areaoptions().avatardisplaydistance();
}

HeaderColorType WorldInfoReadings::HeaderColor(std::string_view worldId) {
  return worldId == "novim-guild" || worldId == "novim-dungeon" ? HeaderColorType::Black : HeaderColorType::White;
}

bool WorldInfoReadings::HasRaidBattleRule(const proto::WorldInfoResponse& world) {
  // One matching rule is enough, and an empty rule list gives false.
  return std::any_of(world.customrules().begin(), world.customrules().end(),
                     [](const proto::CustomRule& rule) { return rule.data().gameid() == RaidBattleGameId; });
}

}  // namespace hv
