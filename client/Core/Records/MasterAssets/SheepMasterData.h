#pragma once
// SheepMasterData: the object template of each sheep colour of the sheep game,
// white standing in for a colour that has none.

#include "Core/Records/MasterAssets/SheepType.h"

#include "engine/Data/RecordJson.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class SheepMasterData {
 public:
  // The animation parameters every sheep template's animator has.
  static constexpr std::string_view AnimationParameter_Idle = "Idle";
  static constexpr std::string_view AnimationParameter_Walk = "Walk";

  // One dictionary entry: written in the file as {"key": <SheepType number>, "value": <template address>}.
  struct SheepEntry {
    SheepType key = SheepType::White;
    std::string value;
  };

  // The template address of that colour, else white's, else none.
  std::optional<std::string> GetSheepPrefab(SheepType sheepType) const;
  // A colour drawn uniformly from the 11 with the engine's random source.
  std::optional<std::string> GetRandomSheepPrefab() const;

  HV_RECORD_FIELDS(sheepDataDictionary)

 private:
  const SheepEntry* Find(SheepType type) const;
  std::vector<SheepEntry> sheepDataDictionary;
};
HV_RECORD(SheepMasterData::SheepEntry, key, value)

}  // namespace hv
