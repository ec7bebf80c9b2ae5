/*
 * Maps record numbers to enumeration members and names through one sorted table built at compile
 * time, and tells which kinds are operator commands. The lookups by number and by name share one
 * binary search, which relies on the order that the static_assert checks. The operator test is a
 * separate switch, so a new kind that steers other clients is entered both there and in the table.
 */
#include "Core/Records/Socket/WSDataType.h"

#include <algorithm>

namespace hv {

namespace {

struct Entry {
  WSDataType kind;
  std::string_view name;
};

// The # operator makes the text from the same token, so a member and its name cannot drift apart.
#define HV_WS_KIND(name) Entry{WSDataType::name, #name}
// The size is the header's count. One row too many does not compile; one too few leaves a zeroed
// last entry, 0 after 9990, which fails the order check below.
constexpr std::array<Entry, kWSDataTypeCount> kEntries{{
    HV_WS_KIND(None),
    HV_WS_KIND(Join),
    HV_WS_KIND(Leave),
    HV_WS_KIND(Info),
    HV_WS_KIND(VoiceState),
    HV_WS_KIND(Customize),
    HV_WS_KIND(Graphic),
    HV_WS_KIND(TextChat),
    HV_WS_KIND(Screen),
    HV_WS_KIND(Auction),
    HV_WS_KIND(Move),
    HV_WS_KIND(Jump),
    HV_WS_KIND(Run),
    HV_WS_KIND(Dash),
    HV_WS_KIND(Animation),
    HV_WS_KIND(MoveAnimation),
    HV_WS_KIND(Lipsync),
    HV_WS_KIND(Expression),
    HV_WS_KIND(Profile),
    HV_WS_KIND(TwitterProfile),
    HV_WS_KIND(Change_Avatar),
    HV_WS_KIND(Change_Mute),
    HV_WS_KIND(Change_VoiceRole),
    HV_WS_KIND(Change_MicMode),
    HV_WS_KIND(SpeakerRequest),
    HV_WS_KIND(Change_MicVolume),
    HV_WS_KIND(Change_HP),
    HV_WS_KIND(Change_Status),
    HV_WS_KIND(Change_TeamId),
    HV_WS_KIND(Change_IsBoss),
    HV_WS_KIND(Change_PlayerSize),
    HV_WS_KIND(Change_IsPerformer),
    HV_WS_KIND(Twitter_Follow_Request),
    HV_WS_KIND(Admin_Message),
    HV_WS_KIND(Enable_Avatar_Button),
    HV_WS_KIND(Avatar_Count),
    HV_WS_KIND(Gacha_Execute),
    HV_WS_KIND(Switch_Gimmick),
    HV_WS_KIND(Game),
    HV_WS_KIND(Test),
    HV_WS_KIND(Change_Score),
    HV_WS_KIND(Change_WeakPointDamageMultiplier),
    HV_WS_KIND(Change_CharacterCubeInfo),
    HV_WS_KIND(ForceSceneChange),
    HV_WS_KIND(ForceReSize),
    HV_WS_KIND(ForceEmote),
    HV_WS_KIND(VRTrackingData),
    HV_WS_KIND(NC_Setup),
    HV_WS_KIND(NC_Create),
    HV_WS_KIND(NC_Complete),
    HV_WS_KIND(NC_Mjs),
    HV_WS_KIND(NC_Character),
    HV_WS_KIND(NC_Place),
    HV_WS_KIND(NC_Delete),
    HV_WS_KIND(BattleInfo),
    HV_WS_KIND(BattleResult),
    HV_WS_KIND(ThrowBomb),
    HV_WS_KIND(BreakFacility),
    HV_WS_KIND(MoveFacility),
    HV_WS_KIND(Test_Sound),
}};
#undef HV_WS_KIND

constexpr bool Ascending() {
  for (std::size_t i = 1; i < kEntries.size(); ++i) {
    // Equality fails too, so a number listed twice is rejected.
    if (static_cast<int32_t>(kEntries[i - 1].kind) >= static_cast<int32_t>(kEntries[i].kind)) return false;
  }
  return true;
}
static_assert(Ascending(), "kEntries must list the kinds in ascending order");

// Compares in 64 bits, so 4294967296 finds nothing instead of being cut to 0, Join. For 8 the
// search stops at Auction, 9, and the equality test turns that into null.
const Entry* Find(int64_t value) {
  auto it = std::lower_bound(kEntries.begin(), kEntries.end(), value,
                             [](const Entry& e, int64_t v) { return static_cast<int32_t>(e.kind) < v; });
  // Above 9990 the search stops at the end, which must be tested before the entry is read.
  if (it == kEntries.end() || static_cast<int32_t>(it->kind) != value) return nullptr;
  return &*it;
}

}  // namespace

const std::array<WSDataType, kWSDataTypeCount>& AllWSDataTypes() {
  // Built once, on the first call, so the returned reference stays valid.
  static const auto all = [] {
    std::array<WSDataType, kWSDataTypeCount> out{};
    for (std::size_t i = 0; i < kEntries.size(); ++i) out[i] = kEntries[i].kind;
    return out;
  }();
  return all;
}

std::optional<WSDataType> ToWSDataType(int64_t value) {
  // -1 is a listed number: it gives None, not an empty optional.
  const Entry* e = Find(value);
  if (!e) return std::nullopt;
  return e->kind;
}

std::string_view MemberName(WSDataType kind) {
  const Entry* e = Find(static_cast<int32_t>(kind));
  return e ? e->name : std::string_view();
}

bool IsOperatorKind(WSDataType kind) {
  switch (kind) {
    // What the room's screens show: the screen master, the auction board, the visitor count.
    case WSDataType::Screen:
    case WSDataType::Auction:
    case WSDataType::Avatar_Count:
    case WSDataType::ForceSceneChange:
    case WSDataType::Change_Mute:
    case WSDataType::Change_VoiceRole:
    case WSDataType::Change_MicMode:
    case WSDataType::Change_MicVolume:
    case WSDataType::Admin_Message:
    case WSDataType::ForceReSize:
    case WSDataType::ForceEmote:
    case WSDataType::Change_IsPerformer:
    // Puts a skin on the receiving client's own avatar: a command like the resize.
    case WSDataType::Change_Avatar:
    case WSDataType::Graphic:
    // Shows or hides every client's customise button: a command, not a player's state.
    case WSDataType::Enable_Avatar_Button:
      return true;
    // A kind not listed above counts as a player's own.
    default:
      return false;
  }
}

}  // namespace hv
