// The sheep game's state record (SheepWSData) as a receiver reads and applies it. The
// first byte picks the stamp (sender slot 0..8 of a world with pens 1..4, uid 0 or 2),
// the rest is the record's JSON. Whatever arrives, our own pen keeps its three sheep,
// every pen holds only sheep of its slot, each once, and no pen grows past its cap.

#include "FuzzCheck.h"

#include "Core/Records/Action/SheepWSData.h"
#include "Core/Games/Sheep/SheepGameState.h"
#include "engine/Data/RecordJson.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <set>
#include <string_view>

namespace {

struct Scene : hv::SheepGameState::Listener {
  void OnSheepShown(const hv::SheepData&) override {}
  void OnSheepRemoved(const hv::SheepData&) override {}
  bool OnSheepCarried(uint32_t, const hv::SheepData&) override { return true; }
  void OnSheepReturned(const hv::SheepData&) override {}
};

std::optional<hv::SheepData> Template(hv::SheepType type) {
  hv::SheepData data;
  data.sheepType = type;
  data.woolValue = 1;
  return data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view json(reinterpret_cast<const char*>(data) + 1, size - 1);
  hv::SheepWSData record;
  try {
    record = engine::RecordJson::FromJson<hv::SheepWSData>(json);
  } catch (const std::exception&) {
    return 0;
  }
  Scene scene;
  hv::SheepGameState state(Template, scene);
  for (int32_t slot = 1; slot <= 4; ++slot) state.AddPen(slot);
  state.Start(1, 1);
  const int32_t senderSlot = data[0] % 9;
  const uint32_t senderUid = (data[0] & 0x80) ? 0 : 2;
  // Twice: a second look at the same record must not change the outcome's rules.
  state.Receive(record, senderUid, senderSlot);
  state.Receive(record, senderUid, senderSlot);
  HV_FUZZ_CHECK(state.Pen(1).size() == 3);
  for (int32_t slot = 1; slot <= 4; ++slot) {
    std::set<std::string> ids;
    for (const hv::SheepData& sheep : state.Pen(slot)) {
      HV_FUZZ_CHECK(sheep.slotNumber == slot);
      HV_FUZZ_CHECK(!sheep.sheepID.empty());
      HV_FUZZ_CHECK(ids.insert(sheep.sheepID).second);
    }
    HV_FUZZ_CHECK(ids.size() <= hv::SheepGameState::MaxPenSheep);
  }
  return 0;
}
