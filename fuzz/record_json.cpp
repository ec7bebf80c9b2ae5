// RecordJson reads of the records peers share on the room channel (engine/Data,
// client/Core/Records). The input's first line names the record (another name picks
// one by its length), the rest is its JSON. A read either throws or gives a record
// whose text reads back, and reading that text again changes nothing.

#include "FuzzCheck.h"

#include "Core/Records/Action/RankingData.h"
#include "Core/Records/Action/SheepData.h"
#include "Core/Records/Action/SyncPlayerAnimationData.h"
#include "Core/Records/Action/SyncPlayerStatusData.h"
#include "Core/Records/Action/TextChatData.h"
#include "Core/Records/Action/ThrowData.h"
#include "Core/Records/Avatar/AvatarInfo.h"
#include "Core/Records/Avatar/ItemEquipData.h"
#include "Core/Records/Voxel/ExistingVoxelData.h"
#include "engine/Data/RecordJson.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace {

template <class T>
void Read(std::string_view text) {
  T record;
  try {
    record = engine::RecordJson::FromJson<T>(text);
  } catch (const std::exception&) {
    return;
  }
  // What was written reads back; a value without a JSON form (a non-finite float)
  // is written as null and so reads as the default, after which the text is stable.
  const std::string first = engine::RecordJson::ToJson(record);
  const std::string second = engine::RecordJson::ToJson(engine::RecordJson::FromJson<T>(first));
  const std::string third = engine::RecordJson::ToJson(engine::RecordJson::FromJson<T>(second));
  HV_FUZZ_CHECK(second == third);
}

using Reader = void (*)(std::string_view);
struct Kind {
  std::string_view name;
  Reader read;
};
constexpr Kind kKinds[] = {
    {"TextChatData", Read<hv::TextChatData>},
    {"ThrowData", Read<hv::ThrowData>},
    {"SyncPlayerAnimationData", Read<hv::SyncPlayerAnimationData>},
    {"AttackData", Read<hv::AttackData>},
    {"DeadData", Read<hv::DeadData>},
    {"EmoteData", Read<hv::EmoteData>},
    {"KnockBackData", Read<hv::KnockBackData>},
    {"ThrowKunaiData", Read<hv::ThrowKunaiData>},
    {"SyncPlayerStatusData", Read<hv::SyncPlayerStatusData>},
    {"SheepData", Read<hv::SheepData>},
    {"RankingGetInfo", Read<hv::RankingGetInfo>},
    {"RankingUpdateInfo", Read<hv::RankingUpdateInfo>},
    {"ItemEquipData", Read<hv::ItemEquipData>},
    {"AvatarList", Read<hv::AvatarList>},
    {"EmoteInfo", Read<hv::EmoteInfo>},
    {"ExistingVoxelData", Read<hv::ExistingVoxelData>},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nl = input.find('\n');
  if (nl == std::string_view::npos) return 0;
  const std::string_view name = input.substr(0, nl);
  const Kind* kind = &kKinds[name.size() % std::size(kKinds)];
  for (const Kind& k : kKinds) {
    if (k.name == name) kind = &k;
  }
  kind->read(input.substr(nl + 1));
  return 0;
}
