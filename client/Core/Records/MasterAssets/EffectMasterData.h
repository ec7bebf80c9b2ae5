#pragma once
// EffectMasterData: effect entries by type name ("fire", "paper-shower"...), each a
// particle template and the sound that goes with it. EmoteEffectMasterData: the
// particle effect of an emote.

#include "Core/Records/Constants/SEID.h"

#include "engine/Data/RecordJson.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class EffectMasterData {
 public:
  struct EffectData {
    std::string type;
    // Address of the particle-system template.
    std::string prefab;
    SE_ID seID = SE_ID::None;
  };

  // The template of the first entry of that type; none without one.
  std::optional<std::string> GetEffectPrefab(std::string_view type) const {
    const EffectData* entry = Find(type);
    return entry ? std::optional<std::string>(entry->prefab) : std::nullopt;
  }
  // The sound of the first entry of that type; SE_ID::None without one.
  SE_ID GetEffectSEID(std::string_view type) const {
    const EffectData* entry = Find(type);
    return entry ? entry->seID : SE_ID::None;
  }
  // Every entry, in the table's order.
  const std::vector<EffectData>& Entries() const { return effectDataList; }

  HV_RECORD_FIELDS(effectDataList)

 private:
  const EffectData* Find(std::string_view type) const {
    for (const EffectData& entry : effectDataList) {
      if (entry.type == type) return &entry;
    }
    return nullptr;
  }
  std::vector<EffectData> effectDataList;
};
HV_RECORD(EffectMasterData::EffectData, type, prefab, seID)

class EmoteEffectMasterData {
 public:
  struct EmoteEffectData {
    std::string emoteId;
    // Address of the particle-system template.
    std::string prefab;
    bool dontDestroyOnFinish = false;
  };

  // The first entry for the emote, or null.
  const EmoteEffectData* GetEmoteEffectData(std::string_view emoteId) const {
    for (const EmoteEffectData& entry : emoteEffectDataList) {
      if (entry.emoteId == emoteId) return &entry;
    }
    return nullptr;
  }

  HV_RECORD_FIELDS(emoteEffectDataList)

 private:
  std::vector<EmoteEffectData> emoteEffectDataList;
};
HV_RECORD(EmoteEffectMasterData::EmoteEffectData, emoteId, prefab, dontDestroyOnFinish)

}  // namespace hv
