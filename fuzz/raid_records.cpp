// The raid battle's readers of outside input: the first byte picks the reader (a
// ThrowBomb record, a Change_HP record, the attack table's text), the rest is the
// text. A throw the reader accepts is a finite projectile within the speed limit, and
// writes back to a record that reads to the same throw; an accepted table stays within
// its limits and reads back from its own text.

#include "FuzzCheck.h"

#include "Core/Records/Socket/WSSyncData.h"
#include "Core/Games/Raid/AttackInfo.h"
#include "Core/Games/Raid/RaidBattleRecords.h"
#include "engine/Core/Debug.h"
#include "engine/Data/RecordJson.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace {

void Throw(std::string_view text) {
  const auto t = hv::ReadThrowRecord(text);
  if (!t) return;
  HV_FUZZ_CHECK(hv::ThrowRefusal(*t) == nullptr);
  HV_FUZZ_CHECK(std::isfinite(t->throwVelocity.magnitude()) && t->throwVelocity.magnitude() <= hv::kMaxThrowSpeed);
  const std::string again =
      engine::RecordJson::ToJson(hv::WSSyncData<hv::ThrowData>{hv::WSDataType::ThrowBomb, 1, 0, *t});
  const auto back = hv::ReadThrowRecord(again);
  HV_FUZZ_CHECK(back && back->attackType == t->attackType && back->power == t->power &&
                back->startMsec == t->startMsec && back->weaponAddress == t->weaponAddress);
}

void ChangeHp(std::string_view text) {
  const auto hp = hv::ReadChangeHpRecord(text);
  if (!hp) return;
  HV_FUZZ_CHECK(std::isfinite(hp->position.x) && std::isfinite(hp->position.y) && std::isfinite(hp->position.z));
}

void Table(std::string_view text) {
  hv::AttackInfoMasterData master;
  try {
    master = hv::AttackInfoMasterData::FromJson(text);
  } catch (const std::exception&) {
    return;
  }
  HV_FUZZ_CHECK(master.parts.size() <= hv::AttackInfoMasterData::kMaxParts);
  for (const auto& part : master.parts) {
    HV_FUZZ_CHECK(part.AttackInfo().continuousAttackPhases.size() <= hv::AttackInfoMasterData::kMaxPhases);
    for (const auto& phase : part.AttackInfo().continuousAttackPhases) {
      HV_FUZZ_CHECK(phase.hits.size() <= hv::AttackInfoMasterData::kMaxHits);
      for (const hv::HitInfo& hit : phase.hits) {
        HV_FUZZ_CHECK(hit.delay >= 0 && hit.delay <= hv::AttackInfoMasterData::kMaxDelaySeconds);
        HV_FUZZ_CHECK(std::isfinite(hit.range.x) && std::isfinite(hit.offset.z));
      }
    }
  }
  const std::string own = master.ToJson();
  HV_FUZZ_CHECK(hv::AttackInfoMasterData::FromJson(own).ToJson() == own);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Refusals are logged; a run of millions of inputs needs none of them.
  static const bool quiet = [] {
    engine::Debug::SetLevel(engine::LogLevel::Off);
    return true;
  }();
  (void)quiet;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: Throw(text); break;
    case 1: ChangeHp(text); break;
    default: Table(text); break;
  }
  return 0;
}
