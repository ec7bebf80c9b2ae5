#pragma once
// ObjectAttribute: what a world node is, as 74 flags derived from its option entries
// (ObjectExtraAttributeSearcher::Search); the area build, the stage importer, the
// material importer and the gimmick importer act on them. A plain value, all flags
// false by default, passed by value.

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace hv {

// The flags in declaration order, for the record and for walking them.
#define HV_OBJECT_ATTRIBUTE_FLAGS(F)                                                                             \
  F(isDefault) F(isDither) F(isBox) F(isMesh) F(isSphere) F(isCapsule) F(isIgnoreCameraCollider)                   \
  F(isCameraCollider) F(isStaffOnly) F(isNFT) F(isMedia) F(isScreen) F(isVideo) F(isSpawnPoint) F(isWarpGate)      \
  F(isCamera) F(isDoor) F(isBillboard) F(isOwner_Only) F(isCheckPoint) F(isRotate) F(isMove) F(isSwing)            \
  F(isSwitch) F(isNFTButton) F(isGetItem) F(isItemLight) F(isItemGot) F(isFieldItem) F(isFieldItemEffect)          \
  F(isWarp) F(isInfo_WebSite) F(isTextBoard) F(isLottery_Result) F(isLottery_Prize) F(isTimerSwitch)               \
  F(isLottery_Get_Prize) F(isOpenAreaMap) F(isEffectTouchedPoint) F(isRandomAppearance) F(isWordCheck)             \
  F(isGameVisible) F(isKunaiRaidSwitch) F(isRaidKillZone) F(isNovimRunDetector) F(isSheepSpawnPoint)               \
  F(isSheepShop) F(isSheepArea) F(isEmission) F(isEffect) F(isIgnore_Ambient) F(isCustomTag) F(isQuizDescription)  \
  F(isSitChair) F(isAnimation) F(isPhysics) F(isLaunch) F(isQK_Resource) F(isQK_Tutorial) F(isNamePlate)           \
  F(isAddressPlate) F(isGuide) F(isChangeStatus) F(isProfileImage) F(isNFT_OutLine) F(isRemote_Control)            \
  F(isEvent_board) F(isRankingBoard) F(isRankingBoardUpdateSwitch) F(isPlatformVisibility)                        \
  F(isEntranceEventSign) F(isAudibleDistance) F(isPlaySound) F(isMatchingArea)

struct ObjectAttribute {
#define HV_OBJECT_ATTRIBUTE_FIELD(flag) bool flag = false;
  HV_OBJECT_ATTRIBUTE_FLAGS(HV_OBJECT_ATTRIBUTE_FIELD)
#undef HV_OBJECT_ATTRIBUTE_FIELD

  bool operator==(const ObjectAttribute&) const = default;

  using Flag = bool ObjectAttribute::*;
  static constexpr std::size_t kFlagCount = 74;
  // Every flag with its name, in declaration order.
  static constexpr std::array<std::pair<std::string_view, Flag>, kFlagCount> Flags() {
    return {{
#define HV_OBJECT_ATTRIBUTE_ENTRY(flag) {#flag, &ObjectAttribute::flag},
        HV_OBJECT_ATTRIBUTE_FLAGS(HV_OBJECT_ATTRIBUTE_ENTRY)
#undef HV_OBJECT_ATTRIBUTE_ENTRY
    }};
  }
};

static_assert(sizeof(ObjectAttribute) == ObjectAttribute::kFlagCount, "one byte per flag, nothing else");

}  // namespace hv
