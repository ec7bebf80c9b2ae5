/*
 * Looks up sheep templates by a linear search in which the first entry of a colour wins, with
 * white as the second try.
 */
#include "Core/Records/MasterAssets/SheepMasterData.h"

#include "engine/Math/Random.h"

namespace hv {

const SheepMasterData::SheepEntry* SheepMasterData::Find(SheepType type) const {
  for (const SheepEntry& entry : sheepDataDictionary) {
    if (entry.key == type) return &entry;
  }
  return nullptr;
}

std::optional<std::string> SheepMasterData::GetSheepPrefab(SheepType sheepType) const {
  const SheepEntry* entry = Find(sheepType);
  if (entry == nullptr) entry = Find(SheepType::White);
  return entry ? std::optional<std::string>(entry->value) : std::nullopt;
}

// Colours without an entry add to white's share: with only white and yellow listed, white comes up
// 10 times in 11.
std::optional<std::string> SheepMasterData::GetRandomSheepPrefab() const {
  return GetSheepPrefab(static_cast<SheepType>(engine::Random::Range(0, kSheepTypeCount)));
}

}  // namespace hv
