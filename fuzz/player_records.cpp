// The player-record readers of the room channel (client/Core/Records/Player): the input
// is read as a record text of every player kind, as a movement text, as each action
// payload of an Animation record and as a VoiceState text. Whatever a reader accepts
// is within range and writes back to a text that reads to the same record; whatever
// the tree-less Move readers take, the full readers read alike. The first
// 44 bytes are also taken as the floats of a movement to encode (any bit pattern:
// NaN, infinities, values whose tenths overflow 32 bits).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "Core/Records/Player/PlayerRecordReader.h"
#include "Core/Records/Player/PlayerRecords.h"
#include "Core/Records/Socket/WSSyncData.h"
#include "FuzzCheck.h"
#include "engine/Core/Debug.h"
#include "engine/Data/RecordJson.h"

namespace {

using engine::RecordJson;

void CheckMove(const hv::SyncPlayerMoveData& move) {
  HV_FUZZ_CHECK(move.Refusal() == nullptr);
  const std::string text = move.ToString();
  const auto again = hv::SyncPlayerMoveDataExtension::ConvertTo(text);
  HV_FUZZ_CHECK(again && again->ToString() == text);
}

void Move(std::string_view text) {
  if (auto move = hv::SyncPlayerMoveDataExtension::ConvertTo(text)) CheckMove(*move);
}

// The tree-less readers take nothing the full readers would read otherwise.
void Plain(std::string_view text) {
  if (auto move = hv::SyncPlayerMoveDataExtension::FromPlainJson(text)) {
    std::optional<hv::SyncPlayerMoveData> full;
    try {
      full = RecordJson::FromJson<hv::SyncPlayerMoveData>(text);
    } catch (const std::exception&) {
    }
    HV_FUZZ_CHECK(full && RecordJson::ToJson(*full) == RecordJson::ToJson(*move));
  }
  if (auto payload = hv::PlainStringPayload(text)) {
    std::optional<std::string> full;
    try {
      full = hv::WSSyncData<std::string>::ConvertTo(text);
    } catch (const std::exception&) {
    }
    HV_FUZZ_CHECK(full && *full == *payload);
    Plain(*payload);
  }
}

template <class T>
void Payload(std::string_view json) {
  const auto record = hv::ReadPlayerPayload<T>(json);
  if (!record) return;
  const std::string text = RecordJson::ToJson(*record);
  const auto again = hv::ReadPlayerPayload<T>(text);
  HV_FUZZ_CHECK(again && RecordJson::ToJson(*again) == text);
}

void Actions(std::string_view json) {
  Payload<hv::EmoteData>(json);
  Payload<hv::AttackData>(json);
  Payload<hv::DeadData>(json);
  Payload<hv::ThrowKunaiData>(json);
  Payload<hv::KnockBackData>(json);
}

template <class T>
void Record(std::string_view recordText, hv::WSDataType kind) {
  const auto record = hv::ReadPlayerRecord<T>(recordText);
  if (!record) return;
  const std::string text = RecordJson::ToJson(hv::WSSyncData<T>{kind, 7, 1, *record});
  const auto again = hv::ReadPlayerRecord<T>(text);
  HV_FUZZ_CHECK(again && RecordJson::ToJson(*again) == RecordJson::ToJson(*record));
  // Texts inside the record are read as their own kinds.
  if constexpr (std::is_same_v<T, hv::SyncPlayerInfoData>) {
    Move(record->move);
    Actions(record->animation.data);
  } else if constexpr (std::is_same_v<T, hv::SyncPlayerAnimationData>) {
    Actions(record->data);
  }
}

void Encode(std::string_view input) {
  float f[11];
  if (input.size() < sizeof f) return;
  std::memcpy(f, input.data(), sizeof f);
  const engine::Vector3 position(f[0], f[1], f[2]);
  const engine::Quaternion rotation(f[6], f[7], f[8], f[9]);
  const auto move = hv::SyncPlayerMoveDataExtension::ConvertTo(position, engine::Vector3(f[3], f[4], f[5]), rotation,
                                                               static_cast<int32_t>(input.size()), 1700000000000);
  const auto still = hv::SyncPlayerMoveDataExtension::ConvertTo(position, rotation, 0, 1700000000000);
  for (const auto& m : {move, still}) {
    if (!m) continue;
    const auto read = hv::SyncPlayerMoveDataExtension::ConvertTo(m->ToString());
    // A rotation of a non-unit quaternion may exceed ±10 tenths; readers refuse it.
    if (read) HV_FUZZ_CHECK(read->ToString() == m->ToString());
  }
  // A unit rotation always passes.
  if (still && std::fabs(f[10]) <= 1) {
    const float c = std::sqrt(1 - f[10] * f[10]);
    const auto unit = hv::SyncPlayerMoveDataExtension::ConvertTo(position, engine::Quaternion(0, f[10], 0, c), 0, 0);
    HV_FUZZ_CHECK(unit && hv::SyncPlayerMoveDataExtension::ConvertTo(unit->ToString()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Refusals are logged; a run would spend its time writing them.
  engine::Debug::SetLevel(engine::LogLevel::Error);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  using K = hv::WSDataType;
  Record<hv::SyncPlayerInfoData>(input, K::Info);
  Record<hv::SyncPlayerCustomizeData>(input, K::Customize);
  Record<hv::SyncPlayerJumpData>(input, K::Jump);
  Record<hv::SyncPlayerAnimationData>(input, K::Animation);
  Record<hv::SyncLipsyncData>(input, K::Lipsync);
  Record<hv::SyncExpressionData>(input, K::Expression);
  Record<hv::SyncPlayerProfileData>(input, K::Profile);
  Record<hv::SyncTwitterProfileData>(input, K::TwitterProfile);
  Record<hv::SyncChangeAvatarCommand>(input, K::Change_Avatar);
  Record<hv::SyncChangeHPData>(input, K::Change_HP);
  Record<hv::SyncPlayerStatusData>(input, K::Change_Status);
  Record<hv::SyncChangeTeamIdData>(input, K::Change_TeamId);
  Record<hv::SyncChangeIsBossData>(input, K::Change_IsBoss);
  Record<hv::ForceCommand>(input, K::ForceReSize);
  Record<hv::SyncTwitterFollowRequestData>(input, K::Twitter_Follow_Request);
  Record<hv::SyncGachaExecutetData>(input, K::Gacha_Execute);
  Record<hv::SyncChangeScoreData>(input, K::Change_Score);
  Record<hv::SyncChangeWeakPointDamageMultiplierData>(input, K::Change_WeakPointDamageMultiplier);
  Record<hv::SyncChangeCharacterCubeInfoData>(input, K::Change_CharacterCubeInfo);

  if (auto move = hv::ReadMoveRecord(input)) CheckMove(*move);
  Move(input);
  Plain(input);
  Actions(input);

  if (auto state = hv::ReadVoiceStateRecord(input)) {
    HV_FUZZ_CHECK(hv::ParseVoiceState(hv::VoiceStateText(*state)) == state);
  }
  if (auto state = hv::ParseVoiceState(input)) HV_FUZZ_CHECK(hv::ParseVoiceState(hv::VoiceStateText(*state)) == state);
  Encode(input);
  if (auto scale = hv::ReadPlayerSizeRecord(input)) HV_FUZZ_CHECK(std::isfinite(*scale) && *scale > 0);
  return 0;
}
