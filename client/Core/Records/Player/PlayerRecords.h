#pragma once
// The payloads of the player records on the room channel, one per record kind (the
// `WSDataType` beside each), written and read with engine::RecordJson: keys are the
// field names, in declaration order. Info, Customize, Animation (with its action
// records) and Change_Status live with the other game actions (Core/Records/Action); Move
// has its own text form (SyncPlayerMoveData.h). Peers' records are read through
// ReadPlayerRecord (PlayerRecordReader.h), which refuses values out of range.
//
//   hv::SyncPlayerJumpData jump{true, nowMs};
//   engine::RecordJson::ToJson(hv::WSSyncData<hv::SyncPlayerJumpData>{hv::WSDataType::Jump, uid, nowMs, jump});
//
// Plain values.

#include <cstdint>
#include <map>
#include <string>

#include "Core/Records/Action/SyncPlayerAnimationData.h"
#include "Core/Records/Action/SyncPlayerInfoData.h"
#include "Core/Records/Action/SyncPlayerStatusData.h"
#include "Core/Records/Player/SyncPlayerMoveData.h"
#include "engine/Data/RecordJson.h"
#include "engine/Math/Vector3.h"

namespace hv {

// Jump: the character has just left stable ground (true) or landed (false).
struct SyncPlayerJumpData {
  bool jump = false;
  int64_t tms = 0;
};
HV_RECORD(SyncPlayerJumpData, jump, tms)

// Gacha_Execute: where the gacha box the player has just used stands; readers throw
// the prize items out of that point.
struct SyncGachaExecutetData {
  engine::Vector3 gachaBoxPosition{0, 0, 0};
};
HV_RECORD(SyncGachaExecutetData, gachaBoxPosition)

// Change_HP: the hit points after a blow, who dealt it and where its number shows.
struct SyncChangeHPData {
  int32_t hp = 0;
  int32_t maxHP = 0;
  uint32_t attackerUid = 0;
  int32_t damageAmount = 0;
  bool isCritical = false;
  engine::Vector3 position{0, 0, 0};
};
HV_RECORD(SyncChangeHPData, hp, maxHP, attackerUid, damageAmount, isCritical, position)

struct SyncChangeScoreData {  // Change_Score
  int32_t score = 0;
};
HV_RECORD(SyncChangeScoreData, score)

struct SyncChangeTeamIdData {  // Change_TeamId
  std::string teamId;
};
HV_RECORD(SyncChangeTeamIdData, teamId)

struct SyncChangeIsBossData {  // Change_IsBoss
  bool isBoss = false;
};
HV_RECORD(SyncChangeIsBossData, isBoss)

struct SyncChangeWeakPointDamageMultiplierData {  // Change_WeakPointDamageMultiplier
  float weakPointDamageMultiplier = 0;
};
HV_RECORD(SyncChangeWeakPointDamageMultiplierData, weakPointDamageMultiplier)

struct SyncChangeCharacterCubeInfoData {  // Change_CharacterCubeInfo: a voxel cube text
  std::string characterCubeInfo;
};
HV_RECORD(SyncChangeCharacterCubeInfoData, characterCubeInfo)

// Twitter_Follow_Request: the account the receiving user is invited to follow.
struct SyncTwitterFollowRequestData {
  std::string twitterId;
};
HV_RECORD(SyncTwitterFollowRequestData, twitterId)

// Change_Avatar: the skin id the receiving client puts on its own avatar.
struct SyncChangeAvatarCommand {
  std::string avatarId;
};
HV_RECORD(SyncChangeAvatarCommand, avatarId)

// Profile: the sender's display name changed.
struct SyncPlayerProfileData {
  std::string beforeName;
  std::string afterName;
};
HV_RECORD(SyncPlayerProfileData, beforeName, afterName)

// TwitterProfile: the sender's linked Twitter account.
struct SyncTwitterProfileData {
  std::string twitterId;
  std::string profileImageURL;
  std::string profileName;
};
HV_RECORD(SyncTwitterProfileData, twitterId, profileImageURL, profileName)

// The command record of ForceReSize (reads `scale`), ForceEmote (`emoteId`) and
// Change_IsPerformer (`isPerformer`) to the receiving client's own player; the local
// player's facade names it as its own ForceCommand.
struct ForceCommand {
  float scale = 1;
  std::string emoteId;
  bool isPerformer = false;
};
HV_RECORD(ForceCommand, scale, emoteId, isPerformer)

// Expression: a facial expression by name, held for `durationSec`.
struct SyncExpressionData {
  static constexpr float kDefaultDurationSec = 3;  // not sent

  std::string expressionKey;
  float durationSec = kDefaultDurationSec;

  SyncExpressionData() = default;
  // A duration of 0 or less (or not a number) holds the expression for the default.
  SyncExpressionData(std::string key, float duration)
      : expressionKey(std::move(key)), durationSec(duration > 0 ? duration : kDefaultDurationSec) {}

  void Clear() {
    expressionKey.clear();
    durationSec = kDefaultDurationSec;
  }
};
HV_RECORD(SyncExpressionData, expressionKey, durationSec)

// What the lip-sync analyser reports for one sample.
struct LipSyncInfo {
  std::string phoneme;
  float volume = 0;
  float rawVolume = 0;
};

// Lipsync: one lip-sync sample. Defined by the peers' format; this client neither
// sends nor reads the kind. The ratio map is not written (the mapper leaves maps out).
struct SyncLipsyncData {
  std::string phoneme;
  float volume = 0;
  float rawVolume = 0;
  std::map<std::string, float> phonemeRatios;
  int64_t timestamp = 0;

  void Clear() {
    phoneme.clear();
    volume = 0;
    rawVolume = 0;
    phonemeRatios.clear();
    timestamp = 0;
  }
  // Orders by timestamp; every record is greater than none (null).
  int CompareTo(const SyncLipsyncData* other) const {
    if (!other) return 1;
    return timestamp < other->timestamp ? -1 : (timestamp > other->timestamp ? 1 : 0);
  }
  LipSyncInfo ToLipSyncInfo() const { return {phoneme, volume, rawVolume}; }
};
HV_RECORD(SyncLipsyncData, phoneme, volume, rawVolume, phonemeRatios, timestamp)

}  // namespace hv
