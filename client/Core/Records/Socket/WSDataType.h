#pragma once
// WSDataType: the kind of a room-channel game record, written as the record's "ua".
// The numbers are fixed by the peers; there is no 8 and the numbering has gaps.
//
//   if (auto kind = hv::ToWSDataType(ua)) subjects[*kind].OnNext(record);
//   if (hv::IsOperatorKind(kind) && !fromOperator) drop;

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace hv {

enum class WSDataType : int32_t {
  None = -1,
  Join = 0,
  Leave = 1,
  Info = 2,
  VoiceState = 3,
  Customize = 4,
  Graphic = 5,
  TextChat = 6,
  Screen = 7,
  Auction = 9,
  Move = 10,
  Jump = 11,
  Run = 12,
  Dash = 13,
  Animation = 14,
  MoveAnimation = 15,
  Lipsync = 16,
  Expression = 17,
  Profile = 46,
  TwitterProfile = 47,
  Change_Avatar = 48,
  Change_Mute = 49,
  Change_VoiceRole = 50,
  Change_MicMode = 51,
  SpeakerRequest = 52,
  Change_MicVolume = 54,
  Change_HP = 55,
  Change_Status = 56,
  Change_TeamId = 57,
  Change_IsBoss = 58,
  Change_PlayerSize = 59,
  Change_IsPerformer = 60,
  Twitter_Follow_Request = 61,
  Admin_Message = 62,
  Enable_Avatar_Button = 63,
  Avatar_Count = 70,
  Gacha_Execute = 81,
  Switch_Gimmick = 82,
  Game = 100,
  Test = 101,
  Change_Score = 111,
  Change_WeakPointDamageMultiplier = 112,
  Change_CharacterCubeInfo = 115,
  ForceSceneChange = 200,
  ForceReSize = 201,
  ForceEmote = 202,
  VRTrackingData = 500,
  NC_Setup = 700,
  NC_Create = 701,
  NC_Complete = 702,
  NC_Mjs = 703,
  NC_Character = 704,
  NC_Place = 705,
  NC_Delete = 706,
  BattleInfo = 800,
  BattleResult = 801,
  ThrowBomb = 802,
  BreakFacility = 803,
  MoveFacility = 804,
  Test_Sound = 9990,
};

inline constexpr std::size_t kWSDataTypeCount = 60;

// Every member, in ascending order.
const std::array<WSDataType, kWSDataTypeCount>& AllWSDataTypes();
// The member of that number; none for a number that is no member (8, 18, ...).
std::optional<WSDataType> ToWSDataType(int64_t value);
// The member's name as written in the enumeration ("Change_HP"); "" for no member.
std::string_view MemberName(WSDataType kind);

// Kinds that steer other clients (scene changes, voice moderation, admin messages,
// forced size, emote, performer flag and skin, admin graphics): they act only when the
// server marks the frame as sent by an operator, never on a player's word.
bool IsOperatorKind(WSDataType kind);

}  // namespace hv
