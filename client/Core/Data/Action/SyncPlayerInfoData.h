#pragma once
// The payloads a player sends about itself: its Info record (who it is, its voice and
// game state, what it wears, its latest move and animation) and one customisation entry.
//
//   hv::SyncPlayerInfoData info;            // filled by WSClientSender::BuildInfoData
//   std::string json = engine::RecordJson::ToJson(info);
//
// Plain values.

#include "Core/Data/Action/SyncPlayerAnimationData.h"
#include "Core/Data/Avatar/AvatarInfo.h"
#include "Core/Data/Avatar/ItemEquipData.h"
#include "Core/Data/User/UserData.h"

#include "engine/App/RuntimePlatform.h"
#include "engine/Data/RecordJson.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

enum class ItemDataChangeInfoType : int32_t { Equip = 0, Unequip = 1, ChangeBone = 2, ChangeTransform = 3 };

struct SyncPlayerCustomizeData {
  std::string address;
  std::shared_ptr<AvatarInfo> avatarInfo;  // none: written as an empty record
  std::shared_ptr<ItemEquipData> itemData;
  ItemDataChangeInfoType itemDataChangeInfoType = ItemDataChangeInfoType::Equip;
};
HV_RECORD(SyncPlayerCustomizeData, address, avatarInfo, itemData, itemDataChangeInfoType)

struct SyncPlayerInfoData {
  uint32_t uid = 0;
  std::string authId;
  int32_t userID = 0;
  std::string deviceUID;
  std::string username;
  std::string tid;
  std::string tiu;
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
  std::optional<std::string> teamId;
  bool isBoss = false;
  float weakPointDamageMultiplier = 0;
  float avatarSize = 0;
  std::optional<std::string> characterCubeInfo;
  bool isAI = false;
  std::string move;
  std::vector<SyncPlayerCustomizeData> items;
  SyncPlayerAnimationData animation;
};
HV_RECORD(SyncPlayerInfoData, uid, authId, userID, deviceUID, username, tid, tiu, pf, vs, mm, mv, vr, isPerformer,
          audio, audibleDistance, hp, maxHP, teamId, isBoss, weakPointDamageMultiplier, avatarSize, characterCubeInfo,
          isAI, move, items, animation)

}  // namespace hv
