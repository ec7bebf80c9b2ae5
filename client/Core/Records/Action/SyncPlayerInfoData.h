/*
 * Holds the snapshot a player sends of itself, with its worn items and current animation nested
 * inside as records of their own. The field lists given to HV_RECORD name what goes into the JSON
 * and in which order, so a new member must be added there as well to be sent.
 */
#pragma once
// The payloads a player sends about itself: its Info record (who it is, its voice and
// game state, what it wears, its latest move and animation) and one customisation entry.
//
//   hv::SyncPlayerInfoData info;            // filled by WSClientSender::BuildInfoData
//   std::string json = engine::RecordJson::ToJson(info);
//
// Plain values.

#include "Core/Records/Action/SyncPlayerAnimationData.h"
#include "Core/Records/Avatar/AvatarInfo.h"
#include "Core/Records/Avatar/ItemEquipData.h"
#include "Core/Records/User/UserData.h"

#include "engine/App/RuntimePlatform.h"
#include "engine/Data/RecordJson.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

// These numbers are what the JSON carries, so existing entries must keep their values.
enum class ItemDataChangeInfoType : int32_t { Equip = 0, Unequip = 1, ChangeBone = 2, ChangeTransform = 3 };

// Copying an entry copies only the pointers: both copies then share one avatarInfo and one
// itemData, and a change made through one shows in the other.
struct SyncPlayerCustomizeData {
  std::string address;
  std::shared_ptr<AvatarInfo> avatarInfo;  // none: written as an empty record
  std::shared_ptr<ItemEquipData> itemData;
  ItemDataChangeInfoType itemDataChangeInfoType = ItemDataChangeInfoType::Equip;
};
HV_RECORD(SyncPlayerCustomizeData, address, avatarInfo, itemData, itemDataChangeInfoType)

struct SyncPlayerInfoData {
  // Leaves `teamId` and `characterCubeInfo` unset. The long constructor takes both as plain
  // strings, so there they are always set, even when empty. It also has runs of int32_t
  // parameters, such as vs, mm and mv, where swapped arguments still compile.
  SyncPlayerInfoData() = default;
  // Every field but `isAI` (false: a user), in the record's order.
  SyncPlayerInfoData(uint32_t uid_, std::string authId_, int32_t userID_, std::string deviceUID_, std::string username_,
                     std::string tid_, std::string tiu_, engine::RuntimePlatform pf_, int32_t vs_, int32_t mm_,
                     int32_t mv_, VoiceRoleType vr_, bool isPerformer_, AgoraAudioType audio_,
                     int32_t audibleDistance_, int32_t hp_, int32_t maxHP_, std::string teamId_, bool isBoss_,
                     float weakPointDamageMultiplier_, float avatarSize_, std::string characterCubeInfo_,
                     std::string move_, std::vector<SyncPlayerCustomizeData> items_, SyncPlayerAnimationData animation_)
      : uid(uid_),
        authId(std::move(authId_)),
        userID(userID_),
        deviceUID(std::move(deviceUID_)),
        username(std::move(username_)),
        tid(std::move(tid_)),
        tiu(std::move(tiu_)),
        pf(pf_),
        vs(vs_),
        mm(mm_),
        mv(mv_),
        vr(vr_),
        isPerformer(isPerformer_),
        audio(audio_),
        audibleDistance(audibleDistance_),
        hp(hp_),
        maxHP(maxHP_),
        teamId(std::move(teamId_)),
        isBoss(isBoss_),
        weakPointDamageMultiplier(weakPointDamageMultiplier_),
        avatarSize(avatarSize_),
        characterCubeInfo(std::move(characterCubeInfo_)),
        move(std::move(move_)),
        items(std::move(items_)),
        animation(std::move(animation_)) {}

  uint32_t uid = 0;
  std::string authId;
  int32_t userID = 0;
  std::string deviceUID;
  std::string username;
  std::string tid;
  std::string tiu;
  // The empty braces give the enum the value 0, whichever platform that number names; `vr` and
  // `audio` start the same way.
  engine::RuntimePlatform pf{};
  int32_t vs = 0;
  int32_t mm = 0;
  int32_t mv = 0;
  VoiceRoleType vr{};
  bool isPerformer = false;
  AgoraAudioType audio{};
  int32_t audibleDistance = 0;
  int32_t hp = 0;
  int32_t maxHP = 0;
  // None and an empty string are different states here, so test for a value before reading it.
  std::optional<std::string> teamId;
  bool isBoss = false;
  float weakPointDamageMultiplier = 0;
  float avatarSize = 1;  // a size factor: 1 is normal size
  std::optional<std::string> characterCubeInfo;
  bool isAI = false;
  std::string move;
  std::vector<SyncPlayerCustomizeData> items;
  // Nested as a record, yet its own `data` is already JSON text, so that text is escaped once more
  // when the whole info is written.
  SyncPlayerAnimationData animation;
};
// `isAI` is listed between `characterCubeInfo` and `move`, although the long constructor has no
// parameter for it.
HV_RECORD(SyncPlayerInfoData, uid, authId, userID, deviceUID, username, tid, tiu, pf, vs, mm, mv, vr, isPerformer,
          audio, audibleDistance, hp, maxHP, teamId, isBoss, weakPointDamageMultiplier, avatarSize, characterCubeInfo,
          isAI, move, items, animation)

}  // namespace hv
